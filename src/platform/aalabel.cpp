#include "platform/aalabel.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include "platform/ansi.h"

namespace platform {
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

QColor AALabel::colourOf(int32_t colour) {
    const uint32_t c = uint32_t(colour) & 0xFFFFFFu;
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont AALabel::drawingFont() const {
    QFont f;
    QStringList families;
    if (!face_.empty()) families << fromAnsi(face_);
    families << chineseFaces();
    f.setFamilies(families);
    f.setPointSize(points_ > 0 ? points_ : 1);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

const QFont& AALabel::labelFont() const {
    if (fontStale_) {
        font_ = drawingFont();
        fontStale_ = false;
    }
    return font_;
}

void AALabel::PrepareFonts() {
    QFont f;
    f.setFamilies(chineseFaces());
    f.setPointSize(30);
    f.setStyleStrategy(QFont::PreferAntialias);
    QFontMetrics(f).horizontalAdvance(QStringLiteral("XX\u961F10"));
}

QSize AALabel::textSize() const {
    const QFontMetrics metrics(labelFont());
    return QSize(metrics.horizontalAdvance(fromAnsi(text_)), metrics.height());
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
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(labelFont());
        p.setPen(colourOf(colour_));
        p.drawText(QRect(QPoint(0, 0), size()), int(alignment_) | Qt::TextSingleLine, fromAnsi(text_));
    }
    if (taken && onSizeTaken) onSizeTaken(this);
}

// A press on a label stays with the label (it does not reach the tile beneath); the
// release goes on to the window as usual.
void AALabel::mousePressEvent(QMouseEvent* event) { event->accept(); }
void AALabel::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace platform
