// The dialog's components on their own: spinner, colour picker, font picker, check box,
// file field and the save button.
#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>

#include "widgets/button.h"
#include "widgets/buttonedit.h"
#include "widgets/checkbox.h"
#include "widgets/colorpicker.h"
#include "widgets/fontpicker.h"
#include "widgets/spinner.h"
#include "support/gui_support.h"

namespace {

// Builds one widget at a time, with no dialog around it, drives it through setters, clicks and
// hand-made events, and checks what its getters, signals and child widgets report. The tests share
// no state: a test makes its own widget on the stack, so their order does not matter. What depends
// on the machine, such as the installed fonts, is asked of Qt at run time.
TEST(Spinner, HoldsEveryValueWithinItsRange) {
    widgets::Spinner s;
    s.setRange(0, 1000);
    s.setIncrement(5);
    // 37 is no multiple of the increment 5 and must stay 37: setValue clamps but does not round to
    // a step. The two ends of the 32-bit range must clamp like other numbers, without wrapping.
    const struct { long long put; int held; } cases[] = {
        {1500, 1000}, {-5, 0}, {1000, 1000}, {0, 0}, {2147483647LL, 1000}, {-2147483648LL, 0}, {37, 37}};
    for (const auto& c : cases) {
        s.setValue(c.put);
        EXPECT_EQ(s.value(), c.held) << c.put;
        EXPECT_EQ(s.editor()->text(), QString::number(c.held)) << c.put;
    }
}

TEST(Spinner, TypedTextBeyondTheRangeReadsAsTheNearerEnd) {
    widgets::Spinner s;
    s.setRange(0, 1000);
    s.show();
    // QLineEdit::setText emits no editingFinished, so value() has to parse and clamp text that
    // nothing has tidied yet.
    s.editor()->setText("1500");  // still being edited
    EXPECT_EQ(s.value(), 1000);
    s.editor()->setText("-40");
    EXPECT_EQ(s.value(), 0);
    // This number does not fit in 32 bits. A failed conversion must not read as 0 or as the
    // previous value.
    s.editor()->setText("99999999999");
    EXPECT_EQ(s.value(), 1000);
    s.editor()->setText("250");
    EXPECT_EQ(s.value(), 250);
    s.editor()->setText("1500");
    // The end of editing writes the clamped value back, so the text turns from 1500 to 1000. The
    // signal is emitted by hand because no focus change or Return key happens here.
    emit s.editor()->editingFinished();
    EXPECT_EQ(s.editor()->text(), "1000");
}

TEST(Spinner, EachPressStepsByTheIncrementAndStopsAtTheEnds) {
    widgets::Spinner s;
    s.setRange(0, 1000);
    s.setIncrement(5);
    // Steps count from the value held, not from multiples of 5: 3 + 5 = 8, then 8 - 5 = 3, and 3 -
    // 5 = -2 is held at 0.
    s.setValue(3);
    s.plusButton()->click();
    EXPECT_EQ(s.value(), 8);
    s.minusButton()->click();
    s.minusButton()->click();
    EXPECT_EQ(s.value(), 0);
    // 998 + 5 = 1003 is held at 1000; the Down key then gives 995, the same step as the minus
    // button.
    s.setValue(998);
    s.plusButton()->click();
    EXPECT_EQ(s.value(), 1000);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(s.editor(), &down);
    EXPECT_EQ(s.value(), 995);
    EXPECT_EQ(s.minusButton()->focusPolicy(), Qt::NoFocus);
}

TEST(ColorPicker, StartsWithNoColourAndHoldsAnyValuePutIn) {
    widgets::ColorPicker p;
    EXPECT_EQ(p.value(), 536870911);
    // The list goes beyond 24-bit colours on purpose: -1 and 0x7FFFFFFF must come back unchanged,
    // so the picker may not clamp or mask what it is given.
    for (int32_t v : {0, 255, 1234567, 16777215, 536870911, -1, 0x7FFFFFFF}) {
        p.setValue(v);
        EXPECT_EQ(p.value(), v);
    }
    // Red sits in the lowest byte and blue in the third, the reverse of QRgb, so a value cannot go
    // to QColor as it is. 536870911 stands for no colour and gives an invalid QColor.
    EXPECT_EQ(widgets::colourOf(255), QColor(255, 0, 0));
    EXPECT_EQ(widgets::colourOf(0xFF0000), QColor(0, 0, 255));
    EXPECT_FALSE(widgets::colourOf(536870911).isValid());
}

TEST(ColorPicker, ThePaletteOffersFixedColoursOnlyAndAPickSetsTheValue) {
    const auto& colours = widgets::ColorPicker::colours();
    EXPECT_GE(colours.size(), 16u);
    // A set drops duplicates, so equal sizes prove that no colour is offered twice.
    EXPECT_EQ(std::set<int32_t>(colours.begin(), colours.end()).size(), colours.size());
    for (int32_t c : colours) {
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 0xFFFFFF);
    }
    widgets::ColorPicker p;
    p.resize(121, 21);
    p.show();
    int picks = 0;
    int32_t picked = -1;
    QObject::connect(&p, &widgets::ColorPicker::picked, [&](int32_t v) { ++picks; picked = v; });
    p.setValue(1234567);  // the program's own change is no pick
    p.showPalette();
    ASSERT_NE(p.paletteWindow(), nullptr);
    // Cells are found by type, so another QToolButton in the palette window would break the count
    // below.
    const QList<QToolButton*> cells = p.paletteWindow()->findChildren<QToolButton*>();
    ASSERT_EQ(size_t(cells.size()), colours.size());  // nothing but the colours
    QToolButton* cell = cells[9];
    // The expected colour is read from the cell before the click, which keeps the test independent
    // of the palette's order.
    const int32_t expected = cell->property("colourValue").toInt();
    cell->click();
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(picked, expected);
    EXPECT_EQ(p.value(), expected);
    EXPECT_FALSE(p.paletteWindow()->isVisible());
}

