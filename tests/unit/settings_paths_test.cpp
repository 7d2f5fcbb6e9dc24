// Files the settings name: found from the current folder, then from the program folder; a
// picked file inside the program folder kept relative to it.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/ansi.h"
#include "core/settings.h"
#include "settings_fixture.h"

namespace {

// The current folder, put back at the end.
class CurrentFolder {
public:
    // The old folder is stored in the initialiser list, before the body changes it; the current
    // folder belongs to the whole process, so it must be put back for later tests.
    explicit CurrentFolder(const QString& folder) : before_(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(before_); }

private:
    QString before_;
};

}  // namespace

TEST(StoredFilePath, CurrentFolderFirstThenTheProgramFolder) {
    SettingsFolder program;
    QTemporaryDir current;
    QDir(program.path("")).mkpath("pic");
    QDir(current.path()).mkpath("pic");
    program.write(program.path("pic/校园背景图.jpg"), "p");
    program.write(program.path("pic/both.jpg"), "p");
    program.write(current.path() + "/pic/both.jpg", "c");
    // Declared after `current`, so it is destroyed first: the process leaves the temporary folder
    // before that folder is removed, which Windows would refuse for a current folder.
    CurrentFolder at(current.path());
    // A stored path is cp936 bytes, as in the settings file, while the result is a QString. A file
    // found from the current folder keeps its relative form; only one found through the program
    // folder becomes a full path. With both.jpg in both places, the relative form shows which one
    // won.
    const struct {
        std::string stored;
        QString found;
    } cases[] = {
        {core::toAnsi(QStringLiteral("pic/校园背景图.jpg")), program.path("pic/校园背景图.jpg")},
        {"pic/both.jpg", "pic/both.jpg"},           // the current folder's, as before
        {"pic/none.jpg", "pic/none.jpg"},           // found nowhere: as given
        {core::toAnsi(program.path("pic/both.jpg")), program.path("pic/both.jpg")},
        {"/nowhere/pic/both.jpg", "/nowhere/pic/both.jpg"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(core::StoredFilePath(c.stored), c.found) << c.stored;
}

TEST(PathToStore, InsideTheProgramFolderRelativeToIt) {
    for (const char* name : {"/记分牌", "/한국어/记分牌", "/比赛 2027/记分 牌"}) {
        QTemporaryDir base;
        const QString folder = base.path() + QString::fromUtf8(name);
        // The test creates neither this folder nor the picked files, so the answers have to come
        // from the path text alone.
        core::SetProgramFolder(folder);
        // The sibling case starts with the same characters as the program folder, "/记分牌2" against
        // "/记分牌", so a plain prefix comparison would wrongly shorten it. Paths inside are stored
        // with native separators; those outside, or already relative, stay as picked.
        const struct {
            QString picked, stored;
        } cases[] = {
            {folder + QStringLiteral("/pic/校园背景图.jpg"), QDir::toNativeSeparators(QStringLiteral("pic/校园背景图.jpg"))},
            {folder + QStringLiteral("/yx/sub/加分.wav"), QDir::toNativeSeparators(QStringLiteral("yx/sub/加分.wav"))},
            {QDir::toNativeSeparators(folder + QStringLiteral("/pic/a.png")), QDir::toNativeSeparators(QStringLiteral("pic/a.png"))},
            {folder + QStringLiteral("2/pic/a.png"), folder + QStringLiteral("2/pic/a.png")},  // a sibling
            {base.path() + QStringLiteral("/a.png"), base.path() + QStringLiteral("/a.png")},
            {QStringLiteral("pic/a.png"), QStringLiteral("pic/a.png")},
        };
        for (const auto& c : cases) EXPECT_EQ(core::PathToStore(c.picked), c.stored) << c.picked.toStdString();
        // No SettingsFolder is used here to reset the program folder, so it is cleared by hand
        // before the temporary folder goes away.
        core::SetProgramFolder({});
    }
}
