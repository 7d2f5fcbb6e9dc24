// The journal of the scores: written after every change by the one board that holds its
// program folder's lock, removed when the board ends normally, and asked about once at start
// when it holds other scores than the start's. A board carried over from a settings save
// takes its predecessor's journal as its own.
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

void BoardWindow::setupJournal() {
    startScores_ = scores_.texts();
    if (carried_) {
        // The history starts here: the carried scores are this board's start.
        scores_.replace(core::ScoresForTeams(carried_->record, journalRecord().names, startScores_),
                        core::ScoreCause::Start);
        // The log notes the slots whose scores the save moved.
        changeLog_->carriedOver(carried_->record.scores);
        requestRecentre();
    }
    scores_.observe([this](const core::ScoreChange&) {
        if (journal_ && journalSettled_) journal_->write(journalRecord());
    });
    if (takeJournal()) {
        updateProtection();
        return;
    }
    // Another board holds the folder: the one that ends after a settings save lets go within
    // moments, a second board on the same folder when it ends. This board works as usual
    // meanwhile and takes the journal over as soon as it can.
    journalWaitStart_ = core::MonotonicNow();
    journalWait_ = new QTimer(this);
    journalWait_->setInterval(kLockRetryMs);
    connect(journalWait_, &QTimer::timeout, this, [this] {
        if (takeJournal()) {
            journalWait_->stop();
            updateProtection();
        } else if (!journalWaitedLong_ && core::MonotonicNow() - journalWaitStart_ >= kLockGrace) {
            journalWaitedLong_ = true;
            updateProtection();
        }
    });
    journalWait_->start();
}

bool BoardWindow::waitsForJournal() const { return journalWait_ && journalWait_->isActive(); }

bool BoardWindow::takeJournal() {
    journalLock_ = core::FolderLock::TryTake(core::JournalFolder());
    if (!journalLock_) return false;
    journal_ = std::make_unique<core::JournalWriter>(core::JournalFilePath());
    journal_->onResult([this](bool ok) {
        QMetaObject::invokeMethod(this, [this, ok] { journalResult(ok); }, Qt::QueuedConnection);
    });
    // Only a regular file is read: a FIFO at that name would hold the board back forever.
    std::optional<core::JournalRecord> found;
    if (core::IsRegularFile(core::JournalFilePath())) {
        const core::FileBytes file = core::ReadWholeFile(core::fromAnsi(core::JournalFilePath()), kJournalReadLimit);
        if (file.ok()) found = core::ReadJournal(std::string_view(file.bytes.constData(), size_t(file.bytes.size())));
    }
    // The carried scores are the predecessor's journal: nothing to ask.
    const bool ownJournal = carried_ && found && *found == carried_->record;
    if (found && !ownJournal &&
        core::ScoresForTeams(*found, journalRecord().names, startScores_) != startScores_) {
        journal_->probe(journalRecord());
        whenFirstFrameDrawn([this, record = *found] { widgets::unguarded([&] { askAboutJournal(record); }); });
    } else {
        // The contest goes on after a save, or after a run whose journal holds nothing to ask.
        if (carried_) changeLog_->carryOn(carried_->changeLog);
        else if (found) changeLog_->carryOn();
        else changeLog_->begin();
        settleJournal();
        // Nothing written yet: whether it could be is known at once all the same.
        if (scores_.texts() == startScores_ && !carried_) journal_->probe(journalRecord());
    }
    return true;
}

void BoardWindow::askAboutJournal(const core::JournalRecord& found) {
    if (!journal_ || journalSettled_) return;
    const core::ScoreTexts restored = core::ScoresForTeams(found, journalRecord().names, startScores_);
    QStringList teams;
    for (int slot = 1; slot <= core::kSlotCount; ++slot)
        if (isSlotShown(slot))
            teams << core::fromAnsi(nameLabel(slot)->text()) + QStringLiteral("：") +
                         core::fromAnsi(restored[size_t(slot - 1)]);
    const bool restore = widgets::AskYesNo(
        this, QStringLiteral("上次的比赛没有正常结束！点\"是\"恢复上次的得分，点\"否\"重新开始！") + u'\n' +
                  teams.join(QStringLiteral("，")));
    if (!journal_) return;  // closed meanwhile
    if (restore) {
        journalSettled_ = true;
        changeLog_->carryOn();
        // One undo step, written to the journal as any change is.
        scores_.replace(restored, core::ScoreCause::Restore);
        requestRecentre();
        return;
    }
    journal_->remove();
    changeLog_->begin();
    settleJournal();
}

// From here on every change is written; one made while the board waited is written now, and
// a carried board writes its own names at once.
void BoardWindow::settleJournal() {
    journalSettled_ = true;
    if (scores_.texts() != startScores_ || carried_) journal_->write(journalRecord());
}

void BoardWindow::endJournal() {
    if (!journal_) return;
    journal_->remove();
    journal_->flush();
    journal_.reset();
}

void BoardWindow::flushJournal() {
    if (journal_) journal_->flush();
}

core::JournalRecord BoardWindow::journalRecord() const {
    core::JournalRecord record;
    for (int slot = 1; slot <= core::kSlotCount; ++slot) record.names[size_t(slot - 1)] = nameLabel(slot)->text();
    record.scores = scores_.texts();
    return record;
}

void BoardWindow::journalResult(bool ok) {
    journalWriteFailed_ = !ok;
    updateProtection();
}

bool BoardWindow::protectionOn() const { return journal_ && !journalWriteFailed_; }

void BoardWindow::updateProtection() {
    const bool on = protectionOn();
    if (on != protectionShown_) {
        protectionShown_ = on;
        emit protectionChanged(on);
    }
    if (!on && (journalWriteFailed_ || journalWaitedLong_)) tellProtectionOff();
}

// Once per run, on the operator's screen, once the board is up.
void BoardWindow::tellProtectionOff() {
    if (protectionTold_) return;
    protectionTold_ = true;
    whenFirstFrameDrawn([this] {
        widgets::unguarded([&] {
            widgets::ShowMessage(boxOwner(),
                                 QStringLiteral("得分记录无法写入 opt 文件夹，软件意外关闭时得分可能丢失。"));
        });
    });
}