TEST(FontPicker, ListsEveryInstalledFontSortedWithoutTyping) {
    widgets::FontPicker p;
    const QStringList installed = QFontDatabase::families();
    ASSERT_GT(p.count(), 0);
    for (int i = 1; i < p.count(); ++i)
        EXPECT_LE(QString::compare(p.itemText(i - 1), p.itemText(i), Qt::CaseInsensitive), 0) << i;
    EXPECT_FALSE(p.isEditable());
    EXPECT_EQ(p.maxVisibleItems(), 14);
    EXPECT_EQ(p.currentIndex(), -1);
    EXPECT_EQ(p.fontName(), QString());
    // Symbol fonts too: nothing is filtered by writing system.
    for (const QString& family : installed)
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol)) {
            // Qt may report a family as "Name [Maker]". The section before " [" is "Name", the
            // form the picker lists.
            EXPECT_NE(p.findText(family.section(QStringLiteral(" ["), 0, 0)), -1) << family.toStdString();
        }
}

TEST(FontPicker, ShowsEachFamilyOnceByTheNameThatSelectsIt) {
    widgets::FontPicker p;
    QStringList seen;
    for (int i = 0; i < p.count(); ++i) {
        const QString name = p.itemText(i);
        // Case is ignored because setFontName ignores it too: two entries differing only in case
        // could not be told apart by name.
        EXPECT_FALSE(seen.contains(name, Qt::CaseInsensitive)) << name.toStdString();
        seen << name;
        EXPECT_FALSE(name.endsWith(u']') && name.contains(QStringLiteral(" ["))) << name.toStdString();
    }
    // Every installed family is there, those that several foundries make included.
    for (const QString& family : QFontDatabase::families()) {
        const QString plain = family.section(QStringLiteral(" ["), 0, 0);
        EXPECT_NE(p.findText(plain, Qt::MatchFixedString), -1) << family.toStdString();
    }
    // What is picked is what is saved: the plain name.
    const QStringList twice = QFontDatabase::families().filter(QStringLiteral(" ["));
    // The checks above have already run at this point, and a failure among them still counts
    // despite the skip.
    if (twice.isEmpty()) GTEST_SKIP() << "no family here comes from two foundries";
    const QString plain = twice.front().section(QStringLiteral(" ["), 0, 0);
    EXPECT_EQ(QFontInfo(QFont(plain)).family().section(QStringLiteral(" ["), 0, 0), plain);  // it selects it
    p.setFontName(twice.front());
    EXPECT_EQ(p.fontName(), twice.front());  // the foundry's form selects no listed entry: kept as stored
    EXPECT_EQ(p.currentIndex(), 0);
    p.setFontName(plain);
    EXPECT_EQ(p.fontName(), plain);
    // The search is by prefix because a kept entry's text can be longer than its name, as with the
    // marker for a font that is not installed.
    EXPECT_EQ(p.findText(twice.front(), Qt::MatchStartsWith), -1);  // the kept entry went
}

