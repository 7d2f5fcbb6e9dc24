// The settings dialog's window, controls, labels and tab order as designed.
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <gtest/gtest.h>

#include "dialog/settingsdialog.h"
#include "dialog_controls.h"
#include "support/gui_support.h"
#include "widgets/button.h"
#include "widgets/buttonedit.h"
#include "widgets/checkbox.h"
#include "widgets/colorpicker.h"
#include "widgets/combobox.h"
#include "widgets/fontpicker.h"
#include "widgets/labelededit.h"
#include "widgets/spinner.h"

namespace {

// Each widget and its parent by their object names; no parent: the dialog itself.
struct Place { const char* name; const char* parent; QRect geometry; };

// Each rectangle is x, y, width and height within the parent, and a size of -1 means the size is
// not checked. So titleTextLabel is held only to its position 16, 32, while initialScoreLabel must
// also be 78 wide but may have any height.
const Place kDesignedPlaces[] = {
    {"layoutGroup", nullptr, {8, 10, 305, 333}},
    {"soundsGroup", nullptr, {11, 347, 304, 110}},
    {"titleGroup", nullptr, {320, 10, 705, 129}},
    {"teamsGroup", nullptr, {320, 153, 705, 187}},
    {"scoresGroup", nullptr, {323, 347, 698, 111}},
    {"saveButton", nullptr, {507, 473, 75, 25}},
    {"titleText", "titleGroup", {104, 24, 576, 21}},
    {"titleColour", "titleGroup", {105, 56, 121, 21}},
    {"titleSize", "titleGroup", {328, 56, 121, 21}},
    {"titleFont", "titleGroup", {561, 56, 121, 22}},
    {"titleTop", "titleGroup", {166, 92, 121, 21}},
    {"titleLeft", "titleGroup", {442, 92, 119, 21}},
    {"titleCentred", "titleGroup", {567, 95, 125, 17}},
    {"teamCount", "teamsGroup", {153, 27, 121, 21}},
    {"nameColour", "teamsGroup", {96, 150, 121, 21}},
    {"nameSize", "teamsGroup", {308, 150, 121, 21}},
    {"nameFont", "teamsGroup", {560, 148, 121, 22}},
    {"teamName1", "teamsGroup", {22, 72, 121, 21}},
    {"teamName5", "teamsGroup", {560, 72, 121, 21}},
    {"teamName6", "teamsGroup", {22, 116, 121, 21}},
    {"teamName8", "teamsGroup", {291, 116, 121, 21}},
    {"teamName10", "teamsGroup", {560, 116, 121, 21}},
    {"initialScore", "scoresGroup", {110, 26, 121, 21}},
    {"scoreStep", "scoresGroup", {327, 26, 121, 21}},
    {"scoreColour", "scoresGroup", {110, 67, 121, 21}},
    {"scoreSize", "scoresGroup", {328, 66, 121, 21}},
    {"scoreFont", "scoresGroup", {550, 66, 121, 22}},
    {"backgroundPicture", "layoutGroup", {97, 24, 192, 21}},
    {"tilePicture", "layoutGroup", {96, 56, 193, 21}},
    {"tileHeight", "layoutGroup", {169, 89, 121, 21}},
    {"tileWidth", "layoutGroup", {169, 132, 121, 21}},
    {"columnGap", "layoutGroup", {169, 175, 121, 21}},
    {"rowGap", "layoutGroup", {169, 218, 121, 21}},
    {"firstTileTop", "layoutGroup", {169, 261, 121, 21}},
    {"firstTileLeft", "layoutGroup", {169, 304, 121, 21}},
    {"addSound", "soundsGroup", {88, 24, 193, 21}},
    {"subtractSound", "soundsGroup", {88, 59, 193, 21}},
    {"soundOn", "soundsGroup", {184, 85, 97, 17}},
    {"autoLayout", "layoutGroup", {97, 113, 190, 17}},
    {"titleTextLabel", "titleGroup", {16, 32, -1, -1}},
    {"titleLeftLabel", "titleGroup", {294, 97, -1, -1}},
    {"initialScoreLabel", "scoresGroup", {25, 30, 78, -1}},
    {"scoreStepLabel", "scoresGroup", {248, 30, 72, -1}},
    {"backgroundPictureLabel", "layoutGroup", {17, 28, 89, -1}},
    {"rowGapLabel", "layoutGroup", {16, 225, -1, -1}},
    {"subtractSoundLabel", "soundsGroup", {18, 63, 72, -1}},
};

// Both events are delivered at once to the given widget, without the window system, so a caller
// can check the outcome on its next line. The release goes to the same widget even when the press,
// as with Tab, has moved the focus away.
void pressKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(to, &release);
}

