// The board's look: the designed places of its controls, and the settings file's start-up
// steps that give the background, the tiles, the labels and the title their pictures,
// fonts and places.
#include "board/boardwindow.h"
#include "board/scoring.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "core/ansi.h"
#include "core/failure.h"
#include "core/keys.h"
#include "core/placement.h"
#include "core/settings.h"
#include "core/settingsvalues.h"
#include "core/strtoint.h"
#include "media/picture.h"
#include "media/picturecopy.h"
#include "widgets/aalabel.h"
#include "widgets/cursors.h"
#include "widgets/errorbox.h"
#include "widgets/picturebox.h"

using widgets::AALabel;
using widgets::PictureBox;

namespace {

// The design is stored scrolled down by this much; the window starts unscrolled, so every
// control shows this much lower than its stored top until start-up places it afresh.
constexpr int kStoredScroll = 17;

constexpr int kLabelHeight = 46;
constexpr int kDesignedPoints = 30;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kScoreRed = 3937500;  // 0x3C14DC
constexpr int32_t kCream = 0xF0FBFF;

struct Place {
    int left, top, width;
};
// Stored places of the tiles and of the name and score labels of slots 1 to 10.
constexpr Place kTilePlaces[10] = {{64, 106, 192},  {282, 106, 192}, {500, 106, 192}, {718, 106, 192},
                                   {936, 106, 192}, {64, 391, 192},  {282, 391, 192}, {500, 391, 192},
                                   {726, 394, 192}, {937, 391, 192}};
constexpr int kTileHeight = 262;
constexpr Place kNamePlaces[10] = {{72, 119, 155},  {336, 119, 98},  {536, 111, 184}, {760, 144, 184},
                                   {976, 144, 184}, {128, 408, 184}, {344, 424, 184}, {544, 400, 184},
                                   {768, 400, 184}, {1104, 408, 184}};
constexpr Place kScorePlaces[10] = {{24, 224, 45},  {264, 232, 45}, {488, 288, 45}, {688, 240, 45},
                                    {904, 224, 45}, {32, 496, 45},  {272, 496, 45}, {480, 520, 45},
                                    {688, 488, 45}, {920, 464, 67}};
constexpr Place kTitlePlace = {448, 16, 256};

// Back to front: 0 is the background, 1..10 the tiles, 100 + n is label n.
constexpr int kStacking[] = {0,   10,  110, 3,   2,   1,   102, 103, 4,   5,   6,   7,   8,   9,   101,
                             104, 105, 106, 107, 108, 109, 111, 112, 113, 114, 115, 116, 117, 118, 119,
                             120, 121};

const std::string& designedFace() {
    static const std::string face = core::toAnsi(QStringLiteral("方正大黑_GBK"));
    return face;
}

QSize screenPixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    return screen->size() * screen->devicePixelRatio();
}

std::shared_ptr<const widgets::Picture> designedBackground() {
    return std::make_shared<widgets::Picture>(
        [] { return media::LoadBuiltinPicture(QStringLiteral(":/designed_background.jpg"), screenPixels()); });
}

}  // namespace

namespace {

// A phone photo comes from its screen-sized copy after the first start.
QImage loadBackground(const QString& path) {
    return media::LoadPictureWithCopy(path, screenPixels(), media::BackgroundCopyPath(core::ProgramFolder()));
}
// The tile picture keeps its file's bytes, to be decoded again should it need to be.
std::shared_ptr<const widgets::Picture> loadTile(const QString& path) {
    QByteArray bytes;
    QImage image = media::LoadPng(path, &bytes);
    return std::make_shared<widgets::Picture>(std::move(image), [bytes] {
        try {
            return media::DecodePng(std::string_view(bytes.constData(), size_t(bytes.size())));
        } catch (const core::Failure&) {
            return QImage();
        }
    });
}

}  // namespace

