// The window and its controls: every place, size, caption and tab stop of the design.
#include "dialog/form2.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QScrollArea>

#include "core/ansi.h"
#include "widgets/button.h"
#include "widgets/buttonedit.h"
#include "widgets/checkbox.h"
#include "widgets/colorpicker.h"
#include "widgets/combobox.h"
#include "widgets/fontpicker.h"
#include "widgets/labelededit.h"
#include "widgets/oneline.h"
#include "widgets/messagebox.h"
#include "widgets/modal.h"
#include "widgets/spinner.h"

namespace {

using GroupOf = QGroupBox* TForm2::*;

// `box` names the TForm2 member that createControls fills with the new box; left and top count
// from the dialog's corner.
struct GroupDesign { QGroupBox* TForm2::*box; const char* caption; int left, top, width, height; };
// In tab order.
const GroupDesign kGroups[] = {
    {&TForm2::GroupBox1, "主标题设置", 320, 10, 705, 129},
    {&TForm2::GroupBox2, "参赛队设置", 320, 153, 705, 187},
    {&TForm2::GroupBox3, "分值设置", 323, 347, 698, 111},
    {&TForm2::GroupBox4, "界面设置", 8, 10, 305, 333},
    {&TForm2::GroupBox5, "音效设置", 11, 347, 304, 110},
};

// left and top count from the group box's corner. A width of 0 makes createControls measure the
// caption, trailing blanks included; any other width is used as it stands.
struct LabelDesign { QLabel* TForm2::*label; GroupOf group; const char* caption; int left, top, width; };
const LabelDesign kLabels[] = {
    {&TForm2::Label16, &TForm2::GroupBox1, "主标题名称：          ", 16, 32, 0},
    {&TForm2::Label18, &TForm2::GroupBox1, "主标题颜色：         ", 18, 64, 0},
    {&TForm2::Label17, &TForm2::GroupBox1, "主标题大小：              ", 247, 60, 0},
    {&TForm2::Label19, &TForm2::GroupBox1, "主标题字体：     ", 477, 60, 0},
    {&TForm2::Label20, &TForm2::GroupBox1, "主标题距上边缘的距离：            ", 17, 97, 0},
    {&TForm2::Label21, &TForm2::GroupBox1, "主标题距左边缘的距离：              ", 294, 97, 0},
    {&TForm2::Label1, &TForm2::GroupBox2, "参赛队数量：              ", 22, 32, 0},
    {&TForm2::Label4, &TForm2::GroupBox2, "队名颜色： ", 22, 154, 0},
    {&TForm2::Label5, &TForm2::GroupBox2, "队名大小：    ", 239, 154, 0},
    {&TForm2::Label15, &TForm2::GroupBox2, "队名字体：           ", 456, 154, 0},
    {&TForm2::Label2, &TForm2::GroupBox3, "初始分值：      ", 25, 30, 78},
    {&TForm2::Label3, &TForm2::GroupBox3, "加减分值：    ", 248, 30, 72},
    {&TForm2::Label7, &TForm2::GroupBox3, "分值文字颜色：     ", 25, 71, 0},
    {&TForm2::Label6, &TForm2::GroupBox3, "分值文字大小：   ", 241, 70, 0},
    {&TForm2::Label14, &TForm2::GroupBox3, "分值文字字体：          ", 465, 71, 0},
    {&TForm2::Label22, &TForm2::GroupBox4, "软件背景图    ", 17, 28, 89},
    {&TForm2::Label23, &TForm2::GroupBox4, "参赛队底图       ", 17, 60, 81},
    {&TForm2::Label13, &TForm2::GroupBox4, "参赛队底图的高                ", 16, 97, 0},
    {&TForm2::Label12, &TForm2::GroupBox4, "参赛队底图的宽              ", 16, 139, 0},
    {&TForm2::Label10, &TForm2::GroupBox4, "左右队的间隔距离              ", 16, 182, 0},
    {&TForm2::Label11, &TForm2::GroupBox4, "上下队的间隔距离                        ", 16, 225, 0},
    {&TForm2::Label8, &TForm2::GroupBox4, "第01队距上边缘的距离                 ", 16, 267, 0},
    {&TForm2::Label9, &TForm2::GroupBox4, "第01队距左边缘的距离               ", 16, 310, 0},
    {&TForm2::Label24, &TForm2::GroupBox5, "加分音效：    ", 18, 30, 72},
    {&TForm2::Label25, &TForm2::GroupBox5, "减分音效：    ", 18, 63, 72},
};

// Height (21) and range (0 to 1000) are common to all spinners and stand in createControls;
// `value` is the number shown before FormCreate runs.
struct SpinnerDesign { widgets::Spinner* TForm2::*spinner; GroupOf group; int left, top, width, increment, value; };
const SpinnerDesign kSpinners[] = {
    {&TForm2::RzSpinner9, &TForm2::GroupBox1, 328, 56, 121, 2, 0},
    {&TForm2::RzSpinner10, &TForm2::GroupBox1, 166, 92, 121, 5, 0},
    {&TForm2::RzSpinner11, &TForm2::GroupBox1, 442, 92, 119, 5, 0},
    {&TForm2::RzSpinner1, &TForm2::GroupBox2, 308, 150, 121, 2, 0},
    {&TForm2::RzSpinner2, &TForm2::GroupBox3, 328, 66, 121, 2, 0},
    {&TForm2::RzSpinner8, &TForm2::GroupBox4, 169, 89, 121, 5, 0},
    {&TForm2::RzSpinner4, &TForm2::GroupBox4, 169, 132, 121, 5, 0},
    {&TForm2::RzSpinner6, &TForm2::GroupBox4, 169, 175, 121, 5, 0},
    {&TForm2::RzSpinner7, &TForm2::GroupBox4, 169, 218, 121, 5, 20},
    {&TForm2::RzSpinner5, &TForm2::GroupBox4, 169, 261, 121, 5, 0},
    {&TForm2::RzSpinner3, &TForm2::GroupBox4, 169, 304, 121, 5, 0},
};

struct ColourDesign { widgets::ColorPicker* TForm2::*picker; GroupOf group; int left, top, width; };
const ColourDesign kColours[] = {
    {&TForm2::RzColorEdit3, &TForm2::GroupBox1, 105, 56, 121},
    {&TForm2::RzColorEdit1, &TForm2::GroupBox2, 96, 150, 121},
    {&TForm2::RzColorEdit2, &TForm2::GroupBox3, 110, 67, 121},
};

struct FontDesign { widgets::FontPicker* TForm2::*picker; GroupOf group; int left, top, width; };
const FontDesign kFonts[] = {
    {&TForm2::RzFontComboBox1, &TForm2::GroupBox1, 561, 56, 121},
    {&TForm2::RzFontComboBox3, &TForm2::GroupBox2, 560, 148, 121},
    {&TForm2::RzFontComboBox2, &TForm2::GroupBox3, 550, 66, 121},
};

struct FileFieldDesign { widgets::ButtonEdit* TForm2::*field; GroupOf group; int left, top, width; };
const FileFieldDesign kFileFields[] = {
    {&TForm2::RzButtonEdit1, &TForm2::GroupBox4, 97, 24, 192},
    {&TForm2::RzButtonEdit2, &TForm2::GroupBox4, 96, 56, 193},
    {&TForm2::RzButtonEdit3, &TForm2::GroupBox5, 88, 24, 193},
    {&TForm2::RzButtonEdit4, &TForm2::GroupBox5, 88, 59, 193},
};

enum class Items { Counts, Scores, Steps };
struct ComboDesign { widgets::ComboBox* TForm2::*combo; GroupOf group; int left, top, width; Items items; };
const ComboDesign kCombos[] = {
    {&TForm2::ComboBox1, &TForm2::GroupBox2, 153, 27, 121, Items::Counts},
    {&TForm2::ComboBox2, &TForm2::GroupBox3, 110, 26, 121, Items::Scores},
    {&TForm2::ComboBox3, &TForm2::GroupBox3, 327, 26, 121, Items::Steps},
};

struct CheckDesign { widgets::CheckBox* TForm2::*box; GroupOf group; const char* caption; int left, top, width; };
const CheckDesign kChecks[] = {
    {&TForm2::CheckBox1, &TForm2::GroupBox1, "主标题左右居中        ", 567, 95, 125},
    {&TForm2::CheckBox2, &TForm2::GroupBox5, "开启音效   ", 184, 85, 97},
};

struct NameFieldDesign { const char* caption; int left, top; };
// Indexed by slot number like LabeledEdit, so entry 0 is an unread filler. Slots 1 to 5 form the
// upper row, 6 to 10 the lower.
const NameFieldDesign kNameFields[11] = {
    {},
    {"第01队名称      ", 22, 72},  {"第02队名称      ", 156, 72}, {"第03队名称      ", 291, 72},
    {"第04队名称      ", 425, 72}, {"第05队名称      ", 560, 72}, {"第06队名称      ", 22, 116},
    {"第07队名称      ", 156, 116}, {"第08队名称      ", 291, 116}, {"第09队名称      ", 425, 116},
    {"第10队名称      ", 560, 116},
};

// Counts gives 2 to 10 and returns early. Steps gives 1 to 10, 20 to 100 by tens and 200 to 1000
// by hundreds, 28 entries; Scores goes on to 10000 by thousands, 37 in all.
QStringList itemsOf(Items items) {
    QStringList list;
    if (items == Items::Counts) {
        for (int n = 2; n <= 10; ++n) list << QString::number(n);
        return list;
    }
    for (int n = 1; n <= 10; ++n) list << QString::number(n);
    for (int n = 20; n <= 100; n += 10) list << QString::number(n);
    for (int n = 200; n <= 1000; n += 100) list << QString::number(n);
    if (items == Items::Scores)
        for (int n = 2000; n <= 10000; n += 1000) list << QString::number(n);
    return list;
}

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QFont dialogFont() {
    // 8 pt at 96 dpi, in a face with Chinese glyphs so the labels stay readable and in place.
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Droid Sans Fallback")});
    // 8 × 96 / 72 is 10.67, rounded to 11. A size in points would follow the screen's dpi and
    // outgrow the fixed geometries in the tables.
    font.setPixelSize(11);
    return font;
}

}  // namespace

