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

struct Place { const char* name; QWidget* widget; QWidget* parent; QRect geometry; };

std::vector<Place> designedPlaces(SettingsDialog& f) {
    return {
        {"layoutGroup", f.layoutGroup, &f, {8, 10, 305, 333}},
        {"soundsGroup", f.soundsGroup, &f, {11, 347, 304, 110}},
        {"titleGroup", f.titleGroup, &f, {320, 10, 705, 129}},
        {"teamsGroup", f.teamsGroup, &f, {320, 153, 705, 187}},
        {"scoresGroup", f.scoresGroup, &f, {323, 347, 698, 111}},
        {"saveButton", f.saveButton, &f, {507, 473, 75, 25}},
        {"titleText", f.titleText, f.titleGroup, {104, 24, 576, 21}},
        {"titleColour", f.titleColour, f.titleGroup, {105, 56, 121, 21}},
        {"titleSize", f.titleSize, f.titleGroup, {328, 56, 121, 21}},
        {"titleFont", f.titleFont, f.titleGroup, {561, 56, 121, 22}},
        {"titleTop", f.titleTop, f.titleGroup, {166, 92, 121, 21}},
        {"titleLeft", f.titleLeft, f.titleGroup, {442, 92, 119, 21}},
        {"titleCentred", f.titleCentred, f.titleGroup, {567, 95, 125, 17}},
        {"teamCount", f.teamCount, f.teamsGroup, {153, 27, 121, 21}},
        {"nameColour", f.nameColour, f.teamsGroup, {96, 150, 121, 21}},
        {"nameSize", f.nameSize, f.teamsGroup, {308, 150, 121, 21}},
        {"nameFont", f.nameFont, f.teamsGroup, {560, 148, 121, 22}},
        {"LabeledEdit1", f.teamNames[1], f.teamsGroup, {22, 72, 121, 21}},
        {"LabeledEdit5", f.teamNames[5], f.teamsGroup, {560, 72, 121, 21}},
        {"LabeledEdit6", f.teamNames[6], f.teamsGroup, {22, 116, 121, 21}},
        {"LabeledEdit8", f.teamNames[8], f.teamsGroup, {291, 116, 121, 21}},
        {"LabeledEdit10", f.teamNames[10], f.teamsGroup, {560, 116, 121, 21}},
        {"initialScore", f.initialScore, f.scoresGroup, {110, 26, 121, 21}},
        {"scoreStep", f.scoreStep, f.scoresGroup, {327, 26, 121, 21}},
        {"scoreColour", f.scoreColour, f.scoresGroup, {110, 67, 121, 21}},
        {"scoreSize", f.scoreSize, f.scoresGroup, {328, 66, 121, 21}},
        {"scoreFont", f.scoreFont, f.scoresGroup, {550, 66, 121, 22}},
        {"backgroundPicture", f.backgroundPicture, f.layoutGroup, {97, 24, 192, 21}},
        {"tilePicture", f.tilePicture, f.layoutGroup, {96, 56, 193, 21}},
        {"tileHeight", f.tileHeight, f.layoutGroup, {169, 89, 121, 21}},
        {"tileWidth", f.tileWidth, f.layoutGroup, {169, 132, 121, 21}},
        {"columnGap", f.columnGap, f.layoutGroup, {169, 175, 121, 21}},
        {"rowGap", f.rowGap, f.layoutGroup, {169, 218, 121, 21}},
        {"firstTileTop", f.firstTileTop, f.layoutGroup, {169, 261, 121, 21}},
        {"firstTileLeft", f.firstTileLeft, f.layoutGroup, {169, 304, 121, 21}},
        {"addSound", f.addSound, f.soundsGroup, {88, 24, 193, 21}},
        {"subtractSound", f.subtractSound, f.soundsGroup, {88, 59, 193, 21}},
        {"soundOn", f.soundOn, f.soundsGroup, {184, 85, 97, 17}},
        {"titleTextLabel", f.titleTextLabel, f.titleGroup, {16, 32, -1, -1}},
        {"titleLeftLabel", f.titleLeftLabel, f.titleGroup, {294, 97, -1, -1}},
        {"initialScoreLabel", f.initialScoreLabel, f.scoresGroup, {25, 30, 78, -1}},
        {"scoreStepLabel", f.scoreStepLabel, f.scoresGroup, {248, 30, 72, -1}},
        {"backgroundPictureLabel", f.backgroundPictureLabel, f.layoutGroup, {17, 28, 89, -1}},
        {"rowGapLabel", f.rowGapLabel, f.layoutGroup, {16, 225, -1, -1}},
        {"subtractSoundLabel", f.subtractSoundLabel, f.soundsGroup, {18, 63, 72, -1}},
    };
}

void pressKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(to, &release);
}

