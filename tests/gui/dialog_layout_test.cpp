// The settings dialog's window, controls, labels and tab order as designed.
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <gtest/gtest.h>

#include "dialog/form2.h"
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

std::vector<Place> designedPlaces(TForm2& f) {
    return {
        {"GroupBox4", f.GroupBox4, &f, {8, 10, 305, 333}},
        {"GroupBox5", f.GroupBox5, &f, {11, 347, 304, 110}},
        {"GroupBox1", f.GroupBox1, &f, {320, 10, 705, 129}},
        {"GroupBox2", f.GroupBox2, &f, {320, 153, 705, 187}},
        {"GroupBox3", f.GroupBox3, &f, {323, 347, 698, 111}},
        {"RzButton1", f.RzButton1, &f, {507, 473, 75, 25}},
        {"Edit1", f.Edit1, f.GroupBox1, {104, 24, 576, 21}},
        {"RzColorEdit3", f.RzColorEdit3, f.GroupBox1, {105, 56, 121, 21}},
        {"RzSpinner9", f.RzSpinner9, f.GroupBox1, {328, 56, 121, 21}},
        {"RzFontComboBox1", f.RzFontComboBox1, f.GroupBox1, {561, 56, 121, 22}},
        {"RzSpinner10", f.RzSpinner10, f.GroupBox1, {166, 92, 121, 21}},
        {"RzSpinner11", f.RzSpinner11, f.GroupBox1, {442, 92, 119, 21}},
        {"CheckBox1", f.CheckBox1, f.GroupBox1, {567, 95, 125, 17}},
        {"ComboBox1", f.ComboBox1, f.GroupBox2, {153, 27, 121, 21}},
        {"RzColorEdit1", f.RzColorEdit1, f.GroupBox2, {96, 150, 121, 21}},
        {"RzSpinner1", f.RzSpinner1, f.GroupBox2, {308, 150, 121, 21}},
        {"RzFontComboBox3", f.RzFontComboBox3, f.GroupBox2, {560, 148, 121, 22}},
        {"LabeledEdit1", f.LabeledEdit[1], f.GroupBox2, {22, 72, 121, 21}},
        {"LabeledEdit5", f.LabeledEdit[5], f.GroupBox2, {560, 72, 121, 21}},
        {"LabeledEdit6", f.LabeledEdit[6], f.GroupBox2, {22, 116, 121, 21}},
        {"LabeledEdit8", f.LabeledEdit[8], f.GroupBox2, {291, 116, 121, 21}},
        {"LabeledEdit10", f.LabeledEdit[10], f.GroupBox2, {560, 116, 121, 21}},
        {"ComboBox2", f.ComboBox2, f.GroupBox3, {110, 26, 121, 21}},
        {"ComboBox3", f.ComboBox3, f.GroupBox3, {327, 26, 121, 21}},
        {"RzColorEdit2", f.RzColorEdit2, f.GroupBox3, {110, 67, 121, 21}},
        {"RzSpinner2", f.RzSpinner2, f.GroupBox3, {328, 66, 121, 21}},
        {"RzFontComboBox2", f.RzFontComboBox2, f.GroupBox3, {550, 66, 121, 22}},
        {"RzButtonEdit1", f.RzButtonEdit1, f.GroupBox4, {97, 24, 192, 21}},
        {"RzButtonEdit2", f.RzButtonEdit2, f.GroupBox4, {96, 56, 193, 21}},
        {"RzSpinner8", f.RzSpinner8, f.GroupBox4, {169, 89, 121, 21}},
        {"RzSpinner4", f.RzSpinner4, f.GroupBox4, {169, 132, 121, 21}},
        {"RzSpinner6", f.RzSpinner6, f.GroupBox4, {169, 175, 121, 21}},
        {"RzSpinner7", f.RzSpinner7, f.GroupBox4, {169, 218, 121, 21}},
        {"RzSpinner5", f.RzSpinner5, f.GroupBox4, {169, 261, 121, 21}},
        {"RzSpinner3", f.RzSpinner3, f.GroupBox4, {169, 304, 121, 21}},
        {"RzButtonEdit3", f.RzButtonEdit3, f.GroupBox5, {88, 24, 193, 21}},
        {"RzButtonEdit4", f.RzButtonEdit4, f.GroupBox5, {88, 59, 193, 21}},
        {"CheckBox2", f.CheckBox2, f.GroupBox5, {184, 85, 97, 17}},
        {"Label16", f.Label16, f.GroupBox1, {16, 32, -1, -1}},
        {"Label21", f.Label21, f.GroupBox1, {294, 97, -1, -1}},
        {"Label2", f.Label2, f.GroupBox3, {25, 30, 78, -1}},
        {"Label3", f.Label3, f.GroupBox3, {248, 30, 72, -1}},
        {"Label22", f.Label22, f.GroupBox4, {17, 28, 89, -1}},
        {"Label11", f.Label11, f.GroupBox4, {16, 225, -1, -1}},
        {"Label25", f.Label25, f.GroupBox5, {18, 63, 72, -1}},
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
    TForm2 form;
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
    EXPECT_EQ(form.GroupBox1->title(), QStringLiteral("主标题设置"));
    EXPECT_EQ(form.GroupBox4->title(), QStringLiteral("界面设置"));
    EXPECT_EQ(form.RzButton1->text(), QStringLiteral("保存设置"));
    EXPECT_EQ(form.RzButton1->frameColour(), 7617536);
    EXPECT_EQ(form.RzButton1->faceColour(), 15791348);
    EXPECT_EQ(form.CheckBox1->text(), QStringLiteral("主标题左右居中        "));
    EXPECT_EQ(form.Label11->text(), QStringLiteral("上下队的间隔距离                        "));
    for (int n = 1; n <= 10; ++n) {
        QLabel* label = form.LabeledEdit[n]->EditLabel();
        EXPECT_EQ(label->text(), QStringLiteral("第%1队名称      ").arg(n, 2, 10, QChar(u'0')));
        EXPECT_EQ(label->x(), form.LabeledEdit[n]->x());
        EXPECT_EQ(label->geometry().bottom() + 1 + 3, form.LabeledEdit[n]->y()) << n;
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
    EXPECT_EQ(form.ComboBox1->count(), 9);
    EXPECT_EQ(form.ComboBox1->itemText(0), "2");
    EXPECT_EQ(form.ComboBox1->itemText(8), "10");
    ASSERT_EQ(form.ComboBox2->count(), 37);
    ASSERT_EQ(form.ComboBox3->count(), 28);
    const char* scores[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20", "30", "40",
                            "50", "60", "70", "80", "90", "100", "200", "300", "400", "500", "600",
                            "700", "800", "900", "1000", "2000", "3000", "4000", "5000", "6000",
                            "7000", "8000", "9000", "10000"};
    for (int i = 0; i < 37; ++i) EXPECT_EQ(form.ComboBox2->itemText(i), scores[i]);
    for (int i = 0; i < 28; ++i) EXPECT_EQ(form.ComboBox3->itemText(i), scores[i]);
    for (widgets::ComboBox* c : {form.ComboBox1, form.ComboBox2, form.ComboBox3}) {
        EXPECT_TRUE(c->isEditable());
        EXPECT_EQ(c->maxVisibleItems(), 8);
        EXPECT_NE(c->completer(), nullptr);
    }
    for (widgets::FontPicker* p : {form.RzFontComboBox1, form.RzFontComboBox2, form.RzFontComboBox3}) {
        EXPECT_FALSE(p->isEditable());
        EXPECT_EQ(p->maxVisibleItems(), 14);
    }
    const struct { widgets::Spinner* s; int increment; } increments[] = {
        {form.RzSpinner1, 2}, {form.RzSpinner2, 2}, {form.RzSpinner9, 2}, {form.RzSpinner3, 5},
        {form.RzSpinner4, 5}, {form.RzSpinner5, 5}, {form.RzSpinner6, 5}, {form.RzSpinner7, 5},
        {form.RzSpinner8, 5}, {form.RzSpinner10, 5}, {form.RzSpinner11, 5},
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
    ASSERT_FALSE(form.RzSpinner11->isEnabled());
    const std::vector<QWidget*> expected = {
        form.RzButton1, form.RzFontComboBox1, form.Edit1, form.RzSpinner9->editor(),
        form.RzColorEdit3, form.RzSpinner10->editor(), form.CheckBox1,
        form.ComboBox1, form.RzColorEdit1, form.RzSpinner1->editor(), form.RzFontComboBox3,
        form.RzSpinner2->editor(), form.RzColorEdit2, form.ComboBox3, form.ComboBox2,
        form.RzFontComboBox2, form.RzSpinner6->editor(), form.RzSpinner3->editor(),
        form.RzSpinner4->editor(), form.RzSpinner7->editor(), form.RzSpinner5->editor(),
        form.RzSpinner8->editor(), form.RzButtonEdit1, form.RzButtonEdit2, form.RzButton2, form.CheckBox2,
        form.RzButtonEdit3, form.RzButtonEdit4, form.RzButton1,
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        pressKey(target, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "Tab " << i + 1 << " reached " << (QApplication::focusWidget() && QApplication::focusWidget()->parentWidget() ? QApplication::focusWidget()->parentWidget()->metaObject()->className() : "") << " "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }

    // With the fields enabled, they are reached in their own order: 1 to 5, then 10 down to 6.
    form.ComboBox1->setFocus();
    for (int n = 1; n <= 10; ++n) form.LabeledEdit[n]->setEnabled(true);
    for (int n : {1, 2, 3, 4, 5, 10, 9, 8, 7, 6}) {
        pressKey(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.LabeledEdit[n]) << n;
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
