#pragma once
// The journal of the scores: written after every change by the one board that holds its
// program folder's lock, removed when the board ends normally, and asked about once at start
// when it holds other scores than the start's. A board carried over from a settings save
// takes its predecessor's journal as its own.
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

#include "core/durable.h"
#include "core/handover.h"
#include "core/journalwriter.h"
#include "core/scores.h"

class BoardWindow;
class QTimer;

class BoardJournal : public QObject {
    Q_OBJECT
public:
    BoardJournal(BoardWindow& board, const std::optional<core::HandOff>& carried);
    ~BoardJournal() override;

    // Takes the carried scores as the start, and the folder and its journal when it can.
    void start();
    // Whether this board writes its program folder's journal, and whether it still waits for
    // another board on the folder to let go of it.
    bool writes() const { return journal_ != nullptr; }
    bool waits() const;
    // Waits until the journal on disk is what was last asked of it.
    void flush();
    // Whether the scores are kept safe on disk now: this board holds its folder and the
    // journal's last write there succeeded. The operator is told once per run when not
    // (after the first wait for the folder, or at the first write that fails).
    bool protectionOn() const;
    // A board that ends normally leaves no journal behind.
    void end();
    // The names and scores the board shows.
    core::JournalRecord record() const;

signals:
    void protectionChanged(bool on);

private:
    bool take();
    void ask(const core::JournalRecord& found);
    void settle();
    void result(bool ok);
    void updateProtection();
    void tellProtectionOff();

    BoardWindow& board_;
    const std::optional<core::HandOff>& carried_;
    bool writeFailed_ = false;
    bool protectionTold_ = false;
    bool protectionShown_ = false;  // the state last told to the console
    std::chrono::nanoseconds waitStart_{};
    bool waitedLong_ = false;
    core::ScoreTexts startScores_;
    std::unique_ptr<core::FolderLock> lock_;
    std::unique_ptr<core::JournalWriter> journal_;
    QTimer* wait_ = nullptr;
    bool settled_ = false;  // asked about at start, or nothing to ask
};