TEST(FontPicker, ANameSelectsTheEntryEqualToItIgnoringCaseOrNone) {
    widgets::FontPicker p;
    ASSERT_GT(p.count(), 0);
    const int listed = p.count();
    const QString some = p.itemText(p.count() / 2);
    p.setFontName(some.toUpper());
    // The name comes back in the list's spelling, not in the upper case passed in, and the
    // unchanged count shows that no kept entry was added.
    EXPECT_EQ(p.fontName(), some);
    EXPECT_EQ(p.count(), listed);
    p.setFontName(QString());
    EXPECT_EQ(p.currentIndex(), -1);
    EXPECT_EQ(p.fontName(), QString());
}

TEST(FontPicker, AFontThatIsNotInstalledIsKeptAndMarked) {
    widgets::FontPicker p;
    const int listed = p.count();
    // "Z" guards against prefix matching: it must not select an installed font that merely begins
    // with Z. It also comes last, so it is the kept name the checks after the loop expect.
    for (const QString& name : {QStringLiteral("微软雅黑 测试体"), QStringLiteral("No Such Face"), QStringLiteral("Z")}) {
        ASSERT_FALSE(QFontDatabase::hasFamily(name));
        p.setFontName(name);
        EXPECT_EQ(p.currentIndex(), 0);
        EXPECT_EQ(p.currentText(), name + QStringLiteral("（未安装）"));
        EXPECT_EQ(p.fontName(), name);  // saved unchanged
        // The count stays at listed + 1 on the second and third pass, so a new kept entry replaces
        // the former one.
        EXPECT_EQ(p.count(), listed + 1) << "one kept entry at a time";
    }
    // A pick of another font is what is saved then; the kept one stays to be picked again.
    p.setCurrentIndex(1);
    EXPECT_EQ(p.fontName(), p.itemText(1));
    p.setCurrentIndex(0);
    EXPECT_EQ(p.fontName(), QStringLiteral("Z"));
    // A listed name takes the kept entry away.
    p.setFontName(p.itemText(5));
    EXPECT_EQ(p.count(), listed);
    EXPECT_EQ(p.findText(QStringLiteral("（未安装）"), Qt::MatchContains), -1);
}

TEST(CheckBox, AChangeByTheProgramFiresItsClick) {
    widgets::CheckBox box;
    int clicks = 0;
    QObject::connect(&box, &widgets::CheckBox::Click, [&] { ++clicks; });
    // A new box is unchecked, so this is a real change and fires Click without a mouse. Handlers
    // connected before the program sets the state will therefore run.
    box.setChecked(true);
    EXPECT_EQ(clicks, 1);
    box.setChecked(true);  // no change, no click
    EXPECT_EQ(clicks, 1);
    box.click();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(box.isChecked());
}

TEST(ButtonEdit, TheLookupButtonRaisesItsSignalWhileEnabled) {
    widgets::ButtonEdit field;
    int presses = 0;
    QObject::connect(&field, &widgets::ButtonEdit::buttonClicked, [&] { ++presses; });
    field.lookupAction()->trigger();
    EXPECT_EQ(presses, 1);
    // trigger() acts on the action directly, past the mouse, so disabling the field has to silence
    // the lookup action as well.
    field.setEnabled(false);
    field.lookupAction()->trigger();
    EXPECT_EQ(presses, 1);
    field.setEnabled(true);
    field.setText("typed");
    EXPECT_EQ(field.text(), "typed");
}

TEST(Button, IsHighlightedWhileThePointerIsOverIt) {
    widgets::Button b;
    b.resize(75, 25);
    b.show();
    const QImage plain = b.grab().toImage();
    // The event is sent straight to the button, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&b, &enter);
    EXPECT_TRUE(b.hot());
    EXPECT_NE(b.grab().toImage(), plain);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&b, &leave);
    EXPECT_FALSE(b.hot());
    // In a QDialog an auto-default button can be pressed by Enter typed in another field.
    EXPECT_FALSE(b.autoDefault());
}

}  // namespace
