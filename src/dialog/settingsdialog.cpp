// The window and its controls: every place, size, caption and tab stop of the design.
#include "dialog/settingsdialog.h"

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

using GroupOf = QGroupBox* SettingsDialog::*;

struct GroupDesign { QGroupBox* SettingsDialog::*box; const char* name; const char* caption; int left, top, width, height; };
// In tab order.
const GroupDesign kGroups[] = {
    {&SettingsDialog::titleGroup, "titleGroup", "主标题设置", 320, 10, 705, 129},
    {&SettingsDialog::teamsGroup, "teamsGroup", "参赛队设置", 320, 153, 705, 187},
    {&SettingsDialog::scoresGroup, "scoresGroup", "分值设置", 323, 347, 698, 111},
    {&SettingsDialog::layoutGroup, "layoutGroup", "界面设置", 8, 10, 305, 333},
    {&SettingsDialog::soundsGroup, "soundsGroup", "音效设置", 11, 347, 304, 110},
};

struct LabelDesign { QLabel* SettingsDialog::*label; const char* name; GroupOf group; const char* caption; int left, top, width; };
const LabelDesign kLabels[] = {
    {&SettingsDialog::titleTextLabel, "titleTextLabel", &SettingsDialog::titleGroup, "主标题名称：          ", 16, 32, 0},
    {&SettingsDialog::titleColourLabel, "titleColourLabel", &SettingsDialog::titleGroup, "主标题颜色：         ", 18, 64, 0},
    {&SettingsDialog::titleSizeLabel, "titleSizeLabel", &SettingsDialog::titleGroup, "主标题大小：              ", 247, 60, 0},
    {&SettingsDialog::titleFontLabel, "titleFontLabel", &SettingsDialog::titleGroup, "主标题字体：     ", 477, 60, 0},
    {&SettingsDialog::titleTopLabel, "titleTopLabel", &SettingsDialog::titleGroup, "主标题距上边缘的距离：            ", 17, 97, 0},
    {&SettingsDialog::titleLeftLabel, "titleLeftLabel", &SettingsDialog::titleGroup, "主标题距左边缘的距离：              ", 294, 97, 0},
    {&SettingsDialog::teamCountLabel, "teamCountLabel", &SettingsDialog::teamsGroup, "参赛队数量：              ", 22, 32, 0},
    {&SettingsDialog::nameColourLabel, "nameColourLabel", &SettingsDialog::teamsGroup, "队名颜色： ", 22, 154, 0},
    {&SettingsDialog::nameSizeLabel, "nameSizeLabel", &SettingsDialog::teamsGroup, "队名大小：    ", 239, 154, 0},
    {&SettingsDialog::nameFontLabel, "nameFontLabel", &SettingsDialog::teamsGroup, "队名字体：           ", 456, 154, 0},
    {&SettingsDialog::initialScoreLabel, "initialScoreLabel", &SettingsDialog::scoresGroup, "初始分值：      ", 25, 30, 78},
    {&SettingsDialog::scoreStepLabel, "scoreStepLabel", &SettingsDialog::scoresGroup, "加减分值：    ", 248, 30, 72},
    {&SettingsDialog::scoreColourLabel, "scoreColourLabel", &SettingsDialog::scoresGroup, "分值文字颜色：     ", 25, 71, 0},
    {&SettingsDialog::scoreSizeLabel, "scoreSizeLabel", &SettingsDialog::scoresGroup, "分值文字大小：   ", 241, 70, 0},
    {&SettingsDialog::scoreFontLabel, "scoreFontLabel", &SettingsDialog::scoresGroup, "分值文字字体：          ", 465, 71, 0},
    {&SettingsDialog::backgroundPictureLabel, "backgroundPictureLabel", &SettingsDialog::layoutGroup, "软件背景图    ", 17, 28, 89},
    {&SettingsDialog::tilePictureLabel, "tilePictureLabel", &SettingsDialog::layoutGroup, "参赛队底图       ", 17, 60, 81},
    {&SettingsDialog::tileHeightLabel, "tileHeightLabel", &SettingsDialog::layoutGroup, "参赛队底图的高                ", 16, 97, 0},
    {&SettingsDialog::tileWidthLabel, "tileWidthLabel", &SettingsDialog::layoutGroup, "参赛队底图的宽              ", 16, 139, 0},
    {&SettingsDialog::columnGapLabel, "columnGapLabel", &SettingsDialog::layoutGroup, "左右队的间隔距离              ", 16, 182, 0},
    {&SettingsDialog::rowGapLabel, "rowGapLabel", &SettingsDialog::layoutGroup, "上下队的间隔距离                        ", 16, 225, 0},
    {&SettingsDialog::firstTileTopLabel, "firstTileTopLabel", &SettingsDialog::layoutGroup, "第01队距上边缘的距离                 ", 16, 267, 0},
    {&SettingsDialog::firstTileLeftLabel, "firstTileLeftLabel", &SettingsDialog::layoutGroup, "第01队距左边缘的距离               ", 16, 310, 0},
    {&SettingsDialog::addSoundLabel, "addSoundLabel", &SettingsDialog::soundsGroup, "加分音效：    ", 18, 30, 72},
    {&SettingsDialog::subtractSoundLabel, "subtractSoundLabel", &SettingsDialog::soundsGroup, "减分音效：    ", 18, 63, 72},
};