void BoardWindow::buildDesign() {
    setWindowTitle(QStringLiteral("岚朔记分牌V1.1"));
    // The taskbar button shows the application title.
    setWindowIconText(QStringLiteral("岚朔记分牌"));

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    scroll_->viewport()->setBackgroundRole(QPalette::Button);
    canvas_ = new QWidget;
    scroll_->setWidget(canvas_);
    canvas_->setAutoFillBackground(false);
    connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { fitBackground(); });
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fitBackground(); });

    background_ = new PictureBox(canvas_);
    background_->setObjectName("Background");
    background_->setPicture(designedBackground());
    for (int slot = 1; slot <= 10; ++slot) {
        PictureBox* tile = new PictureBox(canvas_);
        const Place& p = kTilePlaces[slot - 1];
        tile->setGeometry(p.left, p.top + kStoredScroll, p.width, kTileHeight);
        tile->onMouseDown = [this, slot](Qt::MouseButton button, QPoint at) { pressTile(slot, button, at.x()); };
        tile->onMouseMove = [this, slot](QPoint at) { showPressCursor(tiles_[slot], slot, at.x()); };
        tile->setObjectName(QStringLiteral("Tile%1").arg(slot));
        tiles_[slot] = tile;
    }
    tiles_[1]->setCursor(Qt::ArrowCursor);

    auto makeLabel = [this](int number, const Place& p, int32_t colour, Qt::Alignment align,
                            const char* placeholder) {
        AALabel* label = new AALabel(canvas_);
        label->setFontFace(designedFace());
        label->setFontSize(kDesignedPoints);
        label->setFontColor(colour);
        label->setTextAlignment(align | Qt::AlignVCenter);
        label->setText(placeholder);
        label->setGeometry(p.left, p.top + kStoredScroll, p.width, kLabelHeight);
        label->onSizeTaken = [this](AALabel*) { labelResized(); };
        label->setObjectName(number == int(kTitle) ? QStringLiteral("TitleLabel")
                             : number <= 10    ? QStringLiteral("NameLabel%1").arg(number)
                                               : QStringLiteral("ScoreLabel%1").arg(number - 10));
        labels_[number] = label;
    };
    for (int slot = 1; slot <= 10; ++slot) {
        const int width = kNamePlaces[slot - 1].width;
        makeLabel(slot, kNamePlaces[slot - 1], kWhite, Qt::AlignHCenter,
                  width == 98 ? "XX\xB6\xD3" : width == 155 ? "XXXX\xB6\xD3" : "XXXXX\xB6\xD3");
        makeLabel(10 + slot, kScorePlaces[slot - 1], kScoreRed, Qt::AlignLeft,
                  slot == 10 ? "100" : "10");
    }
    makeLabel(int(kTitle), kTitlePlace, kCream, Qt::AlignLeft, "");

    for (int id : kStacking) (id < 100 ? static_cast<QWidget*>(id == 0 ? background_ : tiles_[size_t(id)]) : labels_[id - 100])->raise();
    for (int i = 1; i <= 10; ++i) tiles_[i]->installEventFilter(this);
    for (int slot = 1; slot <= 10; ++slot) keepTextInTile(slot);
    for (int i = 1; i <= 21; ++i) labels_[i]->installEventFilter(this);
    // A name or score label passes its presses and moves on to the tile beneath it.
    for (int i = 1; i <= 20; ++i) labels_[i]->setMouseTracking(true);

    recentreTimer_ = new QTimer(this);
    recentreTimer_->setSingleShot(true);
    recentreTimer_->setInterval(1);
    connect(recentreTimer_, &QTimer::timeout, this, &BoardWindow::runRecentrePass);

    updateScrollRange();
}

// Last of the constructor: a window system may resize the window at once (Windows does, on a
// screen smaller than the bounds), and the resize lays out the parts, which all exist by now.
void BoardWindow::placeDesignedWindow() {
    // Restored bounds; the frame is taken off the size once the window knows its frame.
    move(373, 124);
    resize(1320, 680);
    setWindowState(Qt::WindowMaximized);
}

void BoardWindow::applySettingsAtStart() {
    // The settings file is opened by each read; widgets are double-buffered and the labels
    // transparent by construction.
    // The settings file is read once here; each step takes its values from what it said.
    const core::SettingsValues& settings = settings_.current();
    for (int i = 1; i <= 21; ++i) labels_[i]->setText({});
    scoring_->readSoundSettings(settings);
    whenFirstFrameDrawn([this] { scoring_->startLoadingSounds(); });
    widgets::RegisterScreenCursors();
    core::guarded([&] { loadTeamNames(); });
    if (!showBackground(settings)) return;
    if (!showTilePicture(settings)) return;
    hideEmptySlots();
    // A value that is not a number ends the group there, without a message.
    const core::GroupEnd end = applyBoardSettings(settings);
    autoLayout_ = !end && settings.text(core::key::zidong_shiying) == "1";
    if (autoLayout_) layOutForScreen();
    // Laid out anew for each screen, the tiles change their sizes.
    else keepTileCopies();
}

// The tiles keep their sizes from here on: their picture keeps its copies at those sizes and
// lets the decoded picture go, which for a large one is much memory.
void BoardWindow::keepTileCopies() {
    std::vector<QSize> sizes;
    for (int slot = 1; slot <= 10; ++slot)
        if (!tile(slot)->isHidden() && std::find(sizes.begin(), sizes.end(), tile(slot)->size()) == sizes.end())
            sizes.push_back(tile(slot)->size());
    tile(1)->picture()->keepOnlyStretched(sizes);
}