// The members depend on each other in the order they are declared: first the folder, then the
// dialog, then the controls looked up in it. Destruction runs the other way round. The dialog is
// built but not shown here, so a test that needs it on the screen calls show itself.
class DialogLayout : public ::testing::Test {
protected:
    // Has to stay above the dialog, so that the program folder is ready when the dialog is
    // constructed and is still there when it is destroyed.
    guitest::ProgramFolderFixture folder;
    SettingsDialog form;
    dialogtest::Controls controls{form};
};

TEST_F(DialogLayout, WindowIsAFixedOnTopDialogCentredOnTheScreen) {
    // Constructing the dialog must not show it; that is left to the caller.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("设置"));
    EXPECT_EQ(form.size(), QSize(1045, 510));
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.windowType(), Qt::Dialog);

    form.show();
    // This is the whole screen, not the part left free by panels. The tolerance of 3 pixels leaves
    // room for rounding the halves of odd sizes.
    const QRect screen = form.screen()->geometry();
    EXPECT_NEAR(form.frameGeometry().center().x(), screen.center().x(), 3);
    EXPECT_NEAR(form.frameGeometry().center().y(), screen.center().y(), 3);
    form.hide();
    // Moving the hidden dialog to the corner shows that it is centred at each showing and not just
    // at the first; without a new centring the second check would find it at the corner.
    form.move(0, 0);
    form.show();
    EXPECT_NEAR(form.frameGeometry().center().x(), screen.center().x(), 3);
}

TEST_F(DialogLayout, EveryControlHasItsDesignedPlaceAndParent) {
    for (const Place& p : kDesignedPlaces) {
        SCOPED_TRACE(p.name);
        const QWidget* widget = dialogtest::find<QWidget>(form, QString::fromLatin1(p.name));
        // An entry without a parent name has to sit directly on the dialog.
        const QWidget* parent = p.parent ? dialogtest::find<QWidget>(form, QString::fromLatin1(p.parent)) : &form;
        // The coordinates below are relative to the parent, so they mean the designed place only
        // if the parent is the right one.
        EXPECT_EQ(widget->parentWidget(), parent);
        EXPECT_EQ(widget->x(), p.geometry.x());
        EXPECT_EQ(widget->y(), p.geometry.y());
        if (p.geometry.width() > 0) {
            EXPECT_EQ(widget->width(), p.geometry.width());
        }
        if (p.geometry.height() > 0) {
            EXPECT_EQ(widget->height(), p.geometry.height());
        }
    }
    EXPECT_EQ(controls.titleGroup->title(), QStringLiteral("主标题设置"));
    EXPECT_EQ(controls.layoutGroup->title(), QStringLiteral("界面设置"));
    EXPECT_EQ(controls.saveButton->text(), QStringLiteral("保存设置"));
    EXPECT_EQ(controls.saveButton->frameColour(), 7617536);
    EXPECT_EQ(controls.saveButton->faceColour(), 15791348);
    // The comparison is exact, so the trailing blanks of a caption count as part of the design and
    // can't be trimmed without failing here.
    EXPECT_EQ(controls.titleCentred->text(), QStringLiteral("主标题左右居中        "));
    EXPECT_EQ(dialogtest::find<QLabel>(form, QStringLiteral("rowGapLabel"))->text(), QStringLiteral("上下队的间隔距离                        "));
    for (int n = 1; n <= 10; ++n) {
        QLabel* label = controls.teamNames[n]->EditLabel();
        // The number is padded to two digits with zeros: 1 gives 第01队名称 and 10 gives 第10队名称, each
        // followed by the blanks.
        EXPECT_EQ(label->text(), QStringLiteral("第%1队名称      ").arg(n, 2, 10, QChar(u'0')));
        EXPECT_EQ(label->x(), controls.teamNames[n]->x());
        // QRect::bottom() is the last row inside the label, so adding 1 gives the first row below
        // it and 3 more is the gap. A label at y 50 that is 19 high has its bottom at 68, and its
        // field must then stand at 72, as teamName1 does.
        EXPECT_EQ(label->geometry().bottom() + 1 + 3, controls.teamNames[n]->y()) << n;
    }
}

