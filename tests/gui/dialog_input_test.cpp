// What the keyboard and the clipboard do to the dialog: its one-line fields never hold a line
// break, and Escape does not close it.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "dialog/form2.h"
#include "core/ansi.h"
#include "widgets/buttonedit.h"
#include "widgets/colorpicker.h"
#include "widgets/combobox.h"
#include "widgets/fontpicker.h"
#include "widgets/labelededit.h"
#include "support/gui_support.h"

using guitest::typeInto;

namespace {

// Puts keys and clipboard text into a shown, active dialog and checks what its fields hold and
// whether it stays open. The fixture waits for the window to become active before each test, and
// textFields gives the paste and program-change tests one list of fields to run through. pressKey
// delivers a press and a release synchronously, so the result can be checked on the next line. The
// Escape tests send the key to the widget that holds the focus, or to the open popup, and then
// look at the dialog's visibility.
void pressKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(to, &release);
}


// The folder is declared before the form, so it exists when SetUp builds the form and is removed
// only after the form is gone.
class DialogInput : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm2>();
        form->show();
        form->activateWindow();
        // Without an active window QApplication::focusWidget() stays null and the focus steps
        // would mean nothing; a failure here keeps the test body from running.
        ASSERT_TRUE(guitest::waitFor([&] { return form->isActiveWindow(); }));
    }
    // Every one-line text field of the dialog, by the caption it goes by.
    std::vector<std::pair<const char*, QLineEdit*>> textFields() const {
        // A combo box is listed by its inner line edit, as that is the widget holding the text.
        // With the ten name fields added below, the list has 18 entries.
        std::vector<std::pair<const char*, QLineEdit*>> fields = {
            {"title", form->Edit1},
            {"background", form->RzButtonEdit1}, {"tile", form->RzButtonEdit2},
            {"add sound", form->RzButtonEdit3}, {"subtract sound", form->RzButtonEdit4},
            {"team count", form->ComboBox1->lineEdit()}, {"initial score", form->ComboBox2->lineEdit()},
            {"step", form->ComboBox3->lineEdit()},
        };
        // The empty first entry keeps the captions in step with LabeledEdit, which is used from
        // index 1.
        static const char* const names[] = {"", "name 1", "name 2", "name 3", "name 4", "name 5",
                                            "name 6", "name 7", "name 8", "name 9", "name 10"};
        for (int n = 1; n <= 10; ++n) fields.emplace_back(names[n], form->LabeledEdit[n]);
        return fields;
    }
    guitest::ProgramFolderFixture folder;
    std::unique_ptr<TForm2> form;
};

TEST_F(DialogInput, PastedLineBreaksBecomeBlanks) {
    // A CR LF pair counts as one break, but LF followed by CR counts as two. In the last case the
    // pair before a gives one blank, the two pairs after it give two, and the LF CR at the end
    // gives two.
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
    // A disabled field takes neither focus nor keys, so the name fields are enabled before
    // pasting.
    for (int n = 1; n <= 10; ++n) form->LabeledEdit[n]->setEnabled(true);
    for (const auto& [name, field] : textFields()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            field->setFocus();
            // The cursor stands between the two marks, so blanks at either end of the pasted text
            // stay visible in the comparison. The last case gives 7 characters and leaves the
            // cursor at 8.
            field->setText(QStringLiteral("<>"));
            field->setCursorPosition(1);
            QGuiApplication::clipboard()->setText(c.clip);
            pressKey(field, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(field->text(), "<" + c.field + ">");
            EXPECT_EQ(field->cursorPosition(), 1 + c.field.size());  // after what was pasted
        }
    }
}

// The name fields are left as they are here, since setText and insert work on disabled fields too.
TEST_F(DialogInput, LineBreaksPutInByTheProgramBecomeBlanks) {
    // A path from a picker may hold a line break as well as any other character.
    for (const auto& [name, field] : textFields()) {
        SCOPED_TRACE(name);
        field->setText(QStringLiteral("pic/a\nb.jpg"));
        EXPECT_EQ(field->text(), QStringLiteral("pic/a b.jpg"));
        // setText leaves the cursor at the end, so the pair is appended there and turns into a
        // single blank.
        field->insert(QStringLiteral("\r\n"));
        EXPECT_EQ(field->text(), QStringLiteral("pic/a b.jpg "));
        EXPECT_EQ(TForm2::ansiText(field), "pic/a b.jpg ");
    }
}

TEST_F(DialogInput, EscapeLeavesTheDialogOpenAndKeepsTheTypedNames) {
    // At the first showing no control holds the focus.
    pressKey(form.get(), Qt::Key_Escape);
    ASSERT_TRUE(form->isVisible());

    // Typing a team count of 10 is what enables the name fields; selecting all first makes the
    // typed digits replace the old count.
    form->ComboBox1->setFocus();
    form->ComboBox1->lineEdit()->selectAll();
    typeInto(form->ComboBox1->lineEdit(), "10");
    ASSERT_TRUE(form->LabeledEdit[2]->isEnabled());
    form->LabeledEdit[2]->setFocus();
    form->LabeledEdit[2]->clear();
    typeInto(form->LabeledEdit[2], QStringLiteral("新名字"));
    for (QWidget* focus : {static_cast<QWidget*>(form->LabeledEdit[2]), static_cast<QWidget*>(form->Edit1),
                           static_cast<QWidget*>(form->ComboBox2->lineEdit()),
                           static_cast<QWidget*>(form->RzFontComboBox1),
                           static_cast<QWidget*>(form->RzColorEdit1)}) {
        SCOPED_TRACE(focus->metaObject()->className());
        focus->setFocus();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The key goes to the widget that really has the focus, which may be a proxy of the one
        // asked.
        pressKey(QApplication::focusWidget(), Qt::Key_Escape);
        // A closed dialog would make the remaining rounds meaningless, so this stops the test.
        ASSERT_TRUE(form->isVisible());
    }
    EXPECT_EQ(form->LabeledEdit[2]->text(), QStringLiteral("新名字"));
}

TEST_F(DialogInput, EscapeStillClosesAnOpenDropDownOrPalette) {
    form->ComboBox2->showPopup();
    QAbstractItemView* list = form->ComboBox2->view();
    ASSERT_TRUE(guitest::waitFor([&] { return list->isVisible(); }));
    pressKey(list, Qt::Key_Escape);
    EXPECT_TRUE(guitest::waitFor([&] { return !list->isVisible(); }));
    // The popup has to use up the Escape; if it went on to the dialog, that would be the failure
    // seen here.
    EXPECT_TRUE(form->isVisible());

    form->RzColorEdit1->showPalette();
    QFrame* palette = form->RzColorEdit1->paletteWindow();
    ASSERT_TRUE(guitest::waitFor([&] { return palette->isVisible(); }));
    // Keys go to the open popup, as the application routes them.
    ASSERT_EQ(QApplication::activePopupWidget(), palette);
    // The palette may have no focused child, in which case the palette window takes the key
    // itself.
    pressKey(palette->focusWidget() ? palette->focusWidget() : palette, Qt::Key_Escape);
    EXPECT_TRUE(guitest::waitFor([&] { return !palette->isVisible(); }));
    EXPECT_TRUE(form->isVisible());
}

}  // namespace