void BoardWindow::loadTeamNames() {
    const core::TeamNames names = core::LoadTeamNames();
    teamNames_.assign(names.begin(), names.end());
}

// The chosen background, else the shipped one; when that fails too, the failure is shown
// and start-up ends here.
bool BoardWindow::showBackground(const core::SettingsValues& settings) {
    if (!core::guarded([&] {
            const QString path = core::StoredFilePath(settings.text(core::key::beijing_pic));
            background_->setPicture(std::make_shared<widgets::Picture>(loadBackground(path)));
        })) {
        const bool loaded = widgets::unguarded([&] {
            background_->setPicture(std::make_shared<widgets::Picture>(
                loadBackground(core::ProgramFolder() + QStringLiteral("pic/背景.jpg"))));
        });
        if (!loaded) return false;
    }
    background_->setAttribute(Qt::WA_OpaquePaintEvent, !background_->picture()->hasAlpha());
    return true;
}

// One decoded picture shared by the ten tiles: the chosen one, else the shipped one.
bool BoardWindow::showTilePicture(const core::SettingsValues& settings) {
    std::shared_ptr<const widgets::Picture> tilePicture;
    if (!core::guarded([&] {
            tilePicture = loadTile(core::StoredFilePath(settings.text(core::key::cansaiduibeijing_pic)));
        })) {
        const bool loaded = widgets::unguarded([&] {
            tilePicture = loadTile(core::ProgramFolder() + "pic/01.png");
        });
        if (!loaded) return false;
    }
    for (int slot = 1; slot <= 10; ++slot) {
        tiles_[slot]->setPicture(tilePicture);
        tiles_[slot]->setAttribute(Qt::WA_OpaquePaintEvent, !tilePicture->hasAlpha());
    }
    return true;
}

std::string BoardWindow::teamLine(int slot) const {
    return size_t(slot - 1) < teamNames_.size() ? teamNames_[size_t(slot - 1)] : std::string();
}

void BoardWindow::hideEmptySlots() {
    for (int slot = 1; slot <= 10; ++slot)
        if (core::IsBlankName(teamLine(slot))) {
            tile(slot)->hide();
            nameLabel(slot)->hide();
            scoreLabel(slot)->hide();
        }
}

// Step, starting score, title, grid, names and fonts, in this order: a value that is not a
// number ends the group there, and what it did not reach keeps its designed look.
core::GroupEnd BoardWindow::applyBoardSettings(const core::SettingsValues& s) {
    using namespace core::key;
    const auto step = s.integer(jiajianfenzhi);
    if (!step) return jiajianfenzhi;
    scoring_->setStep(*step);
    const auto initial = s.integer(chushifenzhi);
    if (!initial) return chushifenzhi;
    initialScore_ = *initial;
    scores_.start(core::IntToStr(initialScore_));

    AALabel* title = labels_[kTitle];
    title->setText(s.text(zhubiaoti_caption));
    const auto colour = s.integer(zhubiaoti_fontcolor);
    if (!colour) return zhubiaoti_fontcolor;
    title->setFontColor(*colour);
    const auto size = s.integer(zhubiaoti_fontsize);
    if (!size) return zhubiaoti_fontsize;
    title->setFontSize(*size);
    title->setFontFace(s.text(zhubiaoti_fontname));
    const auto top = s.integer(zhubiaoti_top);
    if (!top) return zhubiaoti_top;
    title->move(title->x(), *top);
    if (const core::GroupEnd end = placeTitle(s)) return end;

    if (const core::GroupEnd end = placeGrid(s)) return end;

    for (int slot = 1; slot <= 10; ++slot) nameLabel(slot)->setText(teamLine(slot));
    placeNameRows();

    if (const core::GroupEnd end = applyLabelFonts(s, 1, duiming_fontsize, duiming_fontcolor, duiming_fontname))
        return end;
    if (const core::GroupEnd end = applyLabelFonts(s, 11, fenzhi_fontsize, fenzhi_fontcolor, fenzhi_fontname))
        return end;

    requestRecentre();
    return {};
}

