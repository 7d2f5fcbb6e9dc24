#include "widgets/aalabel.h"
#include "widgets/colour.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <algorithm>
#include <future>

#include "core/ansi.h"

namespace widgets {
using core::fromAnsi;
namespace {

// A face with Chinese glyphs to fall back on, so that a missing face never shows boxes.
const QStringList& chineseFaces() {
    static const QStringList faces = [] {
        QStringList found;
        const QStringList known = QFontDatabase::families();
        for (const char* face : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC",
                                 "Microsoft YaHei", "SimHei", "PingFang SC", "AR PL UMing CN"})
            if (known.contains(QString::fromLatin1(face))) found << QString::fromLatin1(face);
        if (found.isEmpty()) {
            for (const QString& f : known)
                if (QFontDatabase::writingSystems(f).contains(QFontDatabase::SimplifiedChinese)) {
                    found << f;
                    break;
                }
        }
        return found;
    }();
    return faces;
}

}  // namespace

AALabel::AALabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setCursor(Qt::ArrowCursor);
}

QFont AALabel::fontFor(const std::string& face, int points) {
    QFont f;
    QStringList families;
    if (!face.empty()) families << fromAnsi(face);
    // A face named twice would make the toolkit look up the fallbacks of every font built.
    for (const QString& chinese : chineseFaces())
        if (!families.contains(chinese, Qt::CaseInsensitive)) families << chinese;
    f.setFamilies(families);
    f.setPointSize(points > 0 ? points : 1);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont AALabel::drawingFont() const { return fontFor(face_, drawnSize()); }

int AALabel::drawnSize() const {
    if (widthLimit_ <= 0 || text_.empty() || points_ <= 1) return points_;
    if (drawnSize_ && drawnSize_->text == text_ && drawnSize_->face == face_ && drawnSize_->points == points_ &&
        drawnSize_->limit == widthLimit_)
        return drawnSize_->drawn;
    const auto width = [&](int points) { return measure(fontFor(face_, points), text_).width(); };
    int drawn = points_;
    const int full = width(points_);
    if (full > widthLimit_) {
        // From the proportional guess, up while the next size fits and down until one does.
        drawn = std::clamp(int(qint64(points_) * widthLimit_ / full), 1, points_ - 1);
        while (drawn + 1 < points_ && width(drawn + 1) <= widthLimit_) ++drawn;
        while (drawn > 1 && width(drawn) > widthLimit_) --drawn;
    }
    drawnSize_ = DrawnSize{text_, face_, points_, widthLimit_, drawn};
    return drawn;
}

const QFont& AALabel::labelFont() const {
    const int points = drawnSize();
    if (fontStale_ || points != fontPoints_) {
        font_ = fontFor(face_, points);
        fontPoints_ = points;
        fontStale_ = false;
    }
    return font_;
}

void AALabel::setWidthLimit(int pixels) {
    if (pixels == widthLimit_) return;
    widthLimit_ = pixels;
    changed(true);
}

void AALabel::StartLoadingFonts() {
    static const std::shared_future<void> loading = std::async(std::launch::async, [] { chineseFaces(); }).share();
}

QSize AALabel::measure(const QFont& font, const std::string& text) {
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(fromAnsi(text)), metrics.height());
}

AALabel::SharedRendering AALabel::renderText(const QFont& font, Rendering key, QSize size) {
    auto r = std::make_shared<Rendering>(std::move(key));
    const QString text = fromAnsi(r->text);
    r->size = size;
    if (!text.isEmpty() && !r->size.isEmpty()) {
        r->image = QImage(r->size * r->ratio, QImage::Format_ARGB32_Premultiplied);
        r->image.setDevicePixelRatio(r->ratio);
        r->image.fill(Qt::transparent);
        QPainter p(&r->image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(drawnColourOf(r->colour));
        p.drawText(QRect(QPoint(0, 0), r->size), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    return r;
}

AALabel::Rendering AALabel::key() const {
    Rendering k;
    k.text = text_;
    k.face = face_;
    k.points = drawnSize();
    k.colour = colour_;
    k.ratio = devicePixelRatioF();
    return k;
}

bool AALabel::measures(const Rendering& r) const {
    return r.text == text_ && r.face == face_ && r.points == drawnSize();
}

bool AALabel::draws(const Rendering& r) const {
    return measures(r) && r.colour == colour_ && r.ratio == devicePixelRatioF();
}

const AALabel::Rendering& AALabel::rendering() const {
    if (!rendering_ || !draws(*rendering_)) rendering_ = renderText(labelFont(), key(), textSize());
    return *rendering_;
}

void AALabel::warmUp(const std::string& characters) const {
    Rendering k = key();
    k.text = characters;
    renderText(labelFont(), std::move(k), measure(labelFont(), characters));
}

QSize AALabel::textSize() const {
    if (rendering_ && measures(*rendering_)) return rendering_->size;
    // Measured once per text and font: the pass, the new box and the drawing all ask.
    if (!measured_ || !measures(*measured_)) {
        measured_ = key();
        measured_->size = measure(labelFont(), text_);
        // A text drawn smaller keeps the line of its set size: the rows stay where they were.
        if (measured_->points != points_) measured_->size.setHeight(QFontMetrics(fontFor(face_, points_)).height());
    }
    return measured_->size;
}

void AALabel::changed(bool sizeMayChange) {
    if (sizeMayChange) sizePending_ = true;
    if (size().isEmpty()) {
        // A box of no size is never drawn; it takes its size on the next round of the loop.
        if (sizeMayChange)
            QMetaObject::invokeMethod(this, [this] { if (sizePending_ && isVisible()) drawNow(); },
                                      Qt::QueuedConnection);
    } else {
        update();
    }
}

void AALabel::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed(true);
}

void AALabel::setFontFace(std::string face) {
    if (face == face_) return;
    face_ = std::move(face);
    fontStale_ = true;
    changed(true);
}

void AALabel::setFontSize(int points) {
    if (points == points_) return;
    points_ = points;
    fontStale_ = true;
    changed(true);
}

void AALabel::setFontColor(int32_t colour) {
    if (colour == colour_) return;
    colour_ = colour;
    changed(false);
}

void AALabel::setTextAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

bool AALabel::takeTextSize() {
    sizePending_ = false;
    const QSize wanted = textSize();
    if (wanted == size()) return false;
    resize(wanted);
    return true;
}

void AALabel::drawNow() { drawNowAt(pos()); }

void AALabel::drawNowAt(QPoint topLeft) {
    if (!isVisible() || !sizePending_) {
        move(topLeft);
        return;
    }
    // The draw itself joins the next frame, so the label is never shown once at its old
    // place with its new size.
    const bool neverDrawn = size().isEmpty();  // a box of no size is not drawn at all
    sizePending_ = false;
    setGeometry(QRect(topLeft, textSize()));
    update();
    if (neverDrawn && onSizeTaken) onSizeTaken(this);
}

void AALabel::paintEvent(QPaintEvent*) {
    const bool taken = sizePending_;
    if (taken) takeTextSize();
    if (!text_.empty()) {
        const Rendering& r = rendering();
        if (!r.image.isNull()) {
            QPainter p(this);
            p.drawImage(QStyle::alignedRect(layoutDirection(), alignment_, r.size, rect()), r.image);
        }
    }
    if (taken && onSizeTaken) onSizeTaken(this);
}

// A press on a label stays with the label (it does not reach the tile beneath); the
// release goes on to the window as usual.
void AALabel::mousePressEvent(QMouseEvent* event) { event->accept(); }
void AALabel::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace widgets