struct SpinnerDesign { widgets::Spinner* SettingsDialog::*spinner; const char* name; GroupOf group; int left, top, width, increment, value; };
const SpinnerDesign kSpinners[] = {
    {&SettingsDialog::titleSize, "titleSize", &SettingsDialog::titleGroup, 328, 56, 121, 2, 0},
    {&SettingsDialog::titleTop, "titleTop", &SettingsDialog::titleGroup, 166, 92, 121, 5, 0},
    {&SettingsDialog::titleLeft, "titleLeft", &SettingsDialog::titleGroup, 442, 92, 119, 5, 0},
    {&SettingsDialog::nameSize, "nameSize", &SettingsDialog::teamsGroup, 308, 150, 121, 2, 0},
    {&SettingsDialog::scoreSize, "scoreSize", &SettingsDialog::scoresGroup, 328, 66, 121, 2, 0},
    {&SettingsDialog::tileHeight, "tileHeight", &SettingsDialog::layoutGroup, 169, 89, 121, 5, 0},
    {&SettingsDialog::tileWidth, "tileWidth", &SettingsDialog::layoutGroup, 169, 132, 121, 5, 0},
    {&SettingsDialog::columnGap, "columnGap", &SettingsDialog::layoutGroup, 169, 175, 121, 5, 0},
    {&SettingsDialog::rowGap, "rowGap", &SettingsDialog::layoutGroup, 169, 218, 121, 5, 20},
    {&SettingsDialog::firstTileTop, "firstTileTop", &SettingsDialog::layoutGroup, 169, 261, 121, 5, 0},
    {&SettingsDialog::firstTileLeft, "firstTileLeft", &SettingsDialog::layoutGroup, 169, 304, 121, 5, 0},
};

struct ColourDesign { widgets::ColorPicker* SettingsDialog::*picker; const char* name; GroupOf group; int left, top, width; };
const ColourDesign kColours[] = {
    {&SettingsDialog::titleColour, "titleColour", &SettingsDialog::titleGroup, 105, 56, 121},
    {&SettingsDialog::nameColour, "nameColour", &SettingsDialog::teamsGroup, 96, 150, 121},
    {&SettingsDialog::scoreColour, "scoreColour", &SettingsDialog::scoresGroup, 110, 67, 121},
};

struct FontDesign { widgets::FontPicker* SettingsDialog::*picker; const char* name; GroupOf group; int left, top, width; };
const FontDesign kFonts[] = {
    {&SettingsDialog::titleFont, "titleFont", &SettingsDialog::titleGroup, 561, 56, 121},
    {&SettingsDialog::nameFont, "nameFont", &SettingsDialog::teamsGroup, 560, 148, 121},
    {&SettingsDialog::scoreFont, "scoreFont", &SettingsDialog::scoresGroup, 550, 66, 121},
};

struct FileFieldDesign { widgets::ButtonEdit* SettingsDialog::*field; const char* name; GroupOf group; int left, top, width; };
const FileFieldDesign kFileFields[] = {
    {&SettingsDialog::backgroundPicture, "backgroundPicture", &SettingsDialog::layoutGroup, 97, 24, 192},
    {&SettingsDialog::tilePicture, "tilePicture", &SettingsDialog::layoutGroup, 96, 56, 193},
    {&SettingsDialog::addSound, "addSound", &SettingsDialog::soundsGroup, 88, 24, 193},
    {&SettingsDialog::subtractSound, "subtractSound", &SettingsDialog::soundsGroup, 88, 59, 193},
};

