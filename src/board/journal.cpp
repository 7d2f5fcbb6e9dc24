// The journal of the scores.
#include "board/journal.h"

#include <QTimer>

#include "board/console.h"
#include "board/boardwindow.h"
#include "core/ansi.h"
#include "core/durable.h"
#include "board/changelog.h"
#include "core/journal.h"
#include "core/readfile.h"
#include "core/system.h"
#include "core/teamscores.h"
#include "widgets/aalabel.h"
#include "widgets/errorbox.h"
#include "widgets/messagebox.h"

namespace {

// A board whose folder is held by another waits this long before it says that its scores
// are not kept; it keeps trying to take the folder over all the same.
constexpr std::chrono::seconds kLockGrace{5};
constexpr int kLockRetryMs = 50;
// A journal of twenty texts of the longest kind fits; anything longer is no journal.
constexpr size_t kJournalReadLimit = 21 * (core::kJournalMaxText + 16);

}  // namespace

BoardJournal::BoardJournal(BoardWindow& board, const std::optional<core::HandOff>& carried)
    : board_(board), carried_(carried) {}

BoardJournal::~BoardJournal() = default;

void BoardJournal::start() {
    core::Scores& scores = board_.scores();
    startScores_ = scores.texts();
    if (carried_) {
        // The history starts here: the carried scores are this board's start.
        const core::CarriedScores taken =
            core::ScoresForTeams(carried_->record, carried_->changedSinceStart, record().names, startScores_);
        scores.replace(taken.scores, core::ScoreCause::Start);
        scores.setChangedSinceStart(taken.changedSinceStart);
        // The log notes the slots whose scores the save moved, and those a new starting score
        // changed.
        board_.changeLog().carriedOver(carried_->record.scores, ~carried_->changedSinceStart & ~taken.changedSinceStart);
        board_.requestRecentre();
    }
    scores.observe([this](const core::ScoreChange&) {
        if (journal_ && settled_) journal_->write(record());
    });
    if (take()) {
        updateProtection();
        return;
    }
    // Another board holds the folder: the one that ends after a settings save lets go within
    // moments, a second board on the same folder when it ends. This board works as usual
    // meanwhile and takes the journal over as soon as it can.
    waitStart_ = core::MonotonicNow();
    wait_ = new QTimer(this);
    wait_->setInterval(kLockRetryMs);
    connect(wait_, &QTimer::timeout, this, [this] {
        if (take()) {
            wait_->stop();
            updateProtection();
        } else if (!waitedLong_ && core::MonotonicNow() - waitStart_ >= kLockGrace) {
            waitedLong_ = true;
            updateProtection();
        }
    });
    wait_->start();
}

bool BoardJournal::waits() const { return wait_ && wait_->isActive(); }

bool BoardJournal::take() {
    lock_ = core::FolderLock::TryTake(core::JournalFolder());
    if (!lock_) return false;
    journal_ = std::make_unique<core::JournalWriter>(core::JournalFilePath());
    journal_->onResult([this](bool ok) {
        QMetaObject::invokeMethod(this, [this, ok] { result(ok); }, Qt::QueuedConnection);
    });
    // Only a regular file is read: a FIFO at that name would hold the board back forever.
    std::optional<core::JournalRecord> found;
    if (core::IsRegularFile(core::JournalFilePath())) {
        const core::FileBytes file = core::ReadWholeFile(core::JournalFilePath(), kJournalReadLimit);
        if (file.ok()) found = core::ReadJournal(std::string_view(file.bytes.constData(), size_t(file.bytes.size())));
    }
    // The carried scores are the predecessor's journal: nothing to ask.
    const bool ownJournal = carried_ && found && *found == carried_->record;
    if (found && !ownJournal &&
        core::ScoresForTeams(*found, record().names, startScores_) != startScores_) {
        journal_->probe(record());
        board_.whenFirstFrameDrawn([this, earlier = *found] { widgets::unguarded([&] { ask(earlier); }); });
    } else {
        // The contest goes on after a save, or after a run whose journal holds nothing to ask.
        if (carried_) board_.changeLog().carryOn(carried_->changeLog);
        else if (found) board_.changeLog().carryOn();
        else board_.changeLog().begin();
        settle();
        // Nothing written yet: whether it could be is known at once all the same.
        if (board_.scores().texts() == startScores_ && !carried_) journal_->probe(record());
    }
    return true;
}

void BoardJournal::ask(const core::JournalRecord& found) {
    if (!journal_ || settled_) return;
    const core::ScoreTexts restored = core::ScoresForTeams(found, record().names, startScores_);
    QStringList teams;
    for (int slot = 1; slot <= core::kSlotCount; ++slot)
        if (board_.isSlotShown(slot))
            teams << core::fromAnsi(board_.nameLabel(slot)->text()) + QStringLiteral("：") +
                         core::fromAnsi(restored[size_t(slot - 1)]);
    const bool restore = widgets::AskYesNo(
        &board_, QStringLiteral("上次的比赛没有正常结束！点\"是\"恢复上次的得分，点\"否\"重新开始！") + u'\n' +
                  teams.join(QStringLiteral("，")));
    if (!journal_) return;  // closed meanwhile
    if (restore) {
        settled_ = true;
        board_.changeLog().carryOn();
        // One undo step, written to the journal as any change is.
        board_.scores().replace(restored, core::ScoreCause::Restore);
        board_.requestRecentre();
        return;
    }
    journal_->remove();
    board_.changeLog().begin();
    settle();
}

// From here on every change is written; one made while the board waited is written now, and
// a carried board writes its own names at once.
void BoardJournal::settle() {
    settled_ = true;
    if (board_.scores().texts() != startScores_ || carried_) journal_->write(record());
}

void BoardJournal::end() {
    if (!journal_) return;
    journal_->remove();
    journal_->flush();
    journal_.reset();
}

void BoardJournal::flush() {
    if (journal_) journal_->flush();
}

core::JournalRecord BoardJournal::record() const {
    core::JournalRecord shown;
    for (int slot = 1; slot <= core::kSlotCount; ++slot) shown.names[size_t(slot - 1)] = board_.nameLabel(slot)->text();
    shown.scores = board_.scores().texts();
    return shown;
}

void BoardJournal::result(bool ok) {
    writeFailed_ = !ok;
    updateProtection();
}

bool BoardJournal::protectionOn() const { return journal_ && !writeFailed_; }

void BoardJournal::updateProtection() {
    const bool on = protectionOn();
    if (on != protectionShown_) {
        protectionShown_ = on;
        emit protectionChanged(on);
    }
    if (!on && (writeFailed_ || waitedLong_)) tellProtectionOff();
}

// Once per run, once the board is up, where it takes no press from the board.
void BoardJournal::tellProtectionOff() {
    if (protectionTold_) return;
    protectionTold_ = true;
    board_.whenFirstFrameDrawn([this] {
        widgets::unguarded([&] { board_.tell(QStringLiteral("得分记录无法写入 opt 文件夹，软件意外关闭时得分可能丢失。")); });
    });
}
