#pragma once
// The board's log of every score change: each change's lines go to the running contest's log
// in opt/logs/ once the board holds the program folder, and the console shows the last ones.
#include <QObject>
#include <memory>

#include "core/changelog.h"

class BoardWindow;

class BoardChangeLog : public QObject {
    Q_OBJECT
public:
    explicit BoardChangeLog(BoardWindow* board);
    ~BoardChangeLog() override;

    // A fresh contest, or the one of the journal found at start.
    void begin();
    void carryOn();
    void carryOn(const QString& fileName);
    // A settings save: everything written, and the log's file name for the next board.
    QString handOver();
    // The carried scores were put in as the start: the slots whose score differs from the
    // saving board's are logged as restored, or as reset where `started` says that the slot
    // took the new starting score in place of one nothing had changed (index 0 is slot 1).
    void carriedOver(const core::ScoreTexts& before, const std::bitset<core::kSlotCount>& started);

    core::ChangeLog& log() { return *log_; }
    std::vector<core::ChangeLogEntry> recent() const { return log_->recent(); }

    // "导出明细": the log copied to the desktop, with a message either way.
    void exportToDesktop();

    // Whether the log's last write (or the try of its folder at start) succeeded. The
    // operator is told once per run when not.
    bool writing() const { return writing_; }

signals:
    void recorded();
    void writingChanged(bool on);

private:
    void record(const core::ScoreChange& change);
    void result(bool ok);

    BoardWindow* board_;
    std::unique_ptr<core::ChangeLog> log_;
    bool writing_ = true;
    bool told_ = false;
};
