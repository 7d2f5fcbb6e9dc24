// The journal of the scores: written after every change by the one board that holds its
// program folder's lock, removed when the board ends normally, and asked about once at start
// when it holds other scores than the start's.
#include <QElapsedTimer>
#include <QTimer>

#include "board/form1.h"
#include "core/ansi.h"
#include "core/journal.h"
#include "core/readfile.h"
#include "widgets/aalabel.h"
#include "widgets/errorbox.h"
#include "widgets/messagebox.h"

namespace {

// A board started by the settings dialog's restart waits this long for its predecessor.
constexpr int kLockWaitMs = 5000;
constexpr int kLockRetryMs = 50;
// A journal of twenty texts of the longest kind fits; anything longer is no journal.
constexpr size_t kJournalReadLimit = 21 * (core::kJournalMaxText + 16);

}  // namespace

void TForm1::setupJournal() {
    startScores_ = scores_.texts();
    scores_.observe([this](const core::ScoreChange&) {
        if (journal_ && journalSettled_) journal_->write(journalRecord());
    });
    if (takeJournal()) return;
    // Another board holds the folder: the one that ends for a restart lets go within moments,
    // a second board on the same folder never does. Either way this board works as usual.
    journalWait_ = new QTimer(this);
    journalWait_->setInterval(kLockRetryMs);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    connect(journalWait_, &QTimer::timeout, this, [this, waited] {
        if (takeJournal() || waited->elapsed() >= kLockWaitMs) journalWait_->stop();
    });
    journalWait_->start();
}

bool TForm1::waitsForJournal() const { return journalWait_ && journalWait_->isActive(); }

bool TForm1::takeJournal() {
    journalLock_ = core::FolderLock::TryTake(core::JournalFolder());
    if (!journalLock_) return false;
    journal_ = std::make_unique<core::JournalWriter>(core::JournalFilePath());
    const core::FileBytes file = core::ReadWholeFile(core::fromAnsi(core::JournalFilePath()), kJournalReadLimit);
    const std::optional<core::JournalRecord> found =
        file.ok() ? core::ReadJournal(std::string_view(file.bytes.constData(), size_t(file.bytes.size())))
                  : std::nullopt;
    if (found && found->scores != startScores_)
        whenFirstFrameDrawn([this, scores = found->scores] {
            widgets::unguarded([&] { askAboutJournal(scores); });
        });
    else
        settleJournal();
    return true;
}

void TForm1::askAboutJournal(const core::ScoreTexts& found) {
    if (!journal_ || journalSettled_) return;
    const bool restore = widgets::AskYesNo(
        this, QStringLiteral("上次的比赛没有正常结束！点\"是\"恢复上次的得分，点\"否\"重新开始！"));
    if (!journal_) return;  // closed meanwhile
    if (restore) {
        journalSettled_ = true;
        // One undo step, written to the journal as any change is.
        scores_.replace(found, core::ScoreCause::Restore);
        requestRecentre();
        return;
    }
    journal_->remove();
    settleJournal();
}

// From here on every change is written; one made while the board waited is written now.
void TForm1::settleJournal() {
    journalSettled_ = true;
    if (scores_.texts() != startScores_) journal_->write(journalRecord());
}

void TForm1::endJournal() {
    if (!journal_) return;
    journal_->remove();
    journal_->flush();
    journal_.reset();
}

void TForm1::flushJournal() {
    if (journal_) journal_->flush();
}

core::JournalRecord TForm1::journalRecord() const {
    core::JournalRecord record;
    for (int slot = 1; slot <= core::kSlotCount; ++slot) record.names[size_t(slot - 1)] = NameLabel(slot)->text();
    record.scores = scores_.texts();
    return record;
}
