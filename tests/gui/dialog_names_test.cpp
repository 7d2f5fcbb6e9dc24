// The team count and the ten name fields: filling at each showing, the slot map, and the
// click that empties a field.
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>

#include "dialog/settingsdialog.h"
#include "core/ansi.h"
#include "core/settings.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/labelededit.h"
#include "widgets/spinner.h"
#include "dialog_controls.h"
#include "support/gui_support.h"

using guitest::typeInto;

namespace {

// Sends the key straight to the widget and has it handled before returning, so the tests can check
// the fields right afterwards.
void pressKey(QWidget* to, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(to, &release);
}

// The last button argument is the state after the event: the left button is held at the press and
// no button is at the release. The point is given in the widget's own coordinates, and may lie
// anywhere in it.
void leftClick(QWidget* on, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, on->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(on, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, on->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(on, &release);
}

// Picks an item from the open list with the mouse, as a person does.
void pick(widgets::ComboBox* combo, const QString& item) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // findText gives -1 for an entry that does not exist, which makes the index invalid. The
    // assertion then leaves this helper only, and the calling test goes on.
    const QModelIndex index = view->model()->index(combo->findText(item), 0);
    ASSERT_TRUE(index.isValid());
    // The list must be on the screen before its entries have a place that can be clicked.
    ASSERT_TRUE(guitest::waitFor([&] { return view->isVisible(); }));
    // The list shows at most 8 of its 9 entries, so the wanted one may have to be scrolled into
    // view before its rectangle is asked for.
    view->scrollTo(index);
    // An item view takes its mouse input through the viewport, and visualRect is given in the
    // viewport's coordinates.
    leftClick(view->viewport(), view->visualRect(index).center());
    // The list closing again tells that the click was taken as a choice; callers check the fields
    // only after that.
    EXPECT_TRUE(guitest::waitFor([&] { return !view->isVisible(); }));
}

// Enabled fields as "1,2,3", and the names they show, "甲|乙|...".
std::string enabledFields(const dialogtest::Controls& f) {
    std::string out;
    for (int n = 1; n <= 10; ++n)
        if (f.teamNames[n]->isEnabled()) out += (out.empty() ? "" : ",") + std::to_string(n);
    return out;
}
// There are ten parts at all times, so an emptied field shows as nothing between two bars: with
// only the first two names left the result is 一|二 followed by eight bars.
QString shownNames(const dialogtest::Controls& f) {
    QStringList names;
    for (int n = 1; n <= 10; ++n) names << f.teamNames[n]->text();
    return names.join(u'|');
}

// The nth part is the name of field n. The text is both the source of the names file and the
// expected result, so the two can't drift apart.
const QString kAll = QStringLiteral("一|二|三|四|五|六|七|八|九|十");

// Starts each test with a known names file and a dialog that is shown and active. The dialog is
// held by pointer so that a derived fixture can store settings before it is made, and so that a
// test can replace it.
class DialogNames : public ::testing::Test {
protected:
    void SetUp() override {
        // The file has to be written before the dialog is made and shown, as the fields are filled
        // from it. It holds one name per line, with CR LF ends and in the encoding core::toAnsi
        // produces.
        folder.writeBytes("opt/dm.txt", core::toAnsi(QString(kAll).replace(u'|', QStringLiteral("\r\n")) + "\r\n"));
        form = std::make_unique<SettingsDialog>();
        // The controls belong to one particular dialog, so they have to be looked up anew whenever
        // the dialog is replaced.
        controls.emplace(*form);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(guitest::waitFor([&] { return form->isActiveWindow(); }));
    }
    guitest::ProgramFolderFixture folder;
    std::unique_ptr<SettingsDialog> form;
    std::optional<dialogtest::Controls> controls;
};

TEST_F(DialogNames, AtTheFirstShowingEveryFieldIsDisabledAndShowsItsName) {
    EXPECT_EQ(controls->teamCount->text(), "10");  // the shipped count
    EXPECT_EQ(enabledFields(*controls), "");
    EXPECT_EQ(shownNames(*controls), kAll);
}

TEST_F(DialogNames, PickingACountAppliesTheSlotMap) {
    // The map is not simply the first n fields: 6 enables 1 to 3 and 6 to 8, and 7 enables 1 to 5,
    // 7 and 9. A field left out is emptied as well as disabled.
    const struct { const char* count; const char* enabled; QString names; } cases[] = {
        {"6", "1,2,3,6,7,8", QStringLiteral("一|二|三|||六|七|八||")},
        {"7", "1,2,3,4,5,7,9", QStringLiteral("一|二|三|四|五||七||九|")},
        {"2", "1,2", QStringLiteral("一|二||||||||")},
        {"10", "1,2,3,4,5,6,7,8,9,10", kAll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Without a new showing, names emptied by the case before would still be missing: 6
        // empties the fourth, fifth and ninth names, which the case for 7 expects to see.
        form->hide();
        form->show();  // refills the names
        pick(controls->teamCount, c.count);
        EXPECT_EQ(controls->teamCount->text(), c.count);
        EXPECT_EQ(enabledFields(*controls), c.enabled);
        EXPECT_EQ(shownNames(*controls), c.names);
    }
}

TEST_F(DialogNames, ANameEmptiedByTheMapComesBackOnlyAtTheNextShowing) {
    // The count of 2 empties fields 3 to 10. The count of 10 enables them again but has no names
    // to give back.
    pick(controls->teamCount, "2");
    pick(controls->teamCount, "10");
    EXPECT_EQ(enabledFields(*controls), "1,2,3,4,5,6,7,8,9,10");
    EXPECT_EQ(shownNames(*controls), QStringLiteral("一|二||||||||"));
    // Closing only hides the dialog, so the same object is shown again. The showing reads the
    // names anew and leaves alone which fields are enabled.
    form->close();
    form->show();
    EXPECT_EQ(shownNames(*controls), kAll);
    EXPECT_EQ(enabledFields(*controls), "1,2,3,4,5,6,7,8,9,10");  // enabled states are kept
}

TEST_F(DialogNames, TypedTextIsComparedExactly) {
    // Text that is not exactly one of the entries enables all ten fields and empties none, which a
    // null in the last column stands for. The case with the leading blank follows directly after
    // 6, so it must really enable the four fields that 6 disabled.
    const struct { const char* typed; const char* enabled; const char* names; } cases[] = {
        {"6", "1,2,3,6,7,8", "一|二|三|||六|七|八||"},
        {" 6", "1,2,3,4,5,6,7,8,9,10", nullptr},
        {"11", "1,2,3,4,5,6,7,8,9,10", nullptr},
        {"abc", "1,2,3,4,5,6,7,8,9,10", nullptr},
        {"８", "1,2,3,4,5,6,7,8,9,10", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form->hide();
        form->show();
        controls->teamCount->setFocus();
        // Selecting the old text first makes the typed text replace it and not add to it.
        controls->teamCount->lineEdit()->selectAll();
        typeInto(controls->teamCount->lineEdit(), QString::fromUtf8(c.typed));
        // Completion may append to what was typed, so only the beginning is compared. The length
        // is taken after decoding: the full-width ８ is three bytes in UTF-8 but a single character
        // here.
        EXPECT_EQ(controls->teamCount->lineEdit()->text().left(int(QString::fromUtf8(c.typed).size())), QString::fromUtf8(c.typed));
        EXPECT_EQ(enabledFields(*controls), c.enabled);
        EXPECT_EQ(shownNames(*controls), c.names ? QString::fromUtf8(c.names) : kAll);
    }
}

TEST_F(DialogNames, TypedTextIsCompletedFromTheItems) {
    controls->teamCount->setFocus();
    controls->teamCount->lineEdit()->selectAll();
    // Among the entries 2 to 10 only 10 begins with a 1, so it is the one filled in.
    typeInto(controls->teamCount->lineEdit(), "1");
    EXPECT_EQ(controls->teamCount->lineEdit()->text(), "10");
    EXPECT_EQ(controls->teamCount->lineEdit()->selectedText(), "0");  // typing on replaces the rest
    EXPECT_EQ(enabledFields(*controls), "1,2,3,4,5,6,7,8,9,10");
    // The new 1 takes the place of the selected 0 and gives 11. No entry begins with that, so
    // nothing is completed.
    typeInto(controls->teamCount->lineEdit(), "1");
    EXPECT_EQ(controls->teamCount->lineEdit()->text(), "11");
    EXPECT_EQ(shownNames(*controls), kAll);
}

TEST_F(DialogNames, TextSetByTheProgramDoesNotRunTheSlotMap) {
    // Both ways of setting the text are tried. Had either run the map, some fields would now be
    // enabled and others emptied, but the state of the first showing must stand.
    controls->teamCount->setText("6");
    controls->teamCount->setEditText("2");
    EXPECT_EQ(enabledFields(*controls), "");
    EXPECT_EQ(shownNames(*controls), kAll);
}

// With a stored count of 6, the count's drop-down left without typing or picking leaves the
// fields as loaded: disabled, with their names.
class StoredCount : public DialogNames {
protected:
    void SetUp() override {
        // The count must be stored before the base class makes the dialog, which takes it up on
        // loading. The program folder is a member and so already exists at this point.
        core::WriteSetting("cansaidui_count", "6");
        DialogNames::SetUp();
        ASSERT_EQ(controls->teamCount->text(), "6");
    }
};

TEST_F(StoredCount, LeavingTheCountWithoutAChangeRunsNoSlotMap) {
    // The actions capture this variable by reference and it is set again in each round, so they
    // work on the current dialog's box and not on one already destroyed.
    widgets::ComboBox* combo = nullptr;
    // An assertion that fails inside an action leaves just that action; the checks after it still
    // run.
    const struct { const char* trigger; std::function<void()> act; } cases[] = {
        {"Escape on the open list", [&] {
             combo->setFocus(Qt::MouseFocusReason);  // a click on its arrow
             combo->showPopup();
             ASSERT_TRUE(guitest::waitFor([&] { return combo->view()->isVisible(); }));
             pressKey(combo->view(), Qt::Key_Escape);
             ASSERT_TRUE(guitest::waitFor([&] { return !combo->view()->isVisible(); }));
         }},
        {"a click into the text, then Tab", [&] {
             combo->setFocus(Qt::MouseFocusReason);
             leftClick(combo->lineEdit(), combo->lineEdit()->rect().center());
             // The text field of an editable combo box passes its focus to the box, so the box is
             // the focus widget even while the cursor is in the text.
             ASSERT_EQ(QApplication::focusWidget(), combo);
             pressKey(combo, Qt::Key_Tab);
             ASSERT_NE(QApplication::focusWidget(), combo);
         }},
        {"Enter in the text", [&] {
             combo->setFocus(Qt::MouseFocusReason);
             pressKey(combo, Qt::Key_Return);
         }},
        {"a click on another field", [&] {
             combo->setFocus(Qt::MouseFocusReason);
             controls->titleText->setFocus(Qt::MouseFocusReason);  // where a click puts it
             leftClick(controls->titleText, controls->titleText->rect().center());
             ASSERT_EQ(QApplication::focusWidget(), controls->titleText);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        // A new dialog for each trigger keeps a change made by one from carrying over to the next.
        // The old one is destroyed here, so the controls must be looked up again before they are
        // used.
        form = std::make_unique<SettingsDialog>();  // as loaded, each time
        controls.emplace(*form);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(guitest::waitFor([&] { return form->isActiveWindow(); }));
        combo = controls->teamCount;
        c.act();
        EXPECT_EQ(combo->text(), "6");
        EXPECT_EQ(enabledFields(*controls), "");
        EXPECT_EQ(shownNames(*controls), kAll);
    }
}

TEST_F(StoredCount, AStepToTheNextEntryByKeyRunsTheSlotMap) {
    controls->teamCount->setFocus(Qt::MouseFocusReason);
    // Down on the closed box steps from 6 to 7 without opening the list. It counts as a choice by
    // the user, so the map for 7 runs.
    pressKey(controls->teamCount, Qt::Key_Down);
    EXPECT_EQ(controls->teamCount->text(), "7");
    EXPECT_EQ(enabledFields(*controls), "1,2,3,4,5,7,9");
}

TEST_F(StoredCount, TheOpenListShowsTheCurrentTextsEntry) {
    widgets::ComboBox* combo = controls->teamCount;
    for (const char* text : {"6", "9"}) {
        SCOPED_TRACE(text);
        // The text is set by the program, not picked, and the list must still open with the
        // matching entry as the current one.
        combo->setText(text);
        combo->showPopup();
        ASSERT_TRUE(guitest::waitFor([&] { return combo->view()->isVisible(); }));
        EXPECT_EQ(combo->view()->currentIndex().data().toString(), text);
        pressKey(combo->view(), Qt::Key_Escape);
        ASSERT_TRUE(guitest::waitFor([&] { return !combo->view()->isVisible(); }));
        EXPECT_EQ(combo->text(), text);
    }
    // Typed text that is an entry is shown as well; picking it then runs the map.
    combo->lineEdit()->setFocus();
    combo->lineEdit()->selectAll();
    typeInto(combo->lineEdit(), "7");
    // Typing 7 has run the map and emptied fields 6, 8 and 10; showing the dialog again brings
    // their names back.
    form->hide();
    form->show();  // refills the names
    combo->showPopup();
    ASSERT_TRUE(guitest::waitFor([&] { return combo->view()->isVisible(); }));
    EXPECT_EQ(combo->view()->currentIndex().data().toString(), "7");
    pressKey(combo->view(), Qt::Key_Escape);
    ASSERT_TRUE(guitest::waitFor([&] { return !combo->view()->isVisible(); }));
    // A different entry is picked so that its own set of fields proves the map ran: 7 would have
    // left 4, 5 and 9 enabled.
    pick(combo, "6");
    EXPECT_EQ(enabledFields(*controls), "1,2,3,6,7,8");
}

TEST_F(DialogNames, AClickEmptiesAnEnabledFieldAndTabKeepsTheText) {
    // The fields start out disabled, and a disabled field takes neither the focus nor a click, so
    // they are enabled first.
    pick(controls->teamCount, "10");
    widgets::LabeledEdit* third = controls->teamNames[3];
    // Reached by Tab from the field before it: the name stays.
    controls->teamNames[2]->setFocus();
    pressKey(controls->teamNames[2], Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), third);
    EXPECT_EQ(third->text(), QStringLiteral("三"));
    // Clicked: emptied at once, and what is typed next is the whole name.
    leftClick(third, third->rect().center());
    EXPECT_EQ(third->text(), QString());
    typeInto(third, QStringLiteral("新队"));
    EXPECT_EQ(third->text(), QStringLiteral("新队"));
    // A press that is released outside the field is no click.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), third->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(third, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-20, 5), third->mapToGlobal(QPointF(-20, 5)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(third, &release);
    EXPECT_EQ(third->text(), QStringLiteral("新队"));
    // The right button empties nothing.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), third->mapToGlobal(QPointF(5, 5)), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(third, &right);
    QMouseEvent rightUp(QEvent::MouseButtonRelease, QPointF(5, 5), third->mapToGlobal(QPointF(5, 5)), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(third, &rightUp);
    EXPECT_EQ(third->text(), QStringLiteral("新队"));
}

TEST_F(DialogNames, ADisabledFieldTakesNoClick) {
    // The count of 2 disables and empties field 5. Closing and showing fills in its name again but
    // leaves it disabled, so there is a name that a click could wrongly remove.
    pick(controls->teamCount, "2");
    form->close();
    form->show();
    widgets::LabeledEdit* fifth = controls->teamNames[5];
    ASSERT_FALSE(fifth->isEnabled());
    // A click on the dialog where the field stands reaches no handler.
    const QPoint at = fifth->mapTo(form.get(), fifth->rect().center());
    // Finds the widget standing at that point and translates the point into its coordinates, so
    // the click goes where it would go on the screen. There may be none there, and then nothing is
    // sent.
    QWidget* under = form->childAt(at);
    if (under) leftClick(under, under->mapFrom(form.get(), at));
    EXPECT_EQ(fifth->text(), QStringLiteral("五"));
}

TEST_F(DialogNames, CheckingTheCentringBoxDisablesTheTitleLeftSpinner) {
    // The shipped settings centre the title: loading checked the box and ran its click.
    EXPECT_TRUE(controls->titleCentred->isChecked());
    EXPECT_FALSE(controls->titleLeft->isEnabled());
    // Unchecking must free the spinner again. The Space key below then checks the box by keyboard,
    // which has to have the same effect as a click.
    controls->titleCentred->click();
    EXPECT_FALSE(controls->titleCentred->isChecked());
    EXPECT_TRUE(controls->titleLeft->isEnabled());
    pressKey(controls->titleCentred, Qt::Key_Space);
    EXPECT_TRUE(controls->titleCentred->isChecked());
    EXPECT_FALSE(controls->titleLeft->isEnabled());
}

}  // namespace
