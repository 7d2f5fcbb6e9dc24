// The four file pickers of the settings dialog.
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "dialog/settingsdialog.h"
#include "core/ansi.h"
#include "widgets/buttonedit.h"
#include "widgets/filedialogs.h"
#include "dialog/controltext.h"
#include "dialog_controls.h"
#include "support/gui_support.h"

namespace {

// What the hook noted about the file dialog, kept because the dialog is gone when the test checks
// it. The starting values for mode, native, sizeGrip and places are the opposite of what is
// expected, so a first run in which the hook was never called fails.
struct Seen {
    QString title, directory;
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::ExistingFiles;
    bool native = true, preview = false, sizeGrip = false, places = true;
    QString acceptLabel;
};

class DialogPickers : public ::testing::Test {
protected:
    // The hook is not tied to one test, and the one set by press refers to this fixture. It is
    // cleared so that it can't be called once the fixture is destroyed.
    void TearDown() override { widgets::SetFileDialogHookForTesting({}); }

    // Presses the field's button; the running file dialog is looked at, then answered.
    void press(int field, const std::function<void(QFileDialog&)>& answer) {
        // The hook has to be set before the button's action is triggered below, as that is what
        // opens the dialog. Each answer ends with accept or reject, which closes it again.
        widgets::SetFileDialogHookForTesting([&](QFileDialog& d) {
            seen.title = d.windowTitle();
            seen.directory = d.directory().absolutePath();
            seen.filters = d.nameFilters();
            seen.mode = d.fileMode();
            seen.native = !d.testOption(QFileDialog::DontUseNativeDialog);
            seen.preview = d.findChild<QLabel*>("picturePreview") != nullptr;
            seen.sizeGrip = d.isSizeGripEnabled();
            seen.acceptLabel = d.labelText(QFileDialog::Accept);
            auto* sidebar = d.findChild<QWidget*>("sidebar");
            // Only a side bar that is found, has no entries and is hidden gives false. One that
            // can't be found counts as shown, so a change of its object name fails the test and
            // does not pass unnoticed.
            seen.places = !sidebar || !d.sidebarUrls().isEmpty() || sidebar->isVisible();
            answer(d);
        });
        // Fields are numbered from 1 to 4 as in the test cases. The null in slot 0 only makes the
        // numbers fit the index, so 0 must not be passed.
        widgets::ButtonEdit* fields[] = {nullptr, controls.backgroundPicture, controls.tilePicture,
                                          controls.addSound, controls.subtractSound};
        fields[field]->lookupAction()->trigger();
    }