class DialogLayout : public ::testing::Test {
protected:
    guitest::ProgramFolderFixture folder;
    SettingsDialog form;
};

TEST_F(DialogLayout, WindowIsAFixedOnTopDialogCentredOnTheScreen) {
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("设置"));
    EXPECT_EQ(form.size(), QSize(1045, 510));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.windowType(), Qt::Dialog);

    form.show();
    const QRect screen = form.screen()->geometry();
    EXPECT_NEAR(form.frameGeometry().center().x(), screen.center().x(), 3);
    EXPECT_NEAR(form.frameGeometry().center().y(), screen.center().y(), 3);
    form.hide();
    form.move(0, 0);
    form.show();
    EXPECT_NEAR(form.frameGeometry().center().x(), screen.center().x(), 3);
}

TEST_F(DialogLayout, EveryControlHasItsDesignedPlaceAndParent) {
    for (const Place& p : designedPlaces(form)) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.widget->parentWidget(), p.parent);
        EXPECT_EQ(p.widget->x(), p.geometry.x());
        EXPECT_EQ(p.widget->y(), p.geometry.y());
        if (p.geometry.width() > 0) {
            EXPECT_EQ(p.widget->width(), p.geometry.width());
        }
        if (p.geometry.height() > 0) {
            EXPECT_EQ(p.widget->height(), p.geometry.height());
        }
    }
    EXPECT_EQ(form.titleGroup->title(), QStringLiteral("主标题设置"));
    EXPECT_EQ(form.layoutGroup->title(), QStringLiteral("界面设置"));
    EXPECT_EQ(form.saveButton->text(), QStringLiteral("保存设置"));
    EXPECT_EQ(form.saveButton->frameColour(), 7617536);
    EXPECT_EQ(form.saveButton->faceColour(), 15791348);
    EXPECT_EQ(form.titleCentred->text(), QStringLiteral("主标题左右居中        "));
    EXPECT_EQ(form.rowGapLabel->text(), QStringLiteral("上下队的间隔距离                        "));
    for (int n = 1; n <= 10; ++n) {
        QLabel* label = form.teamNames[n]->EditLabel();
        EXPECT_EQ(label->text(), QStringLiteral("第%1队名称      ").arg(n, 2, 10, QChar(u'0')));
        EXPECT_EQ(label->x(), form.teamNames[n]->x());
        EXPECT_EQ(label->geometry().bottom() + 1 + 3, form.teamNames[n]->y()) << n;
    }
}

TEST_F(DialogLayout, LabelsShowTheirWholeTextInACjkFontBeforeTheirControl) {
    const QList<QLabel*> labels = form.findChildren<QLabel*>();
    int checked = 0;
    for (QLabel* label : labels) {
        const QString visible = label->text().trimmed();
        if (visible.isEmpty()) continue;
        SCOPED_TRACE(visible.toStdString());
        const QFontMetrics metrics(label->font());
        for (QChar c : visible) EXPECT_TRUE(metrics.inFont(c)) << "no glyph for " << QString(c).toStdString();
        EXPECT_GE(label->width(), metrics.horizontalAdvance(visible));
        EXPECT_GE(label->height(), metrics.height());
        // The text ends before the control it names, when that control stands to its right.
        QWidget* buddy = label->buddy();
        if (!buddy || qobject_cast<widgets::LabeledEdit*>(buddy)) continue;
        QWidget* control = buddy->parentWidget() && qobject_cast<widgets::Spinner*>(buddy->parentWidget())
                               ? buddy->parentWidget() : buddy;
        if (control->x() > label->x()) {
            EXPECT_LE(label->x() + metrics.horizontalAdvance(visible), control->x());
            ++checked;
        }
    }
    EXPECT_EQ(checked, 25);
}

