// The board's log of every score change.
#include "board/changelog.h"

#include <QFileInfo>

#include "board/boardwindow.h"
#include "core/ansi.h"
#include "core/export.h"
#include "core/failure.h"
#include "core/settings.h"
#include "core/system.h"
#include "widgets/aalabel.h"
#include "widgets/errorbox.h"
#include "widgets/messagebox.h"

// Turns the board's score changes into log entries and passes them to the change log it owns under
// opt/logs. An observer on the scores feeds record, which adds the slot names and the local time
// and then emits recorded, which refreshes the console's list. The outcome of writing comes back
// through result, which keeps the writing state and warns the operator once.
BoardChangeLog::BoardChangeLog(BoardWindow* board)
    : QObject(board), board_(board),
      log_(std::make_unique<core::ChangeLog>(core::ProgramFolder() + "opt/logs")) {
    board_->scores().observe([this](const core::ScoreChange& change) { record(change); });
    // The queued call runs result in this object's own event loop, whichever thread reports the
    // write, and Qt drops it if this object is gone by then.
    log_->onResult([this](bool ok) { QMetaObject::invokeMethod(this, [this, ok] { result(ok); }, Qt::QueuedConnection); });
}

void BoardChangeLog::result(bool ok) {
    // writing_ starts as true, so a first success signals nothing, and a run of failures signals
    // once. A failure after a recovery signals again but shows no second warning, since told_
    // stays set.
    if (ok != writing_) {
        writing_ = ok;
        emit writingChanged(ok);
    }
    if (ok || told_) return;
    // Once per run, once the board is up, where it takes no press from the board.
    told_ = true;
    board_->whenFirstFrameDrawn([this] {
        widgets::unguarded([&] { board_->tell(QStringLiteral("得分明细无法写入 opt/logs 文件夹。")); });
    });
}

void BoardChangeLog::record(const core::ScoreChange& change) {
    core::ScoreTexts names;
    // The names are read at the moment of the change, with slot 1 at index 0.
    for (int slot = 1; slot <= core::kSlotCount; ++slot) names[size_t(slot - 1)] = board_->nameLabel(slot)->text();
    const auto entries = core::ChangeLogEntries(change, names, core::LocalNow());
    if (entries.empty()) return;
    log_->record(entries);
    emit recorded();
}

BoardChangeLog::~BoardChangeLog() = default;

void BoardChangeLog::begin() { log_->begin(); }

void BoardChangeLog::carryOn() {
    log_->carryOn();
    // Nothing new was logged, but the signal makes the console reload its list from recent().
    emit recorded();
}

void BoardChangeLog::carryOn(const QString& fileName) {
    log_->carryOn(fileName);
    emit recorded();
}

QString BoardChangeLog::handOver() {
    // Flushing comes first, so the file named here already holds what was recorded. The result is
    // empty when there is no file.
    log_->flush();
    return log_->hasFile() ? QFileInfo(log_->path()).fileName() : QString();
}

void BoardChangeLog::carriedOver(const core::ScoreTexts& before, const std::bitset<core::kSlotCount>& started) {
    // Both changes share the same before and after texts and differ in cause and slots. If slot 3
    // went from 100 to 50, it goes to reset when started holds bit 2, otherwise to restore.
    core::ScoreChange reset{core::ScoreCause::Reset, before, board_->scores().texts(), {}};
    core::ScoreChange restore{core::ScoreCause::Restore, before, board_->scores().texts(), {}};
    for (int slot = 1; slot <= core::kSlotCount; ++slot)
        if (before[size_t(slot - 1)] != reset.after[size_t(slot - 1)])
            (started.test(size_t(slot - 1)) ? reset : restore).changedSlots.set(size_t(slot));
    record(reset);
    record(restore);
}


void BoardChangeLog::exportToDesktop() {
    // An unreadable log or a missing desktop folder throws, which skips the success message and
    // leaves saved false for the failure message below.
    const bool saved = core::guarded([&] {
        const std::optional<std::string> bytes = log_->bytes();
        if (!bytes) throw core::WriteError("The log cannot be read");
        const std::optional<QString> desktop = core::DesktopFolder();
        if (!desktop) throw core::WriteError("No desktop folder");
        core::WriteScoreRecord(*desktop, core::ChangeLogExportName(core::LocalNow()), *bytes);
        widgets::ShowMessage(board_->boxOwner(), QStringLiteral("得分明细已成功保存到电脑桌面。"));
    });
    if (!saved) widgets::ShowMessage(board_->boxOwner(), QStringLiteral("保存失败。"));
}
