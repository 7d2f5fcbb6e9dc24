// The board's side of the phone page: what the page's server may see and call. Nothing of
// it shows on the board.
#include "board/boardwindow.h"

#include <QJsonObject>
#include <QTimer>
#include <chrono>

#include "board/countdown.h"
#include "board/handover.h"
#include "board/journal.h"
#include "board/ranking.h"
#include "board/scoring.h"
#include "core/ansi.h"
#include "core/remotesettings.h"
#include "remote/server.h"
#include "widgets/aalabel.h"
#include "widgets/errorbox.h"

void BoardWindow::setupRemote() {
    remote::BoardLink link;
    link.scores = &scores_;
    // Exactly a press on that tile's half, and the board's undo.
    link.press = [this](int slot, core::PressDirection direction) {
        if (isSlotShown(slot)) widgets::unguarded([&] { scoring_->press(slot, direction, core::PressSource::Phone); });
    };
    link.undo = [this] { widgets::unguarded([&] { scoring_->undo(); }); };
    link.teams = [this] {
        std::vector<core::remote::TeamView> teams;
        for (int slot = 1; slot <= core::kSlotCount; ++slot)
            if (isSlotShown(slot)) teams.push_back({slot, nameLabel(slot)->text(), scores_.text(slot)});
        return teams;
    };
    remote_ = std::make_unique<remote::Server>(std::move(link));
    // A page's press is named by the page in the log, and its undo takes back its own presses.
    using core::remote::CommandKind;
    remote_->setAction(CommandKind::Press, [this](const core::remote::Command& c) {
        if (isSlotShown(c.slot)) widgets::unguarded([&] { scoring_->pagePress(c.page, c.name, c.slot, c.direction); });
    });
    remote_->setAction(CommandKind::Undo, [this](const core::remote::Command& c) {
        widgets::unguarded([&] { scoring_->pageUndo(c.page, c.name); });
    });
    // The contest's tools: the console's buttons, and the countdown shown live on every page.
    remote_->setAction(CommandKind::CountdownStartOrPause,
                       [this](const core::remote::Command&) { widgets::unguarded([&] { countdown_->startOrPause(); }); });
    remote_->setAction(CommandKind::CountdownReset,
                       [this](const core::remote::Command&) { widgets::unguarded([&] { countdown_->reset(); }); });
    remote_->setAction(CommandKind::ToggleRanking,
                       [this](const core::remote::Command&) { widgets::unguarded([&] { ranking_->toggle(); }); });
    remote_->addStatePart(QStringLiteral("timer"), [this] {
        const core::Countdown& countdown = countdown_->state();
        return QJsonObject{{"shown", countdown.shown()},
                           {"text", QString::fromStdString(countdown.text())},
                           {"red", countdown.warning()},
                           {"running", countdown.running()}};
    });
    remote_->addStatePart(QStringLiteral("ranking"), [this] { return ranking_->shown(); });
    remote_->addStatePart(QStringLiteral("title"), [this] { return core::fromAnsi(titleLabel()->text()); });
    connect(countdown_, &BoardCountdown::changed, remote_.get(), [this] { remote_->boardChanged(); });
    connect(ranking_, &BoardRanking::changed, remote_.get(), [this] { remote_->boardChanged(); });
    // After a settings save the server comes back at once, before the first frame, on the
    // port and with the PIN its pages know: the saving board let go of the port for it.
    if (const auto& carried = restart_->carried(); carried && carried->remoteRunning) {
        remote_->start(core::RemoteSettings{carried->remotePort, carried->remotePin, false});
        return;
    }
    const core::RemoteSettings settings = core::LoadRemoteSettings();
    if (settings.start) whenFirstFrameDrawn([this, settings] { startRemoteOnceFolderIsFree(settings); });
}

// A board started by 保存设置 takes the port once its predecessor has let go of the program
// folder, which it does after its remote; a second board on the folder goes on after 5 s.
void BoardWindow::startRemoteOnceFolderIsFree(const core::RemoteSettings& settings) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto* wait = new QTimer(this);
    wait->setInterval(50);
    auto attempt = [this, wait, settings, giveUp] {
        if (journal_->waits() && std::chrono::steady_clock::now() < giveUp) return;
        wait->stop();
        wait->deleteLater();
        remote_->start(settings);
    };
    connect(wait, &QTimer::timeout, this, attempt);
    wait->start();
    attempt();
}
