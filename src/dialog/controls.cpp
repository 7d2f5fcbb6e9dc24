// The settings dialog's controls: every place, size, caption and tab stop of the design.
#include "dialog/controls.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "widgets/button.h"
#include "widgets/buttonedit.h"
#include "widgets/checkbox.h"
#include "widgets/colorpicker.h"
#include "widgets/combobox.h"
#include "widgets/fontpicker.h"
#include "widgets/labelededit.h"
#include "widgets/oneline.h"
#include "widgets/spinner.h"

namespace dialog {
namespace {

// A member and its name, which is the control's object name.
#define NAMED(member) &Controls::member, #member

using GroupOf = QGroupBox* Controls::*;

// NAMED expands to two initialisers, the pointer to member and its name, so these two fields must
// stay first and in this order in each struct filled that way. CreateControls stores the new
// widget through the pointer.
struct GroupDesign { QGroupBox* Controls::*box; const char* name; const char* caption; int left, top, width, height; };
// In tab order.
const GroupDesign kGroups[] = {
    {NAMED(titleGroup), "主标题设置", 320, 10, 705, 129},
    {NAMED(teamsGroup), "参赛队设置", 320, 153, 705, 187},
    {NAMED(scoresGroup), "分值设置", 323, 347, 698, 111},
    {NAMED(layoutGroup), "界面设置", 8, 10, 305, 333},
    {NAMED(soundsGroup), "音效设置", 11, 347, 304, 110},
};

// Each label is named after the control it stands before, which it is the buddy of.
struct LabelDesign { const char* control; GroupOf group; const char* caption; int left, top, width; };
// The control is given as text and looked up by object name, so a misspelling compiles and leaves
// the label without a buddy. A width of 0 means that the caption is measured, trailing blanks
// included. Places are relative to the group box.
const LabelDesign kLabels[] = {
    {"titleText", &Controls::titleGroup, "主标题名称：          ", 16, 32, 0},
    {"titleColour", &Controls::titleGroup, "主标题颜色：         ", 18, 64, 0},
    {"titleSize", &Controls::titleGroup, "主标题大小：              ", 247, 60, 0},
    {"titleFont", &Controls::titleGroup, "主标题字体：     ", 477, 60, 0},
    {"titleTop", &Controls::titleGroup, "主标题距上边缘的距离：            ", 17, 97, 0},
    {"titleLeft", &Controls::titleGroup, "主标题距左边缘的距离：              ", 294, 97, 0},
    {"teamCount", &Controls::teamsGroup, "参赛队数量：              ", 22, 32, 0},
    {"nameColour", &Controls::teamsGroup, "队名颜色： ", 22, 154, 0},
    {"nameSize", &Controls::teamsGroup, "队名大小：    ", 239, 154, 0},
    {"nameFont", &Controls::teamsGroup, "队名字体：           ", 456, 154, 0},
    {"initialScore", &Controls::scoresGroup, "初始分值：      ", 25, 30, 78},
    {"scoreStep", &Controls::scoresGroup, "加减分值：    ", 248, 30, 72},
    {"scoreColour", &Controls::scoresGroup, "分值文字颜色：     ", 25, 71, 0},
    {"scoreSize", &Controls::scoresGroup, "分值文字大小：   ", 241, 70, 0},
    {"scoreFont", &Controls::scoresGroup, "分值文字字体：          ", 465, 71, 0},
    {"backgroundPicture", &Controls::layoutGroup, "软件背景图    ", 17, 28, 89},
    {"tilePicture", &Controls::layoutGroup, "参赛队底图       ", 17, 60, 81},
    {"tileHeight", &Controls::layoutGroup, "参赛队底图的高                ", 16, 97, 0},
    {"tileWidth", &Controls::layoutGroup, "参赛队底图的宽              ", 16, 139, 0},
    {"columnGap", &Controls::layoutGroup, "左右队的间隔距离              ", 16, 182, 0},
    {"rowGap", &Controls::layoutGroup, "上下队的间隔距离                        ", 16, 225, 0},
    {"firstTileTop", &Controls::layoutGroup, "第01队距上边缘的距离                 ", 16, 267, 0},
    {"firstTileLeft", &Controls::layoutGroup, "第01队距左边缘的距离               ", 16, 310, 0},
    {"addSound", &Controls::soundsGroup, "加分音效：    ", 18, 30, 72},
    {"subtractSound", &Controls::soundsGroup, "减分音效：    ", 18, 63, 72},
};

// The value is what the spinner shows before any settings are loaded; rowGap alone starts at
// something other than 0. Height and range are the same for all spinners and are set in
// CreateControls.
struct SpinnerDesign { widgets::Spinner* Controls::*spinner; const char* name; GroupOf group; int left, top, width, increment, value; };
const SpinnerDesign kSpinners[] = {
    {NAMED(titleSize), &Controls::titleGroup, 328, 56, 121, 2, 0},
    {NAMED(titleTop), &Controls::titleGroup, 166, 92, 121, 5, 0},
    {NAMED(titleLeft), &Controls::titleGroup, 442, 92, 119, 5, 0},
    {NAMED(nameSize), &Controls::teamsGroup, 308, 150, 121, 2, 0},
    {NAMED(scoreSize), &Controls::scoresGroup, 328, 66, 121, 2, 0},
    {NAMED(tileHeight), &Controls::layoutGroup, 169, 89, 121, 5, 0},
    {NAMED(tileWidth), &Controls::layoutGroup, 169, 132, 121, 5, 0},
    {NAMED(columnGap), &Controls::layoutGroup, 169, 175, 121, 5, 0},
    {NAMED(rowGap), &Controls::layoutGroup, 169, 218, 121, 5, 20},
    {NAMED(firstTileTop), &Controls::layoutGroup, 169, 261, 121, 5, 0},
    {NAMED(firstTileLeft), &Controls::layoutGroup, 169, 304, 121, 5, 0},
};

// The group's pointer is read only when the picker is made, so these tables can be constant
// although no box exists yet.
struct ColourDesign { widgets::ColorPicker* Controls::*picker; const char* name; GroupOf group; int left, top, width; };
const ColourDesign kColours[] = {
    {NAMED(titleColour), &Controls::titleGroup, 105, 56, 121},
    {NAMED(nameColour), &Controls::teamsGroup, 96, 150, 121},
    {NAMED(scoreColour), &Controls::scoresGroup, 110, 67, 121},
};

// Shaped like ColourDesign, but a pointer to a FontPicker member is a type of its own, so the two
// cannot share a table.
struct FontDesign { widgets::FontPicker* Controls::*picker; const char* name; GroupOf group; int left, top, width; };
const FontDesign kFonts[] = {
    {NAMED(titleFont), &Controls::titleGroup, 561, 56, 121},
    {NAMED(nameFont), &Controls::teamsGroup, 560, 148, 121},
    {NAMED(scoreFont), &Controls::scoresGroup, 550, 66, 121},
};

// The picture and sound paths. Their labels stand in kLabels and are joined to them through the
// name.
struct FileFieldDesign { widgets::ButtonEdit* Controls::*field; const char* name; GroupOf group; int left, top, width; };
const FileFieldDesign kFileFields[] = {
    {NAMED(backgroundPicture), &Controls::layoutGroup, 97, 24, 192},
    {NAMED(tilePicture), &Controls::layoutGroup, 96, 56, 193},
    {NAMED(addSound), &Controls::soundsGroup, 88, 24, 193},
    {NAMED(subtractSound), &Controls::soundsGroup, 88, 59, 193},
};

// Picks the list of numbers that itemsOf builds for a combo box.
enum class Items { Counts, Scores, Steps };
struct ComboDesign { widgets::ComboBox* Controls::*combo; const char* name; GroupOf group; int left, top, width; Items items; };
const ComboDesign kCombos[] = {
    {NAMED(teamCount), &Controls::teamsGroup, 153, 27, 121, Items::Counts},
    {NAMED(initialScore), &Controls::scoresGroup, 110, 26, 121, Items::Scores},
    {NAMED(scoreStep), &Controls::scoresGroup, 327, 26, 121, Items::Steps},
};

// The caption belongs to the check box itself and no label has it as buddy, so FieldName returns
// an empty string for these controls.
struct CheckDesign { widgets::CheckBox* Controls::*box; const char* name; GroupOf group; const char* caption; int left, top, width; };
const CheckDesign kChecks[] = {
    {NAMED(titleCentred), &Controls::titleGroup, "主标题左右居中        ", 567, 95, 125},
    {NAMED(soundOn), &Controls::soundsGroup, "开启音效   ", 184, 85, 97},
    // Beside 适应屏幕, between the rows of the tile's height and width.
    {NAMED(autoLayout), &Controls::layoutGroup, "启动时自动适应屏幕", 97, 113, 190},
};

// The place is that of the edit field; its caption label belongs to the LabeledEdit and is not
// among Controls::labels.
struct NameFieldDesign { const char* caption; int left, top; };
// The empty first element lets the slot number serve as the index. Slots 1 to 5 form the upper row
// and 6 to 10 the lower one.
const NameFieldDesign kNameFields[11] = {
    {},
    {"第01队名称      ", 22, 72},  {"第02队名称      ", 156, 72}, {"第03队名称      ", 291, 72},
    {"第04队名称      ", 425, 72}, {"第05队名称      ", 560, 72}, {"第06队名称      ", 22, 116},
    {"第07队名称      ", 156, 116}, {"第08队名称      ", 291, 116}, {"第09队名称      ", 425, 116},
    {"第10队名称      ", 560, 116},
};

// Counts gives 2 to 10. Steps gives 1 to 10, then tens to 100, then hundreds to 1000, 28 entries
// in all; Scores adds the thousands to 10000, which makes 37.
QStringList itemsOf(Items items) {
    QStringList list;
    if (items == Items::Counts) {
        for (int n = 2; n <= 10; ++n) list << QString::number(n);
        return list;
    }
    // Each range starts one step above the end of the one before, so 10, 100 and 1000 appear once.
    for (int n = 1; n <= 10; ++n) list << QString::number(n);
    for (int n = 20; n <= 100; n += 10) list << QString::number(n);
    for (int n = 200; n <= 1000; n += 100) list << QString::number(n);
    if (items == Items::Scores)
        for (int n = 2000; n <= 10000; n += 1000) list << QString::number(n);
    return list;
}

#undef NAMED

// Captions hold Chinese text and must be decoded as UTF-8; object names are plain ASCII and go
// through fromLatin1.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The parent owns the button. The place is relative to that parent: the dialog for the save
// button, a group box for 适应屏幕.
widgets::Button* makeButton(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* button = new widgets::Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text(caption));
    button->setGeometry(place);
    button->setFrameColour(7617536);
    button->setFaceColour(15791348);
    return button;
}

// Needs every control to exist, as it calls editor() on the spinners. A spinner enters the chain
// through its editor, the same part that its label gets as buddy.
void setUpTabOrder(const Controls& c) {
    // The focus chain: the save button, then each group box's controls in their tab order.
    const auto& names = c.teamNames;
    // The order differs from the order of creation. The lower row of team names runs backwards:
    // after slot 5 at the right end comes slot 10 directly beneath it, then back left to slot 6.
    const std::vector<QWidget*> chain = {
        c.saveButton,
        // 主标题设置
        c.titleFont, c.titleText, c.titleSize->editor(), c.titleColour, c.titleTop->editor(),
        c.titleLeft->editor(), c.titleCentred,
        // 参赛队设置
        c.teamCount, names[1], names[2], names[3], names[4], names[5],
        names[10], names[9], names[8], names[7], names[6],
        c.nameColour, c.nameSize->editor(), c.nameFont,
        // 分值设置
        c.scoreSize->editor(), c.scoreColour, c.scoreStep, c.initialScore, c.scoreFont,
        // 界面设置
        c.columnGap->editor(), c.firstTileLeft->editor(), c.tileWidth->editor(), c.rowGap->editor(),
        c.firstTileTop->editor(), c.tileHeight->editor(), c.backgroundPicture, c.tilePicture,
        c.fitToScreenButton, c.autoLayout,
        // 音效设置
        c.soundOn, c.addSound, c.subtractSound,
    };
    // Pairs are linked from front to back, because setTabOrder moves the second widget behind the
    // first; linking a later pair before an earlier one would break the chain.
    for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace

// The steps depend on each other: boxes first as parents, then labels and controls, then buddies,
// stacking and focus order, which need all of them. Qt's parent links own the widgets, so the
// returned struct only borrows them and is good for as long as the dialog lives.
Controls CreateControls(QDialog& dialog) {
    Controls c;
    // The save button comes first in the focus chain: the first Tab reaches it.
    c.saveButton = makeButton(&dialog, "saveButton", "保存设置", {507, 473, 75, 25});

    // The loops below take their parents from these members; a box still null would turn its
    // controls into separate windows.
    for (const GroupDesign& g : kGroups) {
        auto* box = new QGroupBox(text(g.caption), &dialog);
        box->setObjectName(QString::fromLatin1(g.name));
        box->setGeometry(g.left, g.top, g.width, g.height);
        // Member access binds tighter than .*, so this reads as c.*(g.box): the design gives the
        // member and c the object.
        c.*g.box = box;
    }
    // In free space of 界面设置, between the rows of the tile's height and width.
    c.fitToScreenButton = makeButton(c.layoutGroup, "fitToScreenButton", "适应屏幕", {16, 114, 75, 21});
    for (const LabelDesign& l : kLabels) {
        auto* label = new QLabel(text(l.caption), c.*l.group);
        // The suffix keeps the label's name apart from its control's, so the later search by name
        // finds the control.
        label->setObjectName(QString::fromLatin1(l.control) + QStringLiteral("Label"));
        const int width = l.width ? l.width : label->fontMetrics().horizontalAdvance(label->text());
        // At least 13 pixels high, more when the font needs it: a font height of 10 gives 13, one
        // of 16 gives 16.
        label->setGeometry(l.left, l.top, width, std::max(13, label->fontMetrics().height()));
        // A label's trailing blanks can reach over a neighbouring control; mouse events pass
        // through the label to what lies there.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Labels are added in the order of kLabels, which the buddy loop relies on when it uses
        // one index for both.
        c.labels.push_back(label);
    }
    for (const SpinnerDesign& s : kSpinners) {
        auto* spinner = new widgets::Spinner(c.*s.group);
        spinner->setObjectName(QString::fromLatin1(s.name));
        spinner->setGeometry(s.left, s.top, s.width, 21);
        // FitToScreen in the dialog reads tileWidth's limits back from the widget, so another
        // range here also changes the limits it passes on to core::FitToScreen.
        spinner->setRange(0, 1000);
        spinner->setIncrement(s.increment);
        spinner->setValue(s.value);
        c.*s.spinner = spinner;
    }
    for (const ColourDesign& d : kColours) {
        auto* picker = new widgets::ColorPicker(c.*d.group);
        picker->setObjectName(QString::fromLatin1(d.name));
        picker->setGeometry(d.left, d.top, d.width, 21);
        c.*d.picker = picker;
    }
    for (const FontDesign& f : kFonts) {
        auto* picker = new widgets::FontPicker(c.*f.group);
        picker->setObjectName(QString::fromLatin1(f.name));
        // One pixel higher than the other input fields, which are 21.
        picker->setGeometry(f.left, f.top, f.width, 22);
        c.*f.picker = picker;
    }
    for (const FileFieldDesign& f : kFileFields) {
        auto* field = new widgets::ButtonEdit(c.*f.group);
        field->setObjectName(QString::fromLatin1(f.name));
        field->setGeometry(f.left, f.top, f.width, 21);
        c.*f.field = field;
    }
    // The one plain QLineEdit of the design, made without a table. Its label finds it through the
    // object name, so that name must match the entry in kLabels.
    c.titleText = new QLineEdit(c.titleGroup);
    c.titleText->setObjectName(QStringLiteral("titleText"));
    c.titleText->setGeometry(104, 24, 576, 21);
    widgets::KeepOnOneLine(c.titleText);
    for (const ComboDesign& d : kCombos) {
        auto* combo = new widgets::ComboBox(c.*d.group);
        combo->setObjectName(QString::fromLatin1(d.name));
        combo->addItems(itemsOf(d.items));
        // A QComboBox makes the first item current when items are added to an empty list, so the
        // text is cleared after addItems and not before.
        combo->setText(QString());
        combo->setGeometry(d.left, d.top, d.width, 21);
        c.*d.combo = combo;
    }
    for (const CheckDesign& d : kChecks) {
        auto* box = new widgets::CheckBox(c.*d.group);
        box->setObjectName(QString::fromLatin1(d.name));
        box->setText(text(d.caption));
        box->setGeometry(d.left, d.top, d.width, 17);
        c.*d.box = box;
    }
    for (int n = 1; n <= 10; ++n) {
        auto* field = new widgets::LabeledEdit(c.teamsGroup);
        field->setObjectName(QStringLiteral("teamName%1").arg(n));
        field->EditLabel()->setObjectName(QStringLiteral("teamName%1Label").arg(n));
        field->setCaption(text(kNameFields[n].caption));
        field->setGeometry(kNameFields[n].left, kNameFields[n].top, 121, 21);
        field->placeLabel();
        // Name fields start disabled and nothing in this function enables them. They still take
        // their place in the focus chain, where Tab passes over disabled widgets.
        field->setEnabled(false);
        c.teamNames[size_t(n)] = field;
    }
    // Runs after all the controls are made, since the labels come earlier than the controls they
    // name. findChild searches the whole tree, which is needed because the controls are children
    // of the group boxes.
    for (size_t i = 0; i < c.labels.size(); ++i) {
        QWidget* control = dialog.findChild<QWidget*>(QString::fromLatin1(kLabels[i].control));
        auto* spinner = qobject_cast<widgets::Spinner*>(control);
        // The spinner's editor is the buddy, not the spinner; FieldName has to allow for that when
        // it looks the label up.
        c.labels[i]->setBuddy(spinner ? spinner->editor() : control);
    }
    // Labels are drawn under the controls, as their trailing blanks reach beneath them.
    for (QLabel* label : c.labels) label->lower();
    // The name fields' labels are not in c.labels and need their own pass.
    for (int n = 1; n <= 10; ++n) c.teamNames[size_t(n)]->EditLabel()->lower();
    setUpTabOrder(c);
    return c;
}

// Works back from the buddies set in CreateControls. A control without a label, such as a button,
// gives an empty string.
QString FieldName(const Controls& controls, const QWidget* control) {
    QString caption;
    // Callers may pass the spinner itself; its label is then found through the editor.
    const auto* spinner = qobject_cast<const widgets::Spinner*>(control);
    for (const QLabel* label : controls.labels)
        if (label->buddy() == control || (spinner && label->buddy() == spinner->editor())) caption = label->text();
    for (int n = 1; n <= 10; ++n)
        if (controls.teamNames[size_t(n)] == control) caption = controls.teamNames[size_t(n)]->EditLabel()->text();
    // The blanks must go before the colon is looked for, as they follow it: "主标题大小：   " becomes
    // "主标题大小：" and then "主标题大小". A caption without a colon, such as 软件背景图, only loses its blanks.
    caption = caption.trimmed();
    if (caption.endsWith(u'：')) caption.chop(1);
    return caption;
}

}  // namespace dialog
