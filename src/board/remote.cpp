// The board's side of the phone page: what the page's server may see and call. Nothing of
// it shows on the board.
#include "board/form1.h"

#include <QTimer>
#include <chrono>

#include "core/remotesettings.h"
#include "remote/server.h"
#include "widgets/aalabel.h"
#include "widgets/errorbox.h"

void TForm1::setupRemote() {
    remote::BoardLink link;
    link.scores = &scores_;
    // Exactly a press on that tile's half, and the board's undo.
    link.press = [this](int slot, core::PressDirection direction) {
        if (isSlotShown(slot)) widgets::unguarded([&] { PressSlot(slot, direction, core::PressSource::Phone); });
    };
    link.undo = [this] { widgets::unguarded([&] { Undo(); }); };
    link.teams = [this] {
        std::vector<core::remote::TeamView> teams;
        for (int slot = 1; slot <= core::kSlotCount; ++slot)
            if (isSlotShown(slot)) teams.push_back({slot, NameLabel(slot)->text(), scores_.text(slot)});
        return teams;
    };
    remote_ = std::make_unique<remote::Server>(std::move(link));
    const core::RemoteSettings settings = core::LoadRemoteSettings();
    if (settings.start) whenFirstFrameDrawn([this, settings] { startRemoteOnceFolderIsFree(settings); });
}

// A board started by 保存设置 takes the port once its predecessor has let go of the program
// folder, which it does after its remote; a second board on the folder goes on after 5 s.
void TForm1::startRemoteOnceFolderIsFree(const core::RemoteSettings& settings) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto* wait = new QTimer(this);
    wait->setInterval(50);
    auto attempt = [this, wait, settings, giveUp] {
        if (waitsForJournal() && std::chrono::steady_clock::now() < giveUp) return;
        wait->stop();
        wait->deleteLater();
        remote_->start(settings);
    };
    connect(wait, &QTimer::timeout, this, attempt);
    wait->start();
    attempt();
}