enum class Items { Counts, Scores, Steps };
struct ComboDesign { widgets::ComboBox* SettingsDialog::*combo; const char* name; GroupOf group; int left, top, width; Items items; };
const ComboDesign kCombos[] = {
    {&SettingsDialog::teamCount, "teamCount", &SettingsDialog::teamsGroup, 153, 27, 121, Items::Counts},
    {&SettingsDialog::initialScore, "initialScore", &SettingsDialog::scoresGroup, 110, 26, 121, Items::Scores},
    {&SettingsDialog::scoreStep, "scoreStep", &SettingsDialog::scoresGroup, 327, 26, 121, Items::Steps},
};

struct CheckDesign { widgets::CheckBox* SettingsDialog::*box; const char* name; GroupOf group; const char* caption; int left, top, width; };
const CheckDesign kChecks[] = {
    {&SettingsDialog::titleCentred, "titleCentred", &SettingsDialog::titleGroup, "主标题左右居中        ", 567, 95, 125},
    {&SettingsDialog::soundOn, "soundOn", &SettingsDialog::soundsGroup, "开启音效   ", 184, 85, 97},
};

struct NameFieldDesign { const char* caption; int left, top; };
const NameFieldDesign kNameFields[11] = {
    {},
    {"第01队名称      ", 22, 72},  {"第02队名称      ", 156, 72}, {"第03队名称      ", 291, 72},
    {"第04队名称      ", 425, 72}, {"第05队名称      ", 560, 72}, {"第06队名称      ", 22, 116},
    {"第07队名称      ", 156, 116}, {"第08队名称      ", 291, 116}, {"第09队名称      ", 425, 116},
    {"第10队名称      ", 560, 116},
};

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
    font.setPixelSize(11);
    return font;
}

}  // namespace

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(QStringLiteral("设置"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(dialogFont());
    setFixedSize(1045, 510);
    setSizeGripEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    pictureDialog.picturePreview = true;
    soundDialog.filter = QStringLiteral("wav音效|*.wav");
    createControls();
    setUpTabOrder();
    connectHandlers();
    loadFiles();
}

void SettingsDialog::createControls() {
    // The save button comes first in the focus chain: the first Tab reaches it.
    saveButton = new widgets::Button(this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setText(QStringLiteral("保存设置"));
    saveButton->setGeometry(507, 473, 75, 25);
    saveButton->setFrameColour(7617536);
    saveButton->setFaceColour(15791348);

    for (const GroupDesign& g : kGroups) {
        auto* box = new QGroupBox(text(g.caption), this);
        box->setObjectName(QString::fromLatin1(g.name));
        box->setGeometry(g.left, g.top, g.width, g.height);
        this->*g.box = box;
    }
    // In free space of 界面设置, between the rows of the tile's height and width.
    fitToScreenButton = new widgets::Button(layoutGroup);
    fitToScreenButton->setObjectName(QStringLiteral("fitToScreenButton"));
    fitToScreenButton->setText(QStringLiteral("适应屏幕"));
    fitToScreenButton->setGeometry(16, 114, 75, 21);
    fitToScreenButton->setFrameColour(7617536);
    fitToScreenButton->setFaceColour(15791348);
    for (const LabelDesign& l : kLabels) {
        auto* label = new QLabel(text(l.caption), this->*l.group);
        label->setObjectName(QString::fromLatin1(l.name));
        const int width = l.width ? l.width : label->fontMetrics().horizontalAdvance(label->text());
        label->setGeometry(l.left, l.top, width, std::max(13, label->fontMetrics().height()));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        this->*l.label = label;
    }
    for (const SpinnerDesign& s : kSpinners) {
        auto* spinner = new widgets::Spinner(this->*s.group);
        spinner->setObjectName(QString::fromLatin1(s.name));
        spinner->setGeometry(s.left, s.top, s.width, 21);
        spinner->setRange(0, 1000);
        spinner->setIncrement(s.increment);
        spinner->setValue(s.value);
        this->*s.spinner = spinner;
    }
    for (const ColourDesign& c : kColours) {
        auto* picker = new widgets::ColorPicker(this->*c.group);
        picker->setObjectName(QString::fromLatin1(c.name));
        picker->setGeometry(c.left, c.top, c.width, 21);
        this->*c.picker = picker;
    }
    for (const FontDesign& f : kFonts) {
        auto* picker = new widgets::FontPicker(this->*f.group);
        picker->setObjectName(QString::fromLatin1(f.name));
        picker->setGeometry(f.left, f.top, f.width, 22);
        this->*f.picker = picker;
    }
    for (const FileFieldDesign& f : kFileFields) {
        auto* field = new widgets::ButtonEdit(this->*f.group);
        field->setObjectName(QString::fromLatin1(f.name));
        field->setGeometry(f.left, f.top, f.width, 21);
        this->*f.field = field;
    }
    titleText = new QLineEdit(titleGroup);
    titleText->setObjectName(QStringLiteral("titleText"));
    titleText->setGeometry(104, 24, 576, 21);
    widgets::KeepOnOneLine(titleText);
    for (const ComboDesign& c : kCombos) {
        auto* combo = new widgets::ComboBox(this->*c.group);
        combo->setObjectName(QString::fromLatin1(c.name));
        combo->addItems(itemsOf(c.items));
        combo->setText(QString());
        combo->setGeometry(c.left, c.top, c.width, 21);
        this->*c.combo = combo;
    }
    for (const CheckDesign& c : kChecks) {
        auto* box = new widgets::CheckBox(this->*c.group);
        box->setObjectName(QString::fromLatin1(c.name));
        box->setText(text(c.caption));
        box->setGeometry(c.left, c.top, c.width, 17);
        this->*c.box = box;
    }
    for (int n = 1; n <= 10; ++n) {
        auto* field = new widgets::LabeledEdit(teamsGroup);
        field->setObjectName(QStringLiteral("teamName%1").arg(n));
        field->EditLabel()->setObjectName(QStringLiteral("teamName%1Label").arg(n));
        field->setCaption(text(kNameFields[n].caption));
        field->setGeometry(kNameFields[n].left, kNameFields[n].top, 121, 21);
        field->placeLabel();
        field->setEnabled(false);
        teamNames[n] = field;
    }
    const std::pair<QLabel*, QWidget*> buddies[] = {
        {titleTextLabel, titleText}, {titleColourLabel, titleColour}, {titleSizeLabel, titleSize->editor()},
        {titleFontLabel, titleFont}, {titleTopLabel, titleTop->editor()}, {titleLeftLabel, titleLeft->editor()},
        {teamCountLabel, teamCount}, {nameColourLabel, nameColour}, {nameSizeLabel, nameSize->editor()},
        {nameFontLabel, nameFont}, {initialScoreLabel, initialScore}, {scoreStepLabel, scoreStep}, {scoreColourLabel, scoreColour},
        {scoreSizeLabel, scoreSize->editor()}, {scoreFontLabel, scoreFont}, {backgroundPictureLabel, backgroundPicture},
        {tilePictureLabel, tilePicture}, {tileHeightLabel, tileHeight->editor()}, {tileWidthLabel, tileWidth->editor()},
        {columnGapLabel, columnGap->editor()}, {rowGapLabel, rowGap->editor()}, {firstTileTopLabel, firstTileTop->editor()},
        {firstTileLeftLabel, firstTileLeft->editor()}, {addSoundLabel, addSound}, {subtractSoundLabel, subtractSound},
    };
    for (const auto& [label, control] : buddies) label->setBuddy(control);
    // Labels are drawn under the controls, as their trailing blanks reach beneath them.
    for (const LabelDesign& l : kLabels) (this->*l.label)->lower();
    for (int n = 1; n <= 10; ++n) teamNames[n]->EditLabel()->lower();
}

void SettingsDialog::setUpTabOrder() {
    // The focus chain: the save button, then each group box's controls in their tab order.
    const std::vector<QWidget*> chain = {
        saveButton,
        // 主标题设置
        titleFont, titleText, titleSize->editor(), titleColour, titleTop->editor(),
        titleLeft->editor(), titleCentred,
        // 参赛队设置
        teamCount, teamNames[1], teamNames[2], teamNames[3], teamNames[4], teamNames[5],
        teamNames[10], teamNames[9], teamNames[8], teamNames[7], teamNames[6],
        nameColour, nameSize->editor(), nameFont,
        // 分值设置
        scoreSize->editor(), scoreColour, scoreStep, initialScore, scoreFont,
        // 界面设置
        columnGap->editor(), firstTileLeft->editor(), tileWidth->editor(), rowGap->editor(),
        firstTileTop->editor(), tileHeight->editor(), backgroundPicture, tilePicture, fitToScreenButton,
        // 音效设置
        soundOn, addSound, subtractSound,
    };
    for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void SettingsDialog::connectHandlers() {
    connect(teamCount, &widgets::ComboBox::userChanged, this, &SettingsDialog::applyTeamCount);
    for (int n = 1; n <= 10; ++n)
        connect(teamNames[n], &widgets::LabeledEdit::clicked, this, [this, n] { emptyNameField(n); });
    const widgets::ButtonEdit* fields[] = {backgroundPicture, tilePicture, addSound, subtractSound};
    for (int n = 1; n <= 4; ++n)
        connect(fields[n - 1], &widgets::ButtonEdit::buttonClicked, this,
                [this, n] { pickFile(n); });
    connect(titleCentred, &widgets::CheckBox::Click, this, &SettingsDialog::followTitleCentring);
    connect(saveButton, &QPushButton::clicked, this, &SettingsDialog::save);
    connect(fitToScreenButton, &QPushButton::clicked, this, &SettingsDialog::fitToScreen);
}

void SettingsDialog::followTitleCentring() { titleLeft->setEnabled(!titleCentred->isChecked()); }

int SettingsDialog::openOver(QWidget* owner, QScreen* boardScreen) {
    owner_ = owner;
    boardScreen_ = boardScreen;
    return widgets::ExecOver(this, owner);
}

QScreen* SettingsDialog::dialogScreen() const {
    const QWidget* over = owner_ ? owner_.data() : parentWidget();
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// On a screen whose free area is smaller than the dialog (a laptop at 200 %), the controls
// sit in a scroll area that fits the screen, every one of them reachable. Where the screen
// holds the dialog it stays exactly as designed.
void SettingsDialog::scrollOnSmallScreen() {
    const QScreen* screen = dialogScreen();
    if (!screen) return;
    const QSize designed(1045, 510);
    const QSize frame = frameGeometry().size() - size();
    // Before its first showing the frame is not known: room for a title bar and borders.
    const QSize room = screen->availableGeometry().size() -
                       (frame.isEmpty() ? QSize(16, 48) : frame.expandedTo(QSize(2, 2)));
    if (!scroll_ && room.width() >= designed.width() && room.height() >= designed.height()) return;
    if (!scroll_) {
        auto* page = new QWidget;
        page->setFixedSize(designed);
        // Moved within the same window: the tab order stays as it is.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isWindow()) continue;
            const QRect place = w->geometry();
            w->setParent(page);
            w->setGeometry(place);
        }
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setFocusPolicy(Qt::NoFocus);
        scroll_->setWidget(page);
    }
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize size = designed.boundedTo(room);
    if (size.width() < designed.width()) size.rheight() = std::min(room.height(), size.height() + bar);
    if (size.height() < designed.height()) size.rwidth() = std::min(room.width(), size.width() + bar);
    setFixedSize(size.expandedTo(QSize(200, 150)));
    scroll_->setGeometry(rect());
}

void SettingsDialog::centreOnScreen() {
    QScreen* screen = dialogScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size().expandedTo(size());
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void SettingsDialog::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // The values from the one that could not be read on are the designed ones: say so
        // before the operator saves them.
        if (loadEnd_)
            for (const Binding& b : bindings())
                if (b.key == *loadEnd_)
                    widgets::ShowMessage(owner_ ? owner_.data() : parentWidget() ? parentWidget() : this,
                                         QStringLiteral("设置文件中“%1”的值无法读取，请检查后再保存。").arg(fieldName(b.control)));
        scrollOnSmallScreen();
        centreOnScreen();
        fillNameFields();
        // At the first showing the dialog itself holds the focus, so no control does and
        // the first Tab moves on to the save button.
        if (!shownBefore_) setFocus(Qt::OtherFocusReason);
        shownBefore_ = true;
    }
    QDialog::setVisible(visible);
}

void SettingsDialog::keyPressEvent(QKeyEvent* event) {
    // An open drop-down or picker is a window of its own and still closes on Escape.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString SettingsDialog::fieldName(const QWidget* control) const {
    QString caption;
    for (const LabelDesign& l : kLabels) {
        QLabel* label = this->*l.label;
        const auto* spinner = qobject_cast<const widgets::Spinner*>(control);
        if (label->buddy() == control || (spinner && label->buddy() == spinner->editor())) caption = label->text();
    }
    for (int n = 1; n <= 10; ++n)
        if (teamNames[n] == control) caption = teamNames[n]->EditLabel()->text();
    caption = caption.trimmed();
    if (caption.endsWith(u'：')) caption.chop(1);
    return caption;
}

std::optional<std::string> SettingsDialog::ansiText(const QLineEdit* field) {
    const QVariant bytes = field->property("ansiBytes");
    if (bytes.isValid() && field->property("ansiShown").toString() == field->text())
        return bytes.toByteArray().toStdString();
    return core::toAnsiExact(field->text());
}

void SettingsDialog::setAnsiText(QLineEdit* field, const std::string& bytes) {
    const QString shown = core::fromAnsi(bytes);
    field->setProperty("ansiBytes", QByteArray(bytes.data(), qsizetype(bytes.size())));
    field->setProperty("ansiShown", shown);
    field->setText(shown);
}

QLineEdit* SettingsDialog::textFieldOf(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}
