/*
 * Joins the network thread to this object's own thread. start tries ports until one listens, and
 * what the network reports comes back as queued calls to opened, received and closed, which keep
 * the gate up to date. Each command goes through handle, where the gate judges it, the action
 * registered for its kind runs if it is to be applied, and the verdict is sent back. Changes of
 * the scores are gathered into one state message for every channel. The network and the gate exist
 * only while the server runs.
 */
#include "remote/server.h"

#include <QFile>
#include <QMetaObject>
#include <chrono>

#include "remote/addresses.h"
#include "remote/network.h"

namespace remote {

namespace {

// Empty unless a test sets it, and then start falls back on the steady clock. start takes a copy,
// so a later change does not affect a running server.
core::remote::Clock& clockForTesting() {
    static core::remote::Clock clock;
    return clock;
}

struct Resource {
    const char* path;      // as requested
    const char* file;      // in the program's resources
    const char* type;
};
constexpr Resource kResources[] = {
    {"/", ":/remote/index.html", "text/html; charset=utf-8"},
    {"/index.html", ":/remote/index.html", "text/html; charset=utf-8"},
    {"/app.js", ":/remote/app.js", "text/javascript; charset=utf-8"},
    {"/style.css", ":/remote/style.css", "text/css; charset=utf-8"},
    {"/noble/_assert.js", ":/remote/noble/_assert.js", "text/javascript; charset=utf-8"},
    {"/noble/_sha2.js", ":/remote/noble/_sha2.js", "text/javascript; charset=utf-8"},
    {"/noble/crypto.js", ":/remote/noble/crypto.js", "text/javascript; charset=utf-8"},
    {"/noble/hmac.js", ":/remote/noble/hmac.js", "text/javascript; charset=utf-8"},
    {"/noble/sha256.js", ":/remote/noble/sha256.js", "text/javascript; charset=utf-8"},
    {"/noble/utils.js", ":/remote/noble/utils.js", "text/javascript; charset=utf-8"},
};

// Read once from the resources on the GUI thread; the network thread gets a copy.
const PageFiles& pages() {
    static const auto files = [] {
        PageFiles loaded;
        for (const Resource& r : kResources) {
            QFile file(QString::fromLatin1(r.file));
            // A resource that cannot be opened is left out, and its path is then answered with
            // 404.
            if (file.open(QIODevice::ReadOnly)) loaded[r.path] = {file.readAll().toStdString(), r.type};
        }
        return loaded;
    }();
    return files;
}

}  // namespace

void Server::setClockForTesting(core::remote::Clock clock) { clockForTesting() = std::move(clock); }

Server::Server(BoardLink board, QObject* parent) : QObject(parent), board_(std::move(board)) {
    actions_[core::remote::CommandKind::Press] = [this](const core::remote::Command& c) { board_.press(c.slot, c.direction); };
    actions_[core::remote::CommandKind::Undo] = [this](const core::remote::Command&) { board_.undo(); };
    // The observer is not withdrawn when this object goes. The destructor resets alive_, and the
    // expired pointer then keeps the callback from touching this.
    std::weak_ptr<bool> alive = alive_;
    board_.scores->observe([this, alive](const core::ScoreChange&) {
        if (!alive.expired()) scheduleState();
    });
    pages();
}

Server::~Server() {
    stop();
    alive_.reset();
}

bool Server::start(const core::RemoteSettings& settings) {
    // A running server keeps its port and PIN; new settings need a stop first.
    if (network_) return true;
    pin_ = core::IsRemotePin(settings.pin) ? settings.pin : core::RandomRemotePin();
    core::remote::Clock clock = clockForTesting();
    if (!clock) clock = [] { return std::chrono::steady_clock::now(); };
    gate_ = std::make_unique<core::remote::Gate>(pin_, clock);

    // The network thread only hands over; what it hands runs here, on this object's thread.
    NetworkEvents events;
    events.opened = [this](std::shared_ptr<ChannelLink> link, std::string challenge) {
        // With this as the context, Qt discards calls still queued when the object is destroyed.
        QMetaObject::invokeMethod(this, [this, link, challenge] { opened(link, challenge); }, Qt::QueuedConnection);
    };
    events.received = [this](std::shared_ptr<ChannelLink> link, core::remote::Command command) {
        QMetaObject::invokeMethod(this, [this, link, command] { received(link, command); }, Qt::QueuedConnection);
    };
    events.closed = [this](uint64_t channel) {
        QMetaObject::invokeMethod(this, [this, channel] { closed(channel); }, Qt::QueuedConnection);
    };
    NetworkLimits limits;
    limits.connections = kMaxConnections;
    limits.channelsPerAddress = kChannelsPerAddress;
    limits.requestsPerAddress = kRequestsPerAddress;
    limits.waitingRequestsPerAddress = kWaitingRequestsPerAddress;
    limits.queueBytes = kQueueBytes;
    limits.waitingCommands = kWaitingCommands;
    limits.timeoutSeconds = kTimeoutSeconds;
    // The ports are tried in turn and the first that listens is kept: from 8080 with kPortsAfter
    // at 9 that is 8080 to 8089, and nothing above 65535.
    for (int port = settings.port; port <= settings.port + kPortsAfter && port <= 65535; ++port) {
        // Runs on the network thread. stop does not reset the counter, so a call still queued from
        // an earlier run carries an id that no new channel gets.
        network_ = Network::Listen(port, pages(), limits, events, clock, [this] { return nextChannel_++; });
        if (!network_) continue;
        port_ = port;
        emit runningChanged(true);
        return true;
    }
    gate_.reset();
    return false;
}

void Server::stop() {
    if (!network_) return;
    // The thread has ended when this returns, but calls it queued before can still arrive, hence
    // the tests of gate_ in opened, handle and closed.
    network_.reset();  // closes every connection and ends the network thread
    gate_.reset();
    port_ = 0;
    emit runningChanged(false);
}

std::vector<std::string> Server::addresses() const {
    std::vector<std::string> found;
    for (const std::string& a : LocalIPv4Addresses()) found.push_back("http://" + a + ":" + std::to_string(port_) + "/");
    return found;
}

int Server::connectionCount() const { return network_ ? network_->channelCount() : 0; }

int Server::wrongPinsOfLastMinute() const { return gate_ ? gate_->wrongPinsOfLastMinute() : 0; }

// Replaces any action the kind had, including those set by the constructor.
void Server::setAction(core::remote::CommandKind kind, std::function<void(const core::remote::Command&)> action) {
    actions_[kind] = std::move(action);
}

void Server::addStatePart(QString key, std::function<QJsonValue()> part) {
    stateParts_.emplace_back(std::move(key), std::move(part));
}

void Server::opened(const std::shared_ptr<ChannelLink>& link, const std::string& challenge) {
    if (!gate_ || link->dropped) return;
    gate_->opened(link->id, challenge);
    sendState(link->id);
}

void Server::received(const std::shared_ptr<ChannelLink>& link, const core::remote::Command& command) {
    // Balances the network thread's increment and so comes before any return; otherwise the
    // channel would creep up to its waiting limit and be dropped.
    --link->waiting;
    // A channel closed for what it sent has nothing of it applied, however much was waiting.
    if (link->dropped) return;
    handle(link->id, link->address, command);
    // The network thread reads this when it is full and looks for a connection to close, so it is
    // renewed after each command.
    if (gate_) link->loggedIn = gate_->loggedIn(link->id);
}

void Server::closed(uint64_t channel) {
    if (gate_) gate_->disconnected(channel);
}

std::string Server::openForTesting(uint64_t channel) {
    const std::string challenge = core::remote::NewChallenge();
    if (gate_) gate_->opened(channel, challenge);
    return challenge;
}

std::string Server::receiveForTesting(uint64_t channel, const std::string& address, std::string_view message) {
    const auto command = core::remote::ReadMessage(message);
    // "closed" stands for what a channel session does with a message it cannot read. The rate and
    // waiting limits of the live path are not applied here.
    return command ? handle(channel, address, *command) : std::string("closed");
}

std::string Server::handle(uint64_t channel, const std::string& address, const core::remote::Command& command) {
    if (!gate_) return {};
    // Taken before the judging, so that a change in the number shows below and the signal is sent
    // only then.
    const int wrongBefore = gate_->wrongPinsOfLastMinute();
    const core::remote::Verdict verdict = gate_->judge(channel, address, command);
    if (verdict == core::remote::Verdict::Apply) {
        const auto action = actions_.find(command.kind());
        // A kind with no action, or an empty one, does nothing here but is still answered with its
        // verdict.
        if (action != actions_.end() && action->second) action->second(command);
    }
    std::string answer = core::remote::VerdictMessage(verdict, command, gate_->secondsRefused());
    send(channel, answer);
    if (gate_ && gate_->wrongPinsOfLastMinute() != wrongBefore) emit wrongPinsChanged();
    return answer;
}

void Server::scheduleState() {
    // Ten score changes in one round of the event loop make one message: the first queues the call
    // and the other nine find it pending.
    if (statePending_ || !network_) return;
    statePending_ = true;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before the state is built, so that a change made meanwhile queues another
        // message and is not lost.
        statePending_ = false;
        sendState(0);
    }, Qt::QueuedConnection);
}

std::string Server::stateMessage() const {
    QJsonObject more;
    // The parts are asked anew for each message. Of two with the same key the later one wins, as
    // insert replaces the value.
    for (const auto& [key, part] : stateParts_) more.insert(key, part());
    return core::remote::StateMessage(board_.teams(), more);
}

void Server::sendState(uint64_t onlyTo) {
    if (network_) network_->send(onlyTo, stateMessage());
}

void Server::send(uint64_t channel, const std::string& message) {
    if (network_) network_->send(channel, message);
}

}  // namespace remote
