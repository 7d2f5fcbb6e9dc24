// The board's countdown and its display.
#include "board/countdown.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "board/boardwindow.h"
#include "board/scoring.h"
#include "core/ansi.h"
#include "core/settings.h"
#include "core/system.h"
#include "widgets/aalabel.h"
#include "widgets/colour.h"
#include "widgets/errorbox.h"

using namespace std::chrono;

namespace {

// A sound is planned this long before its moment, so that a busy board still starts it on time.
constexpr nanoseconds kSoundLead = milliseconds(200);

}  // namespace

// The time at the board's top right, its digits a tenth of the board's height.
class BoardCountdown::Display : public QWidget {
public:
    explicit Display(BoardWindow* board) : QWidget(board), board_(board) {
        setObjectName("CountdownDisplay");
        // Presses on the digits pass through to the board beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        board->installEventFilter(this);
        hide();
    }

    // The fields are set before place, which measures the text and the paused mark. This overload
    // hides QWidget's show, hence setVisible; raise puts the digits above the board's other
    // children.
    void show(const QString& text, bool red, bool paused) {
        text_ = text;
        red_ = red;
        paused_ = paused;
        place();
        update();
        setVisible(true);
        raise();
    }
    const QString& text() const { return text_; }
    bool red() const { return red_; }
    bool paused() const { return paused_; }

    // Sizes follow the board's height: at 1080 pixels the digits are 108 pixels and the margin 27.
    // The right edge is fixed, so the paused mark widens the display to the left and the digits
    // stay put.
    void place() {
        QFont f = board_->titleLabel()->drawingFont();
        f.setPixelSize(std::max(1, board_->height() / 10));
        font_ = f;
        const QFontMetrics metrics(font_);
        const QSize size(metrics.horizontalAdvance(QStringLiteral("00:00")) + metrics.height() / 4, metrics.height());
        const int margin = board_->height() / 40;
        const int digits = std::max(size.width(), metrics.horizontalAdvance(text_));
        const int width = digits + (paused_ ? pausedWidth() : 0);
        setGeometry(board_->width() - width - margin, margin, width, size.height());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A hidden display needs no placing, as show places it again. The event is only observed,
        // never consumed.
        if (watched == board_ && event->type() == QEvent::Resize && isVisible()) place();
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font_);
        QColor colour = red_ ? QColor(Qt::red) : widgets::drawnColourOf(board_->titleLabel()->fontColor());
        if (paused_) {
            // Paused: 暂停 beside the digits, and the digits dimmed.
            p.setPen(colour);
            p.setFont(pausedFont());
            p.drawText(QRect(0, 0, pausedWidth(), height()), Qt::AlignLeft | Qt::AlignVCenter, pausedText());
            p.setFont(font_);
            // Set after the mark is drawn, so that just the digits are dimmed.
            colour.setAlphaF(0.45);
        }
        p.setPen(colour);
        p.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, text_);
    }

private:
    static QString pausedText() { return QStringLiteral("暂停"); }
    QFont pausedFont() const {
        QFont f = font_;
        f.setPixelSize(std::max(1, font_.pixelSize() / 2));
        return f;
    }
    // place reserves this width and paintEvent draws within it, so both have to use the same
    // measure.
    int pausedWidth() const {
        const QFontMetrics metrics(pausedFont());
        return metrics.horizontalAdvance(pausedText()) + metrics.height() / 2;
    }

    BoardWindow* board_;
    QString text_;
    bool red_ = false;
    bool paused_ = false;
    QFont font_;
};

BoardCountdown::BoardCountdown(BoardWindow* board)
    : QObject(board), board_(board), display_(new Display(board)), timer_(new QTimer(this)) {
    // Single shot, because update works out the next wake-up anew each time.
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] { widgets::unguarded([&] { update(); }); });
}

QWidget* BoardCountdown::display() const { return display_; }
// isVisible is also false while the board itself is not visible, and the text is then empty.
QString BoardCountdown::shownText() const { return display_->isVisible() ? display_->text() : QString(); }
bool BoardCountdown::shownInRed() const { return display_->isVisible() && display_->red(); }
bool BoardCountdown::shownPaused() const { return display_->isVisible() && display_->paused(); }

void BoardCountdown::startOrPause() {
    countdown_.startOrPause();
    if (!countdown_.running()) {
        // A pause shifts the moments still to come, so the planned sound is withdrawn. Forgetting
        // its moment as well lets the same cue be planned again on resuming.
        media::CancelPlannedSound();
        planned_.reset();
    }
    update();
}

void BoardCountdown::reset() {
    countdown_.reset();
    media::CancelPlannedSound();
    planned_.reset();
    update();
}

void BoardCountdown::setSeconds(int seconds) {
    countdown_.setSeconds(seconds);
    update();
}

void BoardCountdown::takeOver(const core::Countdown::Carried& carried) {
    countdown_.takeOver(carried);
    planned_.reset();
    update();
}

// The commands and the timer both end here: it redraws, plans a sound that is due soon and sets
// the timer for whatever comes next. Stopping the timer first drops a wake-up worked out from the
// old state.
void BoardCountdown::update() {
    timer_->stop();
    if (countdown_.shown())
        display_->show(QString::fromStdString(countdown_.text()), countdown_.warning(),
                       countdown_.state() == core::Countdown::State::Paused);
    else display_->hide();
    if (countdown_.running()) {
        const nanoseconds now = core::MonotonicNow();
        planSound(now);
        // Counts on a running countdown having a next text change.
        nanoseconds next = *countdown_.nextTextChange();
        // The search starts one nanosecond past the cue already planned, so that it is not found
        // again. A cue 5 seconds away wakes the timer after 4.8 seconds, unless the text changes
        // earlier.
        if (const auto cue = countdown_.nextCue(planned_ ? *planned_ + nanoseconds(1) : now))
            next = std::min(next, cue->at - kSoundLead);
        // Whole milliseconds, rounded up: never early.
        timer_->start(int(std::max<int64_t>(0, duration_cast<milliseconds>(next - now + nanoseconds(999'999)).count())));
    }
    emit changed();
}

void BoardCountdown::planSound(nanoseconds now) {
    const auto cue = countdown_.nextCue(planned_ ? *planned_ + nanoseconds(1) : now);
    // A cue 300 ms away is left for a later wake-up; one 150 ms away is planned now, to play after
    // 150 ms.
    if (!cue || cue->at - now > kSoundLead) return;
    // Noted before the sound switch is read, so a cue passed over in silence counts as dealt with
    // and the timer moves on to the one after it.
    planned_ = cue->at;
    if (board_->scoring().soundSwitch() != "1") return;
    soundFor(cue->cue).playAfter(cue->at - now);
}

const media::Sound& BoardCountdown::soundFor(core::Countdown::Cue cue) {
    // Both sounds are loaded at the first cue that needs one. The flag is set before loading, so a
    // load that throws is not tried again at each cue.
    if (!soundsLoaded_) {
        soundsLoaded_ = true;
        tick_ = media::Sound::load(core::ProgramFolder() + QStringLiteral("yx/倒计时.wav"));
        end_ = media::Sound::load(core::ProgramFolder() + QStringLiteral("yx/时间到.wav"));
    }
    return cue == core::Countdown::Cue::End ? end_ : tick_;
}
