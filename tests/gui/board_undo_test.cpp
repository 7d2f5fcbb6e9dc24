// Undo and redo on the real board: the keys, whichever child has the focus, and the pass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTest>

#include "board_common.h"
#include "widgets/messagebox.h"

using boardtest::Board;
using boardtest::click;

namespace {

// Columns on either side of the tile's midline: a press at kLeft subtracts, one at kRight adds.
constexpr int kLeft = 10, kRight = 180;

std::string score(BoardWindow& form, int slot) { return form.scoreLabel(slot)->text(); }

// Lets the pending pass finish, so that a pass count read afterwards belongs to the next action
// alone.
void settle(BoardWindow& form) {
    ASSERT_TRUE(guitest::waitFor([&] { return !form.recentrePending(); }));
}

// A key as the window system delivers it: to the widget that has the focus.
void key(Qt::Key k, Qt::KeyboardModifiers modifiers) {
    // There is no focus widget while none of the application's windows is active. The ASSERT then
    // returns before the key is sent to a null target, but the calling test carries on.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, k, modifiers);
}

}  // namespace

TEST(BoardUndo, KeysUndoAndRedoWhicheverChildHasTheFocus) {
    Board board;
    BoardWindow form;
    // A child that takes text keys and has an undo of its own.
    auto* edit = new QLineEdit(form.clientArea());
    edit->setText("abc");
    edit->show();
    boardtest::showWhole(form);
    form.activateWindow();
    ASSERT_TRUE(guitest::waitFor([&] { return QApplication::activeWindow() == &form; }));

    // The window itself, three levels of its children, and a text field that would handle Ctrl+Z
    // on its own.
    QWidget* children[] = {&form, BoardTesting::scrollArea(form), form.clientArea(), form.tile(4), edit};
    for (QWidget* child : children) {
        const std::string name = child->metaObject()->className();
        child->setFocusPolicy(Qt::StrongFocus);
        child->setFocus();
        ASSERT_TRUE(guitest::waitFor([&] { return QApplication::focusWidget() == child; })) << name;
        // The score is not put back between rounds: each one ends with both presses redone, so the
        // next starts from there.
        const std::string before = score(form, 4);
        click(form, 4, kRight);
        click(form, 4, kRight);
        const std::string twice = score(form, 4);
        ASSERT_NE(twice, before);
        // The focus is given again because a press on a widget that accepts click focus can take
        // it away, as tile 4 does once it has had its round.
        child->setFocus();
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(score(form, 4), before) << name;
        // Ctrl+Y and Ctrl+Shift+Z each redo one press, so both have to work for the score to get
        // back to its value after two presses.
        key(Qt::Key_Y, Qt::ControlModifier);
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(score(form, 4), twice) << name;
    }
    EXPECT_EQ(edit->text(), "abc") << "the keys reached the text field";
}

TEST(BoardUndo, KeysDoNothingWhileAModalWindowIsOpen) {
    Board board;
    BoardWindow form;
    boardtest::showWhole(form);
    // Gives undo something to take back; on a fresh board a key that got through would change
    // nothing and go unnoticed.
    click(form, 1, kRight);
    const std::string scored = score(form, 1);
    QDialog modal(&form);
    bool pressed = false;
    // exec() blocks until the dialog closes, so the key is sent by a timer that fires inside the
    // dialog's own event loop, which then closes it.
    QTimer::singleShot(0, &modal, [&] {
        QTest::keyClick(&modal, Qt::Key_Z, Qt::ControlModifier);
        pressed = true;
        modal.reject();
    });
    modal.exec();
    // Without the key press the score would be unchanged anyway and the next check would prove
    // nothing.
    ASSERT_TRUE(pressed);
    EXPECT_EQ(score(form, 1), scored);
}

TEST(BoardUndo, EveryUndoAndRedoAsksForOnePass) {
    Board board;
    BoardWindow form;
    boardtest::showWhole(form);
    click(form, 2, kRight);
    click(form, 7, kLeft);
    // The passes asked for by the two presses must be over, or the first undo would join them.
    settle(form);
    // Two presses allow two undos; the third finds nothing left yet still asks for a pass. The two
    // redos then bring back both presses, so that extra undo must not disturb what can be redone.
    const struct { void (BoardScoring::*act)(); const char* what; } steps[] = {
        {&BoardScoring::undo, "undo"}, {&BoardScoring::undo, "undo"}, {&BoardScoring::undo, "undo with nothing left"},
        {&BoardScoring::redo, "redo"}, {&BoardScoring::redo, "redo"},
    };
    for (const auto& step : steps) {
        const int passes = form.recentrePassCount();
        (form.scoring().*step.act)();
        settle(form);
        EXPECT_EQ(form.recentrePassCount(), passes + 1) << step.what;
    }
    EXPECT_EQ(score(form, 2), "1");
    EXPECT_EQ(score(form, 7), "-1");
}

TEST(BoardUndo, AResetAnsweredYesIsOneStepAndTheMenuIsUnchanged) {
    Board board;
    BoardWindow form;
    boardtest::showWhole(form);
    click(form, 1, kRight);
    click(form, 6, kLeft);
    const core::ScoreTexts scored = form.scores().texts();
    // The answer is set beforehand, because resetScores() asks its question and reads the reply
    // within the call.
    widgets::SetNextBoxAnswer(QStringLiteral("是"));
    form.menu().resetScores();
    widgets::ResetBoxAnswers();
    for (int slot = 1; slot <= 10; ++slot) ASSERT_EQ(score(form, slot), "0");
    // A single undo has to restore all ten texts. The two further undos then take back the presses
    // made before the reset, which shows that the reset did not clear the earlier steps.
    form.scoring().undo();
    EXPECT_EQ(form.scores().texts(), scored);
    form.scoring().undo();
    form.scoring().undo();
    EXPECT_EQ(score(form, 1), "0");
    EXPECT_EQ(score(form, 6), "0");

    // Separators are written as "-", so the comparison covers their places and the order of the
    // entries as well as the captions.
    QStringList captions;
    for (QAction* action : form.menu().widget()->actions()) captions << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(captions, (QStringList{"设置", "初始化得分", "保存导出得分", "退出软件", "-", "岚朔科技官方网站",
                                     "岚朔科技官方淘宝店", "-", "操作台"}));
}
