#pragma once
// A label that draws its text smoothed, in its own font, on a transparent background.
// Its box takes the size of its text (width = advance of the text, height = line height)
// only when it is next drawn: until then a label whose text or font changed keeps its
// old width and height.
//
// Colours are 0x00BBGGRR (red in the lowest byte). A value outside 0..0xFFFFFF, such as the
// colour picker's no-colour value 0x1FFFFFFF, is drawn with its low 24 bits, so the text
// always stays readable (the no-colour value draws white).
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace widgets {

class AALabel : public QWidget {
    Q_OBJECT
public:
    explicit AALabel(QWidget* parent = nullptr);

    // Texts and face names are cp936 bytes.
    void setText(std::string text);
    const std::string& text() const { return text_; }
    void setFontFace(std::string face);
    const std::string& fontFace() const { return face_; }
    void setFontSize(int points);
    int fontSize() const { return points_; }
    void setFontColor(int32_t colour);
    int32_t fontColor() const { return colour_; }
    void setTextAlignment(Qt::Alignment alignment);
    // The widest the text may be drawn, in pixels; 0 for no limit. A text wider than that at
    // its size is drawn at the largest size at which it fits; one that fits is drawn as set.
    void setWidthLimit(int pixels);
    int widthLimit() const { return widthLimit_; }
    // The size in points the text is drawn at.
    int drawnSize() const;

    // The font the label draws with: the face, then a face with Chinese glyphs, at the
    // drawn size.
    QFont drawingFont() const;
    // The size the box takes when next drawn.
    QSize textSize() const;
    // Whether the text or font changed since the label was last drawn.
    bool sizePending() const { return sizePending_; }
    // For a shown label whose text or font changed: takes the size its draw gives it now
    // (at `topLeft`, so that its box changes once) and asks for that draw.
    void drawNow();
    void drawNowAt(QPoint topLeft);

    // Called after a draw in which the label took the size of its changed text.
    std::function<void(AALabel*)> onSizeTaken;


    // Starts loading the font list and finding the faces labels fall back on, on a thread
    // of its own, so that the labels' fonts need not wait for them; later calls do nothing.
    static void StartLoadingFonts();

    // Builds this thread's engine for the label's font and draws `characters` once, so that
    // a later change of text does not wait for them.
    void warmUp(const std::string& characters) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The label's text as drawn: its box size and its pixels, for one text, font and colour.
    struct Rendering {
        std::string text;
        std::string face;
        int points = 0;
        int32_t colour = 0;
        qreal ratio = 1;  // device pixels per pixel
        QSize size;
        QImage image;
    };
    using SharedRendering = std::shared_ptr<const Rendering>;

    static QFont fontFor(const std::string& face, int points);
    static QSize measure(const QFont& font, const std::string& text);
    static SharedRendering renderText(const QFont& font, Rendering key, QSize size);
    Rendering key() const;
    bool measures(const Rendering& r) const;
    bool draws(const Rendering& r) const;
    const Rendering& rendering() const;

    bool takeTextSize();
    void changed(bool sizeMayChange);
    const QFont& labelFont() const;

    std::string text_;
    std::string face_;
    int points_ = 30;
    int32_t colour_ = 0xFFFFFF;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    // Made when first needed, so that building labels does not wait for the font list.
    mutable QFont font_;
    mutable bool fontStale_ = true;
    mutable int fontPoints_ = 0;
    int widthLimit_ = 0;
    struct DrawnSize {
        std::string text, face;
        int points = 0, limit = 0, drawn = 0;
    };
    mutable std::optional<DrawnSize> drawnSize_;
    bool sizePending_ = false;
    mutable SharedRendering rendering_;
    mutable std::optional<Rendering> measured_;  // the last size measured, without pixels
};

}  // namespace widgets