// Each value is set on the first label of the family of ten and copied to the rest.
core::GroupEnd BoardWindow::applyLabelFonts(const core::SettingsValues& s, int first, std::string_view sizeKey,
                                       std::string_view colourKey, std::string_view faceKey) {
    const auto size = s.integer(sizeKey);
    if (!size) return sizeKey;
    labels_[first]->setFontSize(*size);
    for (int i = first + 1; i < first + 10; ++i) labels_[i]->setFontSize(labels_[first]->fontSize());
    const auto colour = s.integer(colourKey);
    if (!colour) return colourKey;
    labels_[first]->setFontColor(*colour);
    for (int i = first + 1; i < first + 10; ++i) labels_[i]->setFontColor(labels_[first]->fontColor());
    labels_[first]->setFontFace(s.text(faceKey));
    for (int i = first + 1; i < first + 10; ++i) labels_[i]->setFontFace(labels_[first]->fontFace());
    return {};
}

core::GroupEnd BoardWindow::placeGrid(const core::SettingsValues& s) {
    using namespace core::key;
    PictureBox* first = tiles_[1];
    const auto height = s.integer(Pic_height);
    if (!height) return Pic_height;
    first->resize(first->width(), *height);
    const auto width = s.integer(Pic_width);
    if (!width) return Pic_width;
    first->resize(*width, first->height());
    const auto top = s.integer(Pic1_top);
    if (!top) return Pic1_top;
    first->move(first->x(), *top);
    const auto left = s.integer(Pic1_left);
    if (!left) return Pic1_left;
    first->move(*left, first->y());
    for (int slot = 2; slot <= 10; ++slot) tiles_[slot]->resize(tiles_[slot]->width(), first->height());
    for (int slot = 2; slot <= 10; ++slot) tiles_[slot]->resize(first->width(), tiles_[slot]->height());
    const int W = first->width(), H = first->height();
    const auto columnGap = s.integer(Pic1ToPic2_space);
    if (!columnGap) return Pic1ToPic2_space;
    const auto rowGap = s.integer(Pic1ToPic6_space);
    if (!rowGap) return Pic1ToPic6_space;
    const int G = *columnGap, V = *rowGap;
    for (int slot = 2; slot <= 10; ++slot) {
        const core::Point p = core::TilePlace(slot, first->x(), first->y(), W, H, G, V);
        tiles_[slot]->move(tiles_[slot]->x(), p.y);
    }
    for (int slot = 2; slot <= 10; ++slot) {
        const core::Point p = core::TilePlace(slot, first->x(), first->y(), W, H, G, V);
        tiles_[slot]->move(p.x, tiles_[slot]->y());
    }
    const int nameHeight = labels_[1]->height();
    for (int slot = 1; slot <= 10; ++slot) {
        AALabel* score = scoreLabel(slot);
        score->move(score->x(), core::ScoreRowTop(tiles_[core::RowOf(slot) == 0 ? 1 : 6]->y(), H, nameHeight));
    }
    return {};
}

void BoardWindow::placeNameRows() {
    for (int slot = 1; slot <= 10; ++slot) {
        AALabel* name = nameLabel(slot);
        name->move(name->x(), core::NameRowTop(tiles_[core::RowOf(slot) == 0 ? 1 : 6]->y()));
    }
}

// The two keys of the title's place follow the file, so that a change made to them outside the
// program shows at the next resize.
void BoardWindow::placeTitleFromFile() {
    const core::SettingsValues& settings = settings_.current();
    if (const core::GroupEnd end = placeTitle(settings))
        throw core::ConversionError(core::NotAnIntegerMessage(settings.text(*end)));
}

core::GroupEnd BoardWindow::placeTitle(const core::SettingsValues& s) {
    AALabel* title = labels_[kTitle];
    if (autoLayout_) {
        // Centred over the tiles, which are centred in the client area.
        placeLabelLeft(title, core::CentredTitleLeft(width(), labelWidth(title)));
        return {};
    }
    switch (core::TitleRuleFor(s.text(core::key::zhubiaoti_juzhong))) {
    case core::TitleRule::AtSetLeft: {
        const auto left = s.integer(core::key::zhubiaoti_left);
        if (!left) return core::key::zhubiaoti_left;
        placeLabelLeft(title, *left);
        break;
    }
    case core::TitleRule::Centred:
        placeLabelLeft(title, core::CentredTitleLeft(frameGeometry().width(), labelWidth(title)));
        break;
    case core::TitleRule::Unchanged:
        break;
    }
    return {};
}

void BoardWindow::centreLabels() {
    const int W = tiles_[1]->width();
    for (int first : {1, 11})
        for (int slot = 1; slot <= 10; ++slot) {
            AALabel* label = labels_[first - 1 + slot];
            placeLabelLeft(label, core::CentredLeft(tiles_[slot]->x(), W, labelWidth(label)));
        }
}