TEST_F(DialogLayout, ComponentsAreSetUpAsDesigned) {
    EXPECT_EQ(form.teamCount->count(), 9);
    EXPECT_EQ(form.teamCount->itemText(0), "2");
    EXPECT_EQ(form.teamCount->itemText(8), "10");
    ASSERT_EQ(form.initialScore->count(), 37);
    ASSERT_EQ(form.scoreStep->count(), 28);
    const char* scores[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20", "30", "40",
                            "50", "60", "70", "80", "90", "100", "200", "300", "400", "500", "600",
                            "700", "800", "900", "1000", "2000", "3000", "4000", "5000", "6000",
                            "7000", "8000", "9000", "10000"};
    for (int i = 0; i < 37; ++i) EXPECT_EQ(form.initialScore->itemText(i), scores[i]);
    for (int i = 0; i < 28; ++i) EXPECT_EQ(form.scoreStep->itemText(i), scores[i]);
    for (widgets::ComboBox* c : {form.teamCount, form.initialScore, form.scoreStep}) {
        EXPECT_TRUE(c->isEditable());
        EXPECT_EQ(c->maxVisibleItems(), 8);
        EXPECT_NE(c->completer(), nullptr);
    }
    for (widgets::FontPicker* p : {form.titleFont, form.scoreFont, form.nameFont}) {
        EXPECT_FALSE(p->isEditable());
        EXPECT_EQ(p->maxVisibleItems(), 14);
    }
    const struct { widgets::Spinner* s; int increment; } increments[] = {
        {form.nameSize, 2}, {form.scoreSize, 2}, {form.titleSize, 2}, {form.firstTileLeft, 5},
        {form.tileWidth, 5}, {form.firstTileTop, 5}, {form.columnGap, 5}, {form.rowGap, 5},
        {form.tileHeight, 5}, {form.titleTop, 5}, {form.titleLeft, 5},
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
    ASSERT_TRUE(guitest::waitFor([&] { return form.isActiveWindow(); }));
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == nullptr || focus == &form) << (focus ? focus->metaObject()->className() : "");

    // The name fields are disabled at the first showing and are passed over, and so is the
    // title-left spinner, as the shipped settings centre the title.
    ASSERT_FALSE(form.titleLeft->isEnabled());
    const std::vector<QWidget*> expected = {
        form.saveButton, form.titleFont, form.titleText, form.titleSize->editor(),
        form.titleColour, form.titleTop->editor(), form.titleCentred,
        form.teamCount, form.nameColour, form.nameSize->editor(), form.nameFont,
        form.scoreSize->editor(), form.scoreColour, form.scoreStep, form.initialScore,
        form.scoreFont, form.columnGap->editor(), form.firstTileLeft->editor(),
        form.tileWidth->editor(), form.rowGap->editor(), form.firstTileTop->editor(),
        form.tileHeight->editor(), form.backgroundPicture, form.tilePicture, form.fitToScreenButton, form.soundOn,
        form.addSound, form.subtractSound, form.saveButton,
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        pressKey(target, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "Tab " << i + 1 << " reached " << (QApplication::focusWidget() && QApplication::focusWidget()->parentWidget() ? QApplication::focusWidget()->parentWidget()->metaObject()->className() : "") << " "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }

    // With the fields enabled, they are reached in their own order: 1 to 5, then 10 down to 6.
    form.teamCount->setFocus();
    for (int n = 1; n <= 10; ++n) form.teamNames[n]->setEnabled(true);
    for (int n : {1, 2, 3, 4, 5, 10, 9, 8, 7, 6}) {
        pressKey(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.teamNames[n]) << n;
    }
}

// What a widget shows within its parent: a label's text without its trailing blanks, which show
// nothing; every other widget's whole box.
QRect shownBox(QWidget* w) {
    auto* label = qobject_cast<QLabel*>(w);
    if (!label) return w->geometry();
    QString text = label->text();
    while (text.endsWith(u' ') || text.endsWith(QChar(0x3000))) text.chop(1);
    const QRect contents = label->contentsRect().translated(label->pos());
    const QRect ink = label->fontMetrics().boundingRect(contents, int(label->alignment()), text);
    return ink.intersected(label->geometry());
}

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
    std::vector<QWidget*> containers{&form};
    for (QGroupBox* group : form.findChildren<QGroupBox*>()) containers.push_back(group);
    int seen = 0;
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shot.devicePixelRatio();
    for (QWidget* container : containers) {
        std::vector<QWidget*> shown;
        for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) shown.push_back(child);
        const QRect inside = container == &form ? dialog : container->contentsRect();
        for (size_t i = 0; i < shown.size(); ++i) {
            QWidget* w = shown[i];
            ++seen;
            SCOPED_TRACE(nameOf(w).toStdString() + " in " + nameOf(container).toStdString());
            EXPECT_TRUE(inside.contains(w->geometry())) << w->x() << "," << w->y() << " " << w->width() << "x" << w->height();
            const QRect onDialog(w->mapTo(&form, QPoint(0, 0)), w->size());
            EXPECT_TRUE(dialog.contains(onDialog));
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shownBox(w).intersects(shownBox(shown[j]))) << "over " << nameOf(shown[j]).toStdString();
            const QImage part = shot.copy(QRect(onDialog.topLeft() * ratio, onDialog.size() * ratio));
            bool drawn = false;
            for (int y = 0; y < part.height() && !drawn; ++y)
                for (int x = 0; x < part.width() && !drawn; ++x) drawn = part.pixel(x, y) != part.pixel(0, 0);
            EXPECT_TRUE(drawn);
        }
    }
    EXPECT_GE(seen, 60);
    // A picture of the dialog for people to look at; set DIALOG_SCREENSHOT to keep it.
    if (const QByteArray path = qgetenv("DIALOG_SCREENSHOT"); !path.isEmpty()) shot.save(QString::fromLocal8Bit(path));
}

}  // namespace