// The order matters: captions are measured with the font set here, the tab order and handlers need
// every control made, and FormCreate comes last so that signals raised by its changes already
// reach their handlers.
TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("设置"));
    // CustomizeWindowHint drops the default title-bar parts, so each wanted one is named; minimise
    // and maximise are left out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(dialogFont());
    // fitScreen repeats this size as `designed`; change both together, or its small-screen test
    // and scrolled page no longer fit the layout.
    setFixedSize(1045, 510);
    setSizeGripEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    OpenPictureDialog1.picturePreview = true;
    OpenDialog1.filter = QStringLiteral("wav音效|*.wav");
    createControls();
    setUpTabOrder();
    connectHandlers();
    FormCreate();
}

void TForm2::createControls() {
    // The save button comes first in the focus chain: the first Tab reaches it.
    RzButton1 = new widgets::Button(this);
    RzButton1->setText(QStringLiteral("保存设置"));
    RzButton1->setGeometry(507, 473, 75, 25);
    RzButton1->setFrameColour(7617536);
    RzButton1->setFaceColour(15791348);

    // The boxes come before the other tables' controls, which take them as parents; until this
    // loop has run, the box members point at nothing usable.
    for (const GroupDesign& g : kGroups) {
        auto* box = new QGroupBox(text(g.caption), this);
        box->setGeometry(g.left, g.top, g.width, g.height);
        this->*g.box = box;
    }
    // In free space of 界面设置, between the rows of the tile's height and width.
    RzButton2 = new widgets::Button(GroupBox4);
    RzButton2->setText(QStringLiteral("适应屏幕"));
    RzButton2->setGeometry(16, 114, 75, 21);
    RzButton2->setFrameColour(7617536);
    RzButton2->setFaceColour(15791348);
    for (const LabelDesign& l : kLabels) {
        auto* label = new QLabel(text(l.caption), this->*l.group);
        // The label has inherited the dialog's font by now, so its own metrics give the width that
        // will be drawn.
        const int width = l.width ? l.width : label->fontMetrics().horizontalAdvance(label->text());
        label->setGeometry(l.left, l.top, width, std::max(13, label->fontMetrics().height()));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        this->*l.label = label;
    }
    for (const SpinnerDesign& s : kSpinners) {
        auto* spinner = new widgets::Spinner(this->*s.group);
        spinner->setGeometry(s.left, s.top, s.width, 21);
        spinner->setRange(0, 1000);
        spinner->setIncrement(s.increment);
        spinner->setValue(s.value);
        this->*s.spinner = spinner;
    }
    for (const ColourDesign& c : kColours) {
        auto* picker = new widgets::ColorPicker(this->*c.group);
        picker->setGeometry(c.left, c.top, c.width, 21);
        this->*c.picker = picker;
    }
    for (const FontDesign& f : kFonts) {
        auto* picker = new widgets::FontPicker(this->*f.group);
        picker->setGeometry(f.left, f.top, f.width, 22);
        this->*f.picker = picker;
    }
    for (const FileFieldDesign& f : kFileFields) {
        auto* field = new widgets::ButtonEdit(this->*f.group);
        field->setGeometry(f.left, f.top, f.width, 21);
        this->*f.field = field;
    }
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setGeometry(104, 24, 576, 21);
    widgets::KeepOnOneLine(Edit1);
    for (const ComboDesign& c : kCombos) {
        auto* combo = new widgets::ComboBox(this->*c.group);
        combo->addItems(itemsOf(c.items));
        // Must follow addItems: a Qt combo box selects its first entry when an empty list is
        // filled, which would look like a value somebody had chosen.
        combo->setText(QString());
        combo->setGeometry(c.left, c.top, c.width, 21);
        this->*c.combo = combo;
    }
    for (const CheckDesign& c : kChecks) {
        auto* box = new widgets::CheckBox(this->*c.group);
        box->setText(text(c.caption));
        box->setGeometry(c.left, c.top, c.width, 17);
        this->*c.box = box;
    }
    for (int n = 1; n <= 10; ++n) {
        auto* field = new widgets::LabeledEdit(GroupBox2);
        field->setCaption(text(kNameFields[n].caption));
        field->setGeometry(kNameFields[n].left, kNameFields[n].top, 121, 21);
        field->placeLabel();
        field->setEnabled(false);
        LabeledEdit[n] = field;
    }
    // fieldName searches these pairs to name a control in a message, so a newly labelled control
    // needs an entry here. A spinner is entered by its inner editor, and fieldName allows for
    // that.
    const std::pair<QLabel*, QWidget*> buddies[] = {
        {Label16, Edit1}, {Label18, RzColorEdit3}, {Label17, RzSpinner9->editor()},
        {Label19, RzFontComboBox1}, {Label20, RzSpinner10->editor()}, {Label21, RzSpinner11->editor()},
        {Label1, ComboBox1}, {Label4, RzColorEdit1}, {Label5, RzSpinner1->editor()},
        {Label15, RzFontComboBox3}, {Label2, ComboBox2}, {Label3, ComboBox3}, {Label7, RzColorEdit2},
        {Label6, RzSpinner2->editor()}, {Label14, RzFontComboBox2}, {Label22, RzButtonEdit1},
        {Label23, RzButtonEdit2}, {Label13, RzSpinner8->editor()}, {Label12, RzSpinner4->editor()},
        {Label10, RzSpinner6->editor()}, {Label11, RzSpinner7->editor()}, {Label8, RzSpinner5->editor()},
        {Label9, RzSpinner3->editor()}, {Label24, RzButtonEdit3}, {Label25, RzButtonEdit4},
    };
    for (const auto& [label, control] : buddies) label->setBuddy(control);
    // Labels are drawn under the controls, as their trailing blanks reach beneath them.
    for (const LabelDesign& l : kLabels) (this->*l.label)->lower();
    for (int n = 1; n <= 10; ++n) LabeledEdit[n]->EditLabel()->lower();
}

