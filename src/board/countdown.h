#pragma once
// The board's countdown: the core's countdown drawn as "mm:ss" at the board's top right and
// its sounds planned to the sample, whatever the board is doing when their moment comes.
#include <QObject>
#include <QPointer>
#include <chrono>
#include <optional>

#include "core/countdown.h"
#include "media/sound.h"

class QTimer;
class QWidget;
class BoardWindow;

class BoardCountdown : public QObject {
    Q_OBJECT
public:
    explicit BoardCountdown(BoardWindow* board);

    const core::Countdown& state() const { return countdown_; }
    // The console's and the keys' commands.
    void startOrPause();
    void reset();
    void setSeconds(int seconds);
    // A board carried over from a settings save goes on with its predecessor's countdown.
    void takeOver(const core::Countdown::Carried& carried);

    // The drawn time; hidden while the countdown is idle.
    QWidget* display() const;
    QString shownText() const;
    bool shownInRed() const;
    // A paused countdown shows 暂停 beside its digits, which are dimmed.
    bool shownPaused() const;

signals:
    // The state or the shown text changed.
    void changed();

private:
    void update();
    void planSound(std::chrono::nanoseconds now);
    const media::Sound& soundFor(core::Countdown::Cue cue);

    BoardWindow* board_;
    core::Countdown countdown_;
    class Display;
    Display* display_;
    QTimer* timer_;
    std::optional<std::chrono::nanoseconds> planned_;  // the moment of the cue planned
    bool soundsLoaded_ = false;
    media::Sound tick_, end_;
};
