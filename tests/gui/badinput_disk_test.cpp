// Missing and read-only files and folders, and a full disk, at start-up, on export and on
// save: the operator is told, the old files stay whole, and no half-written file is left.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "badinput_common.h"
#include "widgets/aalabel.h"
#include "widgets/picturebox.h"
#include "core/settings.h"

namespace {

using namespace badinput;

const std::string kNames = namesOf({A("星火队"), A("雄鹰队"), "C", "D", "E", "F", "G", "H", "I", "J"});

// The files in a folder, not counting the score journal that the board writes beside them.
QStringList filesIn(const QString& folder) {
    QStringList files = QDir(folder).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    files.removeAll("scores.journal");
    return files;
}

void readOnly(const QString& path) { QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther); }

struct StartRow {
    const char* what;
    std::function<void(guitest::ProgramFolderFixture&)> arrange;
    // At start-up.
    int32_t step;
    bool namesShown;
    bool errorBox;
    // On save: the boxes, whether the program restarts, and whether the files change.
    QStringList saveBoxes;
    bool restarts;
};

std::vector<StartRow> startRows() {
    const QString cannotWrite = QStringLiteral("Unable to write to ");
    return {
        // Loading ends at the tile's height, and the dialog says so when it is shown.
        {"opt missing", [](auto& f) { f.remove("opt"); }, 0, false, false,
         {QStringLiteral("设置文件中“参赛队底图的高”的值无法读取，请检查后再保存。"), cannotWrite}, false},
        {"opt.ini read-only", [](auto& f) { readOnly(f.file("opt/opt.ini")); }, 1, true, false, {cannotWrite}, false},
        {"dm.txt read-only", [](auto& f) { readOnly(f.file("opt/dm.txt")); }, 1, true, false, {kSaveFailed}, false},
        {"pic missing", [](auto& f) { f.remove("pic"); }, 0, false, true, {kSaved}, true},
        {"yx missing", [](auto& f) { f.remove("yx"); }, 1, true, false, {kSaved}, true},
    };
}

// With sounds on, so that a missing sound folder is felt at the first press.
std::string iniWithSound() {
    auto values = workedSettings();
    for (auto& [key, value] : values)
        if (key == "kaiqiyinxiao") value = "1";
    return iniOf(values);
}

TEST(MissingAndReadOnly, AtStartUpOnExportAndOnSave) {
    for (const StartRow& row : startRows()) {
        SCOPED_TRACE(row.what);
        Folder f(iniWithSound(), kNames);
        row.arrange(f.folder);
        const std::string iniBefore = f.folder.readBytes("opt/opt.ini");
        const std::string namesBefore = f.folder.readBytes("opt/dm.txt");
        const QStringList optBefore = filesIn(f.folder.file("opt"));
        Desktop desktop;
        {
            Boxes boxes;
            BoardWindow form;
            EXPECT_EQ(boxes.texts().size(), row.errorBox ? 1 : 0) << boxes.texts().join("|").toStdString();
            EXPECT_EQ(form.scoring().step(), row.step);
            EXPECT_EQ(form.tile(1)->isVisibleTo(&form), row.namesShown || row.errorBox);
            form.setWindowState(Qt::WindowNoState);
            form.resize(1400, 820);
            form.show();
            EXPECT_TRUE(guitest::waitFor([&] { return form.recentrePassCount() > 0 && !form.recentrePending(); }));
            // A press plays the add sound when sounds are on; a missing file plays nothing.
            const std::string score = form.scoreLabel(1)->text();
            form.pressTile(1, Qt::LeftButton, form.tile(1)->width() - 5);
            if (row.step == 1) EXPECT_EQ(form.scoreLabel(1)->text(), "1");
            else EXPECT_EQ(form.scoreLabel(1)->text(), score);

            // The export touches only the desktop.
            form.menu().exportScores();
            EXPECT_EQ(boxes.texts().last(), kExported);
            const std::string record = desktop.record();
            EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), 10);
        }
        EXPECT_EQ(f.folder.readBytes("opt/opt.ini"), iniBefore);
        EXPECT_EQ(f.folder.readBytes("opt/dm.txt"), namesBefore);

        Saving saving;
        const QStringList boxes = saving.save();
        ASSERT_EQ(boxes.size(), row.saveBoxes.size()) << boxes.join("|").toStdString();
        for (int i = 0; i < boxes.size(); ++i)
            EXPECT_TRUE(boxes[i].startsWith(row.saveBoxes[i])) << boxes[i].toStdString();
        EXPECT_EQ(saving.started, row.restarts ? 1 : 0);
        if (row.saveBoxes.last().startsWith("Unable")) {
            EXPECT_TRUE(boxes.last().contains(core::SettingsFilePath())) << boxes[0].toStdString();
            EXPECT_EQ(f.folder.readBytes("opt/opt.ini"), iniBefore);
        }
        if (!row.restarts) { EXPECT_EQ(f.folder.readBytes("opt/dm.txt"), namesBefore); }
        // No temporary file is left behind, and no folder is made but the change log's.
        QStringList optAfter = filesIn(f.folder.file("opt"));
        EXPECT_EQ(optAfter.removeAll("logs"), row.step == 1 ? 1 : 0) << "a press that changed a score is logged";
        EXPECT_EQ(optAfter, optBefore);
        EXPECT_FALSE(QFileInfo::exists(f.folder.file("pic")) && std::string(row.what) == "pic missing");
        EXPECT_FALSE(QFileInfo::exists(f.folder.file("yx")) && std::string(row.what) == "yx missing");
    }
}