TEST_F(DialogLayout, LabelsShowTheirWholeTextInACjkFontBeforeTheirControl) {
    // The search goes through all levels, so labels inside the groups are found too.
    const QList<QLabel*> labels = form.findChildren<QLabel*>();
    int checked = 0;
    for (QLabel* label : labels) {
        // The blanks around a caption show nothing, so neither the glyph check nor the measuring
        // takes them in. A label with nothing but blanks is passed over.
        const QString visible = label->text().trimmed();
        if (visible.isEmpty()) continue;
        SCOPED_TRACE(visible.toStdString());
        const QFontMetrics metrics(label->font());
        for (QChar c : visible) EXPECT_TRUE(metrics.inFont(c)) << "no glyph for " << QString(c).toStdString();
        // The box must hold the visible text in the label's own font, or the text would be cut
        // off. A wider font or a longer caption therefore needs a wider label.
        EXPECT_GE(label->width(), metrics.horizontalAdvance(visible));
        EXPECT_GE(label->height(), metrics.height());
        // The text ends before the control it names, when that control stands to its right.
        QWidget* buddy = label->buddy();
        // The label of a LabeledEdit stands above its field, not before it, and its place is
        // checked with the designed places.
        if (!buddy || qobject_cast<widgets::LabeledEdit*>(buddy)) continue;
        // A spinner's label may have the inner editor as its buddy. The editor's x counts from the
        // spinner's edge and can't be compared with the label's, so the spinner itself is taken
        // instead.
        QWidget* control = buddy->parentWidget() && qobject_cast<widgets::Spinner*>(buddy->parentWidget())
                               ? buddy->parentWidget() : buddy;
        if (control->x() > label->x()) {
            // The end of the visible text is measured, not the end of the box, as a box may reach
            // under its control. backgroundPictureLabel starts at 17 and is 89 wide, so it ends at
            // 106 although the field begins at 97; its text must end by 97.
            EXPECT_LE(label->x() + metrics.horizontalAdvance(visible), control->x());
            ++checked;
        }
    }
    // Without this count the test would also pass if labels had lost their buddies and the loop
    // skipped them. Adding or removing a label that stands to the left of its control changes the
    // number.
    EXPECT_EQ(checked, 25);
}

