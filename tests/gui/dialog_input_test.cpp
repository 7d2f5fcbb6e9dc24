// What the keyboard and the clipboard do to the dialog: its one-line fields never hold a line
// break, and Escape does not close it.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "dialog/settingsdialog.h"
#include "core/ansi.h"
#include "widgets/buttonedit.h"
#include "widgets/colorpicker.h"
#include "widgets/combobox.h"
#include "widgets/fontpicker.h"
#include "widgets/labelededit.h"
#include "dialog/controltext.h"
#include "dialog_controls.h"
#include "support/gui_support.h"

using guitest::typeInto;

namespace {

// Sends keys and clipboard text to a shown SettingsDialog and checks the fields' text and what
// stays open. pressKey delivers a press and a release synchronously to the widget it is given, so
// the caller must choose the one that would really receive them. The fixture makes a new dialog
// for each test and waits until it is active, and textFields lets the line-break tests run the
// same checks over the dialog's text fields.
void pressKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(to, &release);
}


class DialogInput : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<SettingsDialog>();
        // Controls can only be built from an existing dialog, which is why the member is an
        // optional filled here.
        controls.emplace(*form);
        form->show();
        form->activateWindow();
        // Activation may arrive later through the event loop. Until the window is active, setFocus
        // does not make a control the application's focus widget.
        ASSERT_TRUE(guitest::waitFor([&] { return form->isActiveWindow(); }));
    }
    // Every one-line text field of the dialog, by the caption it goes by.
    std::vector<std::pair<const char*, QLineEdit*>> textFields() const {
        // An editable combo box takes its text in an inner line edit, so that is what goes in the
        // list.
        std::vector<std::pair<const char*, QLineEdit*>> fields = {
            {"title", controls->titleText},
            {"background", controls->backgroundPicture}, {"tile", controls->tilePicture},
            {"add sound", controls->addSound}, {"subtract sound", controls->subtractSound},
            {"team count", controls->teamCount->lineEdit()}, {"initial score", controls->initialScore->lineEdit()},
            {"step", controls->scoreStep->lineEdit()},
        };
        // The empty first entry makes names[n] match team slot n.
        static const char* const names[] = {"", "name 1", "name 2", "name 3", "name 4", "name 5",
                                            "name 6", "name 7", "name 8", "name 9", "name 10"};
        for (int n = 1; n <= 10; ++n) fields.emplace_back(names[n], controls->teamNames[n]);
        return fields;
    }
    // Members are destroyed in reverse order, so the dialog goes before the program folder it was
    // made in.
    guitest::ProgramFolderFixture folder;
    std::unique_ptr<SettingsDialog> form;
    std::optional<dialogtest::Controls> controls;
};

TEST_F(DialogInput, PastedLineBreaksBecomeBlanks) {
    // CR LF counts as one break but LF CR as two. In the last case the end, "b\n\r", therefore
    // gives "b" and two blanks.
    const struct {
        const char* what;
        QString clip;
        QString field;
    } cases[] = {
        {"CR LF", QStringLiteral("Title\r\nPic_height=5"), QStringLiteral("Title Pic_height=5")},
        {"lone LF", QStringLiteral("AAA\nBBB"), QStringLiteral("AAA BBB")},
        {"lone CR", QStringLiteral("甲\r乙"), QStringLiteral("甲 乙")},
        {"one blank per break", QStringLiteral("\r\na\r\n\r\nb\n\r"), QStringLiteral(" a  b  ")},
    };
    // A disabled field ignores key events, so the paste would never reach it.
    for (int n = 1; n <= 10; ++n) controls->teamNames[n]->setEnabled(true);
    for (const auto& [name, field] : textFields()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            field->setFocus();
            field->setText(QStringLiteral("<>"));
            // Pasting between the two brackets shows that the text on both sides survives and
            // makes blanks at the ends visible.
            field->setCursorPosition(1);
            QGuiApplication::clipboard()->setText(c.clip);
            pressKey(field, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(field->text(), "<" + c.field + ">");
            // The cursor moves by the converted length: "Title\r\nPic_height=5" has 19 characters
            // but 18 go in, so it stands at 19, not 20.
            EXPECT_EQ(field->cursorPosition(), 1 + c.field.size());  // after what was pasted
        }
    }
}