// The order departs from the layout in places: name fields run 1 to 5 along the upper row, then 10
// back to 6 along the lower.
void TForm2::setUpTabOrder() {
    // The focus chain: the save button, then each group box's controls in their tab order.
    const std::vector<QWidget*> chain = {
        RzButton1,
        // 主标题设置
        RzFontComboBox1, Edit1, RzSpinner9->editor(), RzColorEdit3, RzSpinner10->editor(),
        RzSpinner11->editor(), CheckBox1,
        // 参赛队设置
        ComboBox1, LabeledEdit[1], LabeledEdit[2], LabeledEdit[3], LabeledEdit[4], LabeledEdit[5],
        LabeledEdit[10], LabeledEdit[9], LabeledEdit[8], LabeledEdit[7], LabeledEdit[6],
        RzColorEdit1, RzSpinner1->editor(), RzFontComboBox3,
        // 分值设置
        RzSpinner2->editor(), RzColorEdit2, ComboBox3, ComboBox2, RzFontComboBox2,
        // 界面设置
        RzSpinner6->editor(), RzSpinner3->editor(), RzSpinner4->editor(), RzSpinner7->editor(),
        RzSpinner5->editor(), RzSpinner8->editor(), RzButtonEdit1, RzButtonEdit2, RzButton2,
        // 音效设置
        CheckBox2, RzButtonEdit3, RzButtonEdit4,
    };
    // setTabOrder places its second widget right after its first, so the pairs are set from the
    // front: A-B, then B-C. Another order could move widgets that were already placed.
    for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TForm2::connectHandlers() {
    connect(ComboBox1, &widgets::ComboBox::userChanged, this, &TForm2::ComboBox1Change);
    // n is captured by value, so each connection keeps its own slot number after the loop has
    // ended.
    for (int n = 1; n <= 10; ++n)
        connect(LabeledEdit[n], &widgets::LabeledEdit::clicked, this, [this, n] { LabeledEditClick(n); });
    const widgets::ButtonEdit* fields[] = {RzButtonEdit1, RzButtonEdit2, RzButtonEdit3, RzButtonEdit4};
    for (int n = 1; n <= 4; ++n)
        connect(fields[n - 1], &widgets::ButtonEdit::buttonClicked, this,
                [this, n] { RzButtonEditButtonClick(n); });
    connect(CheckBox1, &widgets::CheckBox::Click, this, &TForm2::CheckBox1Click);
    connect(RzButton1, &QPushButton::clicked, this, &TForm2::RzButton1Click);
    connect(RzButton2, &QPushButton::clicked, this, &TForm2::RzButton2Click);
}

// A title centred left to right needs no distance from the left edge, so that spinner is disabled
// while the box is ticked.
void TForm2::CheckBox1Click() { RzSpinner11->setEnabled(!CheckBox1->isChecked()); }

// Both are stored before ExecOver because showing the dialog runs setVisible, which looks up
// owner_. They are QPointers, so a destroyed owner or screen reads as null later.
int TForm2::openOver(QWidget* owner, QScreen* boardScreen) {
    owner_ = owner;
    boardScreen_ = boardScreen;
    return widgets::ExecOver(this, owner);
}

// Tries the owner's screen, then the parent's, then the primary one. The result is still null when
// the system reports no screen at all, so callers test it before use.
QScreen* TForm2::dialogScreen() const {
    const QWidget* over = owner_ ? owner_.data() : parentWidget();
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// On a screen whose free area is smaller than the dialog (a laptop at 200 %), the controls
// sit in a scroll area that fits the screen, every one of them reachable. Where the screen
// holds the dialog it stays exactly as designed.
void TForm2::fitScreen() {
    const QScreen* screen = dialogScreen();
    if (!screen) return;
    const QSize designed(1045, 510);
    const QSize frame = frameGeometry().size() - size();
    // Before its first showing the frame is not known: room for a title bar and borders.
    const QSize room = screen->availableGeometry().size() -
                       (frame.isEmpty() ? QSize(16, 48) : frame.expandedTo(QSize(2, 2)));
    // With a free area of 960 x 500 and no frame known, room is 944 x 452, too small for 1045 x
    // 510. Once scroll_ exists this exit is closed: later showings only resize it, up to the full
    // design if there is room.
    if (!scroll_ && room.width() >= designed.width() && room.height() >= designed.height()) return;
    if (!scroll_) {
        // Made without a parent; setWidget below hands it to scroll_, which owns it from then on.
        // Its fixed size makes the scroll bars appear.
        auto* page = new QWidget;
        page->setFixedSize(designed);
        // Moved within the same window: the tab order stays as it is.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isWindow()) continue;
            // setParent puts a widget at (0, 0) of its new parent, so its place is read first and
            // set again afterwards.
            const QRect place = w->geometry();
            w->setParent(page);
            w->setGeometry(place);
        }
        // Made after the loop, since a scroll area already among the dialog's children would be
        // listed there and moved into its own page.
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        // A scroll area accepts focus by default and would become an extra Tab stop.
        scroll_->setFocusPolicy(Qt::NoFocus);
        scroll_->setWidget(page);
    }
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize size = designed.boundedTo(room);
    // A scroll bar for one direction takes space from the other. With room 1000 x 700 and a bar of
    // 17, the size starts as 1000 x 510 and grows to 1000 x 527, so no vertical bar is needed.
    // With room 1200 x 400 it becomes 1062 x 400.
    if (size.width() < designed.width()) size.rheight() = std::min(room.height(), size.height() + bar);
    if (size.height() < designed.height()) size.rwidth() = std::min(room.width(), size.width() + bar);
    setFixedSize(size.expandedTo(QSize(200, 150)));
    scroll_->setGeometry(rect());
}

// Centres the dialog with its frame on the whole screen, not just the free area. A 1061 x 558
// frame on a 1920 x 1080 screen at (0, 0) goes to (429, 261); area.x() and area.y() carry this
// over to other monitors.
void TForm2::centreOnScreen() {
    QScreen* screen = dialogScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size().expandedTo(size());
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

// The preparation runs only on the step from hidden to visible, so a repeated show call does not
// refill or move an open dialog. It all precedes the base call, which puts the window on screen.
void TForm2::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // The values from the one that could not be read on are the designed ones: say so
        // before the operator saves them.
        if (loadEnd_)
            for (const Binding& b : bindings())
                if (b.key == *loadEnd_)
                    widgets::ShowMessage(owner_ ? owner_.data() : parentWidget() ? parentWidget() : this,
                                         QStringLiteral("设置文件中“%1”的值无法读取，请检查后再保存。").arg(fieldName(b.control)));
        // Sizing comes before centring, which works from the size set here.
        fitScreen();
        centreOnScreen();
        FormShow();
        // At the first showing the dialog itself holds the focus, so no control does and
        // the first Tab moves on to the save button.
        if (!shownBefore_) setFocus(Qt::OtherFocusReason);
        shownBefore_ = true;
    }
    QDialog::setVisible(visible);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // An open drop-down or picker is a window of its own and still closes on Escape.
    if (event->matches(QKeySequence::Cancel)) {
        // QDialog would reject the dialog on this key. Accepting the event also keeps it from
        // passing on to a parent widget.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Finds the label whose buddy is the control, or a spinner's editor, then looks through the name
// fields. For RzSpinner9 the caption loses its trailing blanks and its full-width colon, giving
// 主标题大小. A control without such a label, like a check box, gives an empty string.
QString TForm2::fieldName(const QWidget* control) const {
    QString caption;
    for (const LabelDesign& l : kLabels) {
        QLabel* label = this->*l.label;
        const auto* spinner = qobject_cast<const widgets::Spinner*>(control);
        if (label->buddy() == control || (spinner && label->buddy() == spinner->editor())) caption = label->text();
    }
    for (int n = 1; n <= 10; ++n)
        if (LabeledEdit[n] == control) caption = LabeledEdit[n]->EditLabel()->text();
    caption = caption.trimmed();
    if (caption.endsWith(u'：')) caption.chop(1);
    return caption;
}

// setAnsiText leaves the bytes and the text they were shown as in two properties. While the field
// still shows that text, the stored bytes are returned unconverted; once it differs, the current
// text is converted and the stored bytes are ignored.
std::optional<std::string> TForm2::ansiText(const QLineEdit* field) {
    const QVariant bytes = field->property("ansiBytes");
    if (bytes.isValid() && field->property("ansiShown").toString() == field->text())
        return bytes.toByteArray().toStdString();
    return core::toAnsiExact(field->text());
}

// Both properties are set before setText, so a handler that runs on the text change and calls
// ansiText already finds the new bytes. Giving the size keeps any zero byte in the value.
void TForm2::setAnsiText(QLineEdit* field, const std::string& bytes) {
    const QString shown = core::fromAnsi(bytes);
    field->setProperty("ansiBytes", QByteArray(bytes.data(), qsizetype(bytes.size())));
    field->setProperty("ansiShown", shown);
    field->setText(shown);
}

// The combo box is tested first because it is not a QLineEdit itself but contains one. Qt returns
// null for a combo box that is not editable, so callers can get null there too.
QLineEdit* TForm2::textFieldOf(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}
