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
#include "support/gui_support.h"

using guitest::typeInto;

namespace {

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
        form->show();
        form->activateWindow();
        ASSERT_TRUE(guitest::waitFor([&] { return form->isActiveWindow(); }));
    }
    // Every one-line text field of the dialog, by the caption it goes by.
    std::vector<std::pair<const char*, QLineEdit*>> textFields() const {
        std::vector<std::pair<const char*, QLineEdit*>> fields = {
            {"title", form->titleText},
            {"background", form->backgroundPicture}, {"tile", form->tilePicture},
            {"add sound", form->addSound}, {"subtract sound", form->subtractSound},
            {"team count", form->teamCount->lineEdit()}, {"initial score", form->initialScore->lineEdit()},
            {"step", form->scoreStep->lineEdit()},
        };
        static const char* const names[] = {"", "name 1", "name 2", "name 3", "name 4", "name 5",
                                            "name 6", "name 7", "name 8", "name 9", "name 10"};
        for (int n = 1; n <= 10; ++n) fields.emplace_back(names[n], form->teamNames[n]);
        return fields;
    }
    guitest::ProgramFolderFixture folder;
    std::unique_ptr<SettingsDialog> form;
};

TEST_F(DialogInput, PastedLineBreaksBecomeBlanks) {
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
    for (int n = 1; n <= 10; ++n) form->teamNames[n]->setEnabled(true);
    for (const auto& [name, field] : textFields()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            field->setFocus();
            field->setText(QStringLiteral("<>"));
            field->setCursorPosition(1);
            QGuiApplication::clipboard()->setText(c.clip);
            pressKey(field, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(field->text(), "<" + c.field + ">");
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
        field->insert(QStringLiteral("\r\n"));
        EXPECT_EQ(field->text(), QStringLiteral("pic/a b.jpg "));
        EXPECT_EQ(SettingsDialog::ansiText(field), "pic/a b.jpg ");
    }
}

TEST_F(DialogInput, EscapeLeavesTheDialogOpenAndKeepsTheTypedNames) {
    // At the first showing no control holds the focus.
    pressKey(form.get(), Qt::Key_Escape);
    ASSERT_TRUE(form->isVisible());

    form->teamCount->setFocus();
    form->teamCount->lineEdit()->selectAll();
    typeInto(form->teamCount->lineEdit(), "10");
    ASSERT_TRUE(form->teamNames[2]->isEnabled());
    form->teamNames[2]->setFocus();
    form->teamNames[2]->clear();
    typeInto(form->teamNames[2], QStringLiteral("新名字"));
    for (QWidget* focus : {static_cast<QWidget*>(form->teamNames[2]), static_cast<QWidget*>(form->titleText),
                           static_cast<QWidget*>(form->initialScore->lineEdit()),
                           static_cast<QWidget*>(form->titleFont),
                           static_cast<QWidget*>(form->nameColour)}) {
        SCOPED_TRACE(focus->metaObject()->className());
        focus->setFocus();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        pressKey(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(form->isVisible());
    }
    EXPECT_EQ(form->teamNames[2]->text(), QStringLiteral("新名字"));
}

TEST_F(DialogInput, EscapeStillClosesAnOpenDropDownOrPalette) {
    form->initialScore->showPopup();
    QAbstractItemView* list = form->initialScore->view();
    ASSERT_TRUE(guitest::waitFor([&] { return list->isVisible(); }));
    pressKey(list, Qt::Key_Escape);
    EXPECT_TRUE(guitest::waitFor([&] { return !list->isVisible(); }));
    EXPECT_TRUE(form->isVisible());

    form->nameColour->showPalette();
    QFrame* palette = form->nameColour->paletteWindow();
    ASSERT_TRUE(guitest::waitFor([&] { return palette->isVisible(); }));
    // Keys go to the open popup, as the application routes them.
    ASSERT_EQ(QApplication::activePopupWidget(), palette);
    pressKey(palette->focusWidget() ? palette->focusWidget() : palette, Qt::Key_Escape);
    EXPECT_TRUE(guitest::waitFor([&] { return !palette->isVisible(); }));
    EXPECT_TRUE(form->isVisible());
}

}  // namespace