TEST_F(DialogLayout, ComponentsAreSetUpAsDesigned) {
    // The entries run from 2 to 10, so a count n stands at index n - 2.
    EXPECT_EQ(controls.teamCount->count(), 9);
    EXPECT_EQ(controls.teamCount->itemText(0), "2");
    EXPECT_EQ(controls.teamCount->itemText(8), "10");
    // The counts are asserted and not just expected, because the loops below read items by fixed
    // index.
    ASSERT_EQ(controls.initialScore->count(), 37);
    ASSERT_EQ(controls.scoreStep->count(), 28);
    // One list serves both boxes: 1 to 10 in ones, to 100 in tens, to 1000 in hundreds and to
    // 10000 in thousands, which is 10 + 9 + 9 + 9 = 37 entries. The score step takes the first 28
    // and so ends at 1000.
    const char* scores[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20", "30", "40",
                            "50", "60", "70", "80", "90", "100", "200", "300", "400", "500", "600",
                            "700", "800", "900", "1000", "2000", "3000", "4000", "5000", "6000",
                            "7000", "8000", "9000", "10000"};
    for (int i = 0; i < 37; ++i) EXPECT_EQ(controls.initialScore->itemText(i), scores[i]);
    for (int i = 0; i < 28; ++i) EXPECT_EQ(controls.scoreStep->itemText(i), scores[i]);
    for (widgets::ComboBox* c : {controls.teamCount, controls.initialScore, controls.scoreStep}) {
        EXPECT_TRUE(c->isEditable());
        EXPECT_EQ(c->maxVisibleItems(), 8);
        // The completer is what fills in the rest of a typed entry, which the tests of the team
        // count rely on.
        EXPECT_NE(c->completer(), nullptr);
    }
    for (widgets::FontPicker* p : {controls.titleFont, controls.scoreFont, controls.nameFont}) {
        EXPECT_FALSE(p->isEditable());
        EXPECT_EQ(p->maxVisibleItems(), 14);
    }
    // Text sizes step by 2, while positions, gaps and tile sizes step by 5. The range from 0 to
    // 1000 is the same for each spinner listed.
    const struct { widgets::Spinner* s; int increment; } increments[] = {
        {controls.nameSize, 2}, {controls.scoreSize, 2}, {controls.titleSize, 2}, {controls.firstTileLeft, 5},
        {controls.tileWidth, 5}, {controls.firstTileTop, 5}, {controls.columnGap, 5}, {controls.rowGap, 5},
        {controls.tileHeight, 5}, {controls.titleTop, 5}, {controls.titleLeft, 5},
    };
    for (const auto& i : increments) {
        EXPECT_EQ(i.s->increment(), i.increment);
        EXPECT_EQ(i.s->minimum(), 0);
        EXPECT_EQ(i.s->maximum(), 1000);
    }
}

TEST_F(DialogLayout, NoControlHasTheFocusAtFirstShowingAndTabWalksTheTabOrder) {
    form.show();
    form.activateWindow();
    // The window system activates a window in its own time, and the application has no focus
    // widget to ask about until then.
    ASSERT_TRUE(guitest::waitFor([&] { return form.isActiveWindow(); }));
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == nullptr || focus == &form) << (focus ? focus->metaObject()->className() : "");

    // The name fields are disabled at the first showing and are passed over, and so is the
    // title-left spinner, as the shipped settings centre the title.
    ASSERT_FALSE(controls.titleLeft->isEnabled());
    // Focus in a spinner lands on its inner editor, so the editors are listed and not the
    // spinners. The save button stands first and last: after the 29 different stops the 30th Tab
    // must wrap round to it.
    const std::vector<QWidget*> expected = {
        controls.saveButton, controls.titleFont, controls.titleText, controls.titleSize->editor(),
        controls.titleColour, controls.titleTop->editor(), controls.titleCentred,
        controls.teamCount, controls.nameColour, controls.nameSize->editor(), controls.nameFont,
        controls.scoreSize->editor(), controls.scoreColour, controls.scoreStep, controls.initialScore,
        controls.scoreFont, controls.columnGap->editor(), controls.firstTileLeft->editor(),
        controls.tileWidth->editor(), controls.rowGap->editor(), controls.firstTileTop->editor(),
        controls.tileHeight->editor(), controls.backgroundPicture, controls.tilePicture, controls.fitToScreenButton, controls.autoLayout, controls.soundOn,
        controls.addSound, controls.subtractSound, controls.saveButton,
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        // Before the first Tab no control has the focus, so the key goes to the dialog, which
        // passes the focus on.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        pressKey(target, Qt::Key_Tab);
        // A wrong stop does not end the walk, so one run reports each Tab that missed. The message
        // counts from 1 and gives the class reached and its parent's class, as the editor inside a
        // spinner says little by itself.
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "Tab " << i + 1 << " reached " << (QApplication::focusWidget() && QApplication::focusWidget()->parentWidget() ? QApplication::focusWidget()->parentWidget()->metaObject()->className() : "") << " "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }

    // With the fields enabled, they are reached in their own order: 1 to 5, then 10 down to 6.
    controls.teamCount->setFocus();
    for (int n = 1; n <= 10; ++n) controls.teamNames[n]->setEnabled(true);
    for (int n : {1, 2, 3, 4, 5, 10, 9, 8, 7, 6}) {
        pressKey(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), controls.teamNames[n]) << n;
    }
}