    guitest::ProgramFolderFixture folder;
    SettingsDialog form;
    dialogtest::Controls controls{form};
    Seen seen;
};

TEST_F(DialogPickers, EachFieldOpensItsFolderWithItsFilterAndStoresThePathInsideTheFolder) {
    const struct { int field; const char* folder; const char* filter; bool preview; const char* file; } cases[] = {
        {1, "pic", "jpg格式图片 (*.jpg)", true, "新 背景.jpg"},
        {2, "pic", "png格式图片 (*.png)", true, "队.png"},
        {3, "yx", "wav音效 (*.wav)", false, "加分 2.wav"},
        {4, "yx", "wav音效 (*.wav)", false, "减分.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const QString chosen = folder.file(QString::fromUtf8(c.folder) + "/" + QString::fromUtf8(c.file));
        press(c.field, [&](QFileDialog& d) {
            d.selectFile(chosen);  // need not exist
            // QFileDialog declares accept as protected while QDialog has it public. The call is
            // virtual, so it still runs the file dialog's own version.
            static_cast<QDialog&>(d).accept();
        });
        EXPECT_EQ(seen.title, QStringLiteral("打开"));
        // Compared as directories and not as strings, so a different spelling of the same folder
        // does not matter.
        EXPECT_EQ(QDir(seen.directory), QDir(folder.file(QString::fromUtf8(c.folder))));
        EXPECT_EQ(seen.filters, QStringList{QString::fromUtf8(c.filter)});
        EXPECT_EQ(seen.mode, QFileDialog::AnyFile);
        EXPECT_FALSE(seen.native);
        EXPECT_EQ(seen.preview, c.preview);
        EXPECT_TRUE(seen.sizeGrip);
        EXPECT_FALSE(seen.places);
        EXPECT_EQ(seen.acceptLabel, QStringLiteral("打开(&O)"));
        widgets::ButtonEdit* fields[] = {nullptr, controls.backgroundPicture, controls.tilePicture,
                                          controls.addSound, controls.subtractSound};
        // Relative to the program folder, so that the folder may move (pic\新 背景.jpg on Windows).
        EXPECT_EQ(fields[c.field]->text(), QDir::toNativeSeparators(QString::fromUtf8(c.folder) + "/" + QString::fromUtf8(c.file)));
        // The bytes the dialog code takes from the field must match the path as shown, also for
        // names with Chinese characters and blanks.
        EXPECT_EQ(dialog::AnsiText(fields[c.field]), core::toAnsi(fields[c.field]->text()));
    }
}

TEST_F(DialogPickers, AFileOutsideTheFolderIsStoredByItsFullPath) {
    QTemporaryDir elsewhere;
    // Cleaning removes a slash at the end, so that adding 2 names a folder beside this one and not
    // one inside it: work/app becomes work/app2.
    const QString programFolder = QDir::cleanPath(folder.path());
    ASSERT_TRUE(QDir().mkpath(programFolder + QStringLiteral("2/pic")));
    // The second path begins with the same characters as the program folder, so a check that
    // compares only the beginning of the text would wrongly store it as a relative path.
    for (const QString& chosen : {elsewhere.filePath(QStringLiteral("背景.jpg")),
                                  // a folder beside the program's whose name begins with it
                                  programFolder + QStringLiteral("2/pic/背景.jpg")}) {
        press(1, [&](QFileDialog& d) {
            d.selectFile(chosen);
            static_cast<QDialog&>(d).accept();
        });
        EXPECT_EQ(controls.backgroundPicture->text(), QDir::toNativeSeparators(chosen));
    }
    // This folder lies beside the program folder and not in it, so the test removes it itself.
    QDir(programFolder + QStringLiteral("2")).removeRecursively();
}

TEST_F(DialogPickers, CancellingLeavesTheFieldUnchanged) {
    // The field gets a text first, so that being left alone can be told from being emptied.
    controls.addSound->setText("yx/old.wav");
    press(3, [](QFileDialog& d) { d.reject(); });
    EXPECT_EQ(controls.addSound->text(), "yx/old.wav");
}

TEST_F(DialogPickers, ThePictureDialogPreviewsTheSelectedPicture) {
    // Wider than the 160 pixels a preview may take, so it has to be scaled down. The sides are 2
    // to 1, so a preview 160 wide must be 80 high.
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.file("pic/red.png"), "PNG"));
    QPixmap shown, typed;
    QString noPreview;
    press(2, [&](QFileDialog& d) {
        auto* preview = d.findChild<QLabel*>("picturePreview");
        // Emitting the signal by hand stands for selecting the file. The connected code runs
        // before emit returns, so the preview can be read on the next line.
        emit d.currentChanged(folder.file("pic/red.png"));
        // The pixmap is copied out because the label goes away with the dialog, and the checks run
        // only after that.
        shown = preview->pixmap();
        // No such file exists, so the label must show a text in place of a picture.
        emit d.currentChanged(folder.file("pic/none.png"));
        noPreview = preview->text();
        // The name is typed without a folder and has to be looked up in the folder the dialog
        // shows. The preview was without a picture just before, so a picture here can only come
        // from the typing.
        if (auto* name = d.findChild<QLineEdit*>("fileNameEdit")) name->setText("red.png");
        typed = preview->pixmap();
        d.reject();
    });
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(shown.width(), 160);
    EXPECT_EQ(shown.width(), 2 * shown.height());
    EXPECT_EQ(shown.toImage().pixelColor(10, 10), QColor(Qt::red));
    EXPECT_FALSE(noPreview.isEmpty());
    EXPECT_EQ(typed.size(), shown.size());  // the picture whose name is typed
}

TEST(Filters, PairsBecomeTheToolkitsFilters) {
    // The input alternates between label and pattern, divided by bars. Semicolons within a pattern
    // become blanks, and the finished pairs are joined by two semicolons, so the four parts of the
    // second example give two filters.
    EXPECT_EQ(widgets::qtFilter(QStringLiteral("jpg格式图片|*.jpg")), QStringLiteral("jpg格式图片 (*.jpg)"));
    EXPECT_EQ(widgets::qtFilter("Pictures|*.jpg;*.png|All|*.*"), "Pictures (*.jpg *.png);;All (*.*)");
}

}  // namespace