// ---- a full disk ---------------------------------------------------------------------------

// A tmpfs of 64 KiB mounted for the test's life; needs the right to mount (root).
class SmallDisk {
public:
    SmallDisk() {
        path = dir_.path();
        if (mount("tmpfs", path.toLocal8Bit().constData(), "tmpfs", 0, "size=64k,mode=0755") == 0) mounted = true;
        else why = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted) umount2(path.toLocal8Bit().constData(), MNT_DETACH);
    }
    // Fills the disk, then frees `room` bytes of it again.
    void fill(qint64 room = 0) const {
        QFile filler(path + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        const qint64 size = QFileInfo(filler).size();
        ASSERT_TRUE(filler.resize(std::max<qint64>(0, size - room)));
    }
    QString path;
    bool mounted = false;
    std::string why;

private:
    QTemporaryDir dir_;
};

void write(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

std::string read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

// The program's files on the small disk; pictures stay in the fixture's folder.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.why;
        program = disk.path + "/program/";
        write(program + "opt/opt.ini", workedIni());
        QDir::setCurrent(pictures.folder.path());  // relative picture paths
        core::SetProgramFolder(program);
    }
    void TearDown() override { core::SetProgramFolder(pictures.folder.path()); }

    Folder pictures;
    SmallDisk disk;
    QString program;
};

TEST_F(FullDisk, SaveFailsAndLeavesBothFilesWhole) {
    // 0: nothing fits; 8 KiB: the settings fit, ten long names do not.
    std::string longNames;
    for (int i = 0; i < 10; ++i) longNames += std::string(4000, char('a' + i)) + "\r\n";
    const struct {
        const char* what;
        qint64 room;
        QString box;
    } cases[] = {
        {"no room at all", 0, QStringLiteral("Unable to write to ")},
        {"room for the settings but not the names", 8192, kSaveFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(disk.path + "/filler");
        write(program + "opt/opt.ini", workedIni());
        write(program + "opt/dm.txt", longNames);
        disk.fill(c.room);
        Saving saving;
        const QStringList boxes = saving.save();
        ASSERT_EQ(boxes.size(), 1) << boxes.join("|").toStdString();
        EXPECT_TRUE(boxes[0].startsWith(c.box)) << boxes[0].toStdString();
        EXPECT_EQ(saving.started, 0);
        EXPECT_EQ(read(program + "opt/opt.ini"), workedIni());
        EXPECT_EQ(read(program + "opt/dm.txt"), longNames);
        EXPECT_EQ(filesIn(program + "opt"), (QStringList{"dm.txt", "opt.ini"}));
    }
}

TEST_F(FullDisk, ExportFailsAndLeavesTheOldRecordWhole) {
    write(program + "opt/dm.txt", kNames);
    Desktop desktop(disk.path + "/desktop");
    for (const bool oldRecord : {true, false}) {
        SCOPED_TRACE(oldRecord ? "a record of the same second exists" : "no record yet");
        QFile::remove(disk.path + "/filler");
        QFile::remove(desktop.recordPath());
        if (oldRecord) write(desktop.recordPath(), "old record\r\n");
        disk.fill();
        Boxes boxes;
        BoardWindow form;
        form.menu().exportScores();
        EXPECT_EQ(boxes.texts(), QStringList{kExportFailed});
        EXPECT_EQ(desktop.record(), oldRecord ? "old record\r\n" : "<missing>");
        EXPECT_EQ(desktop.files(), oldRecord ? QStringList{QFileInfo(desktop.recordPath()).fileName()} : QStringList());
        EXPECT_EQ(form.scoreLabel(1)->text(), "0");  // the board keeps its scores
    }
    // With room again the same export succeeds.
    QFile::remove(disk.path + "/filler");
    Boxes boxes;
    BoardWindow form;
    form.menu().exportScores();
    EXPECT_EQ(boxes.texts(), QStringList{kExported});
    EXPECT_EQ(desktop.record().substr(0, 6), A("星火队"));
}

}  // namespace