TEST_F(DialogInput, LineBreaksPutInByTheProgramBecomeBlanks) {
    // A path from a picker may hold a line break as well as any other character.
    for (const auto& [name, field] : textFields()) {
        SCOPED_TRACE(name);
        field->setText(QStringLiteral("pic/a\nb.jpg"));
        EXPECT_EQ(field->text(), QStringLiteral("pic/a b.jpg"));
        // setText leaves the cursor at the end, so this appends. CR LF adds a single blank here
        // too.
        field->insert(QStringLiteral("\r\n"));
        EXPECT_EQ(field->text(), QStringLiteral("pic/a b.jpg "));
        EXPECT_EQ(dialog::AnsiText(field), "pic/a b.jpg ");
    }
}

TEST_F(DialogInput, EscapeLeavesTheDialogOpenAndKeepsTheTypedNames) {
    // At the first showing no control holds the focus.
    pressKey(form.get(), Qt::Key_Escape);
    ASSERT_TRUE(form->isVisible());

    controls->teamCount->setFocus();
    // With the old count selected, typing replaces it instead of adding digits to it. A count of
    // 10 enables name field 2.
    controls->teamCount->lineEdit()->selectAll();
    typeInto(controls->teamCount->lineEdit(), "10");
    ASSERT_TRUE(controls->teamNames[2]->isEnabled());
    controls->teamNames[2]->setFocus();
    controls->teamNames[2]->clear();
    typeInto(controls->teamNames[2], QStringLiteral("新名字"));
    // The list mixes kinds of control because a key that a control leaves unhandled travels up to
    // the dialog, and a plain QDialog closes on Escape.
    for (QWidget* focus : {static_cast<QWidget*>(controls->teamNames[2]), static_cast<QWidget*>(controls->titleText),
                           static_cast<QWidget*>(controls->initialScore->lineEdit()),
                           static_cast<QWidget*>(controls->titleFont),
                           static_cast<QWidget*>(controls->nameColour)}) {
        SCOPED_TRACE(focus->metaObject()->className());
        focus->setFocus();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The key goes to the widget that really holds the focus, which may differ from the one
        // asked if that passes its focus on.
        pressKey(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(form->isVisible());
    }
    EXPECT_EQ(controls->teamNames[2]->text(), QStringLiteral("新名字"));
}

TEST_F(DialogInput, EscapeStillClosesAnOpenDropDownOrPalette) {
    controls->initialScore->showPopup();
    QAbstractItemView* list = controls->initialScore->view();
    ASSERT_TRUE(guitest::waitFor([&] { return list->isVisible(); }));
    pressKey(list, Qt::Key_Escape);
    EXPECT_TRUE(guitest::waitFor([&] { return !list->isVisible(); }));
    // The Escape that closes the list must be used up there and not close the dialog as well.
    EXPECT_TRUE(form->isVisible());

    controls->nameColour->showPalette();
    QFrame* palette = controls->nameColour->paletteWindow();
    ASSERT_TRUE(guitest::waitFor([&] { return palette->isVisible(); }));
    // Keys go to the open popup, as the application routes them.
    ASSERT_EQ(QApplication::activePopupWidget(), palette);
    // An open popup gets the keys first, through its focused child if it has one. Sending to the
    // dialog would bypass the palette's own handling.
    pressKey(palette->focusWidget() ? palette->focusWidget() : palette, Qt::Key_Escape);
    EXPECT_TRUE(guitest::waitFor([&] { return !palette->isVisible(); }));
    EXPECT_TRUE(form->isVisible());
}

}  // namespace