// What a widget shows within its parent: a label's text without its trailing blanks, which show
// nothing; every other widget's whole box.
QRect shownBox(QWidget* w) {
    auto* label = qobject_cast<QLabel*>(w);
    if (!label) return w->geometry();
    QString text = label->text();
    while (text.endsWith(u' ') || text.endsWith(QChar(0x3000))) text.chop(1);
    // contentsRect counts from the label's own corner; moving it by the label's position gives
    // parent coordinates, the same as geometry() gives for the other widgets.
    const QRect contents = label->contentsRect().translated(label->pos());
    // The text is laid out with the label's alignment, so the box also lies in the right spot for
    // centred or right-aligned text.
    const QRect ink = label->fontMetrics().boundingRect(contents, int(label->alignment()), text);
    // Text that runs past the label is cut off at its edge when painted, so only the part inside
    // the label can cover a neighbour.
    return ink.intersected(label->geometry());
}

// Gives failure messages something to point at: the object name, else a label's text, else the
// class name.
QString nameOf(QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName();
    if (auto* label = qobject_cast<QLabel*>(w)) return QStringLiteral("label \"%1\"").arg(label->text());
    return QString::fromLatin1(w->metaObject()->className());
}

// As the operator sees it: every control and label wholly inside its group and the dialog,
// none over another, and each drawn (its pixels in a picture of the dialog are not all one).
TEST_F(DialogLayout, LooksTidy) {
    form.show();
    const QRect dialog = form.rect();
    // The dialog and each group are examined separately, through their direct children only.
    // Widgets are thus compared with their siblings, which share one coordinate system, and a
    // group is never reported as lying over its own contents.
    std::vector<QWidget*> containers{&form};
    for (QGroupBox* group : form.findChildren<QGroupBox*>()) containers.push_back(group);
    int seen = 0;
    // One picture serves all the widgets. The format without transparency makes pixels comparable
    // by colour alone.
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shot.devicePixelRatio();
    for (QWidget* container : containers) {
        std::vector<QWidget*> shown;
        for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) shown.push_back(child);
        // In a group the children must keep within its contents area, so one that reaches into the
        // margin around it fails even though it is still inside the group's box.
        const QRect inside = container == &form ? dialog : container->contentsRect();
        for (size_t i = 0; i < shown.size(); ++i) {
            QWidget* w = shown[i];
            ++seen;
            SCOPED_TRACE(nameOf(w).toStdString() + " in " + nameOf(container).toStdString());
            EXPECT_TRUE(inside.contains(w->geometry())) << w->x() << "," << w->y() << " " << w->width() << "x" << w->height();
            // Translates into dialog coordinates, since the picture shows the whole dialog:
            // titleText at 104, 24 in a group at 320, 10 lies at 424, 34.
            const QRect onDialog(w->mapTo(&form, QPoint(0, 0)), w->size());
            EXPECT_TRUE(dialog.contains(onDialog));
            // Starting after i compares each pair once and never a widget with itself.
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shownBox(w).intersects(shownBox(shown[j]))) << "over " << nameOf(shown[j]).toStdString();
            // The picture is in device pixels and the boxes are not. At a ratio of 2, a box at
            // 424, 34 of 576 by 21 is cut out at 848, 68 with 1152 by 42.
            const QImage part = shot.copy(QRect(onDialog.topLeft() * ratio, onDialog.size() * ratio));
            bool drawn = false;
            // Any pixel that differs from the top left one proves that something was drawn, and
            // the search stops there.
            for (int y = 0; y < part.height() && !drawn; ++y)
                for (int x = 0; x < part.width() && !drawn; ++x) drawn = part.pixel(x, y) != part.pixel(0, 0);
            EXPECT_TRUE(drawn);
        }
    }
    // Guards against passing with nothing examined, for instance if the children were not visible.
    EXPECT_GE(seen, 60);
    // A picture of the dialog for people to look at; set DIALOG_SCREENSHOT to keep it.
    if (const QByteArray path = qgetenv("DIALOG_SCREENSHOT"); !path.isEmpty()) shot.save(QString::fromLocal8Bit(path));
}

}  // namespace
