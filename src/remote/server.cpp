#include "remote/server.h"

#include <civetweb.h>

#include <QFile>
#include <QMetaObject>
#include <chrono>
#include <cstring>
#include <thread>

#include "remote/addresses.h"

namespace remote {

namespace {

core::remote::Clock& clockForTesting() {
    static core::remote::Clock clock;
    return clock;
}

// Worker threads kept for the page's own requests while the live channels take the rest.
constexpr int kThreadsForPages = 4;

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
};

// Read once from the resources on the GUI thread; only read afterwards.
const std::map<std::string, std::pair<std::string, std::string>>& pages() {
    static const auto files = [] {
        std::map<std::string, std::pair<std::string, std::string>> loaded;
        for (const Resource& r : kResources) {
            QFile file(QString::fromLatin1(r.file));
            if (file.open(QIODevice::ReadOnly)) loaded[r.path] = {file.readAll().toStdString(), r.type};
        }
        return loaded;
    }();
    return files;
}

uint64_t channelOf(const mg_connection* connection) {
    return uint64_t(reinterpret_cast<uintptr_t>(mg_get_user_connection_data(connection)));
}

}  // namespace

void Server::setClockForTesting(core::remote::Clock clock) { clockForTesting() = std::move(clock); }

Server::Server(BoardLink board, QObject* parent) : QObject(parent), board_(std::move(board)) {
    actions_[core::remote::CommandKind::Press] = [this](const core::remote::Command& c) { board_.press(c.slot, c.direction); };
    actions_[core::remote::CommandKind::Undo] = [this](const core::remote::Command&) { board_.undo(); };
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
    if (context_) return true;
    static const bool initialised = (mg_init_library(0), true);
    (void)initialised;
    pin_ = core::IsRemotePin(settings.pin) ? settings.pin : core::RandomRemotePin();
    core::remote::Clock clock = clockForTesting();
    if (!clock) clock = [] { return std::chrono::steady_clock::now(); };
    gate_ = std::make_unique<core::remote::Gate>(pin_, std::move(clock));

    const std::string threads = std::to_string(kMaxConnections);
    const std::string limit = std::to_string(core::remote::kMaxMessageBytes);
    for (int port = settings.port; port <= settings.port + kPortsAfter && port <= 65535; ++port) {
        const std::string ports = std::to_string(port);
        const char* options[] = {"listening_ports", ports.c_str(),
                                 "num_threads", threads.c_str(),
                                 "max_request_size", limit.c_str(),
                                 "enable_keep_alive", "no",
                                 "request_timeout_ms", "10000",
                                 "websocket_timeout_ms", "5000",
                                 "enable_websocket_ping_pong", "yes",
                                 "tcp_nodelay", "1",  // a press shown at once, not after a delayed ACK
                                 nullptr};
        mg_callbacks callbacks{};
        callbacks.log_message = [](const mg_connection*, const char*) { return 1; };  // quiet
        mg_context* context = mg_start(&callbacks, nullptr, options);
        if (!context) continue;
        mg_set_request_handler(context, "/", &Server::onRequest, this);
        mg_set_websocket_handler(context, "/live", &Server::onConnect, &Server::onReady, &Server::onData,
                                 &Server::onClose, this);
        context_ = context;
        port_ = port;
        emit runningChanged(true);
        return true;
    }
    return false;
}

void Server::stop() {
    if (!context_) return;
    mg_context* context = context_;
    context_ = nullptr;
    // mg_stop closes every connection; their close handlers have run when it returns. Its
    // threads see the stop only when something arrives or their polls of 2 s end: the accept
    // loop is woken by a connection, and each live channel by a ping that pages answer.
    std::atomic<bool> stopped{false};
    std::thread stopping([&] {
        mg_stop(context);
        stopped = true;
    });
    while (!stopped) {
        TouchLoopbackPort(port_);
        {
            std::lock_guard lock(mutex_);
            for (const auto& [id, channel] : channels_)
                mg_websocket_write(channel.connection, MG_WEBSOCKET_OPCODE_PING, nullptr, 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stopping.join();
    {
        std::lock_guard lock(mutex_);
        channels_.clear();
    }
    gate_.reset();
    port_ = 0;
    emit runningChanged(false);
}

std::vector<std::string> Server::addresses() const {
    std::vector<std::string> found;
    for (const std::string& a : LocalIPv4Addresses()) found.push_back("http://" + a + ":" + std::to_string(port_) + "/");
    return found;
}

int Server::connectionCount() const {
    std::lock_guard lock(mutex_);
    return int(channels_.size());
}

void Server::setAction(core::remote::CommandKind kind, std::function<void(const core::remote::Command&)> action) {
    actions_[kind] = std::move(action);
}

void Server::addStatePart(QString key, std::function<QJsonValue()> part) {
    stateParts_.emplace_back(std::move(key), std::move(part));
}

// --- on CivetWeb's threads -----------------------------------------------------------------

int Server::onRequest(mg_connection* connection, void*) {
    const mg_request_info* request = mg_get_request_info(connection);
    const bool head = std::strcmp(request->request_method, "HEAD") == 0;
    const auto& files = pages();
    const auto found = files.find(request->local_uri ? request->local_uri : "");
    // The head is put together here: the printf of Windows' C library knows no %zu.
    auto answer = [&](const char* status, const std::string& type, const std::string& body) {
        std::string text = std::string("HTTP/1.1 ") + status + "\r\nContent-Type: " + type +
                           "\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\nCache-Control: no-cache\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
        if (!head) text += body;
        mg_write(connection, text.data(), text.size());
    };
    if ((!head && std::strcmp(request->request_method, "GET") != 0) || found == files.end()) {
        answer("404 Not Found", "text/plain", "404 Not Found");
        return 404;
    }
    answer("200 OK", found->second.second, found->second.first);
    return 200;
}

int Server::onConnect(const mg_connection* connection, void* data) {
    auto* self = static_cast<Server*>(data);
    const char* origin = mg_get_header(connection, "Origin");
    const char* host = mg_get_header(connection, "Host");
    if (!origin || !host || !core::remote::OriginAllowed(origin, host)) return 1;
    std::lock_guard lock(self->mutex_);
    if (int(self->channels_.size()) + self->opening_ >= kMaxConnections - kThreadsForPages) return 1;
    ++self->opening_;
    return 0;
}

void Server::onReady(mg_connection* connection, void* data) {
    auto* self = static_cast<Server*>(data);
    const uint64_t channel = self->nextChannel_++;
    mg_set_user_connection_data(connection, reinterpret_cast<void*>(uintptr_t(channel)));
    {
        std::lock_guard lock(self->mutex_);
        if (self->opening_ > 0) --self->opening_;
        self->channels_[channel] = {connection, mg_get_request_info(connection)->remote_addr};
    }
    QMetaObject::invokeMethod(self, [self, channel] { self->sendState(channel); }, Qt::QueuedConnection);
}

int Server::onData(mg_connection* connection, int opcode, char* data, size_t size, void* self) {
    switch (opcode & 0x0F) {
    case MG_WEBSOCKET_OPCODE_PING:
    case MG_WEBSOCKET_OPCODE_PONG:
        return 1;
    case MG_WEBSOCKET_OPCODE_TEXT:
        break;
    default:  // binary, fragments and close
        return 0;
    }
    if (size > core::remote::kMaxMessageBytes) return 0;
    const auto command = core::remote::ReadMessage(std::string_view(data, size));
    if (!command) return 0;
    auto* server = static_cast<Server*>(self);
    const uint64_t channel = channelOf(connection);
    std::string address = mg_get_request_info(connection)->remote_addr;
    QMetaObject::invokeMethod(
        server, [server, channel, address = std::move(address), c = *command] { server->handle(channel, address, c); },
        Qt::QueuedConnection);
    return 1;
}

void Server::onClose(const mg_connection* connection, void* data) {
    auto* self = static_cast<Server*>(data);
    const uint64_t channel = channelOf(connection);
    {
        std::lock_guard lock(self->mutex_);
        if (channel == 0 && self->opening_ > 0) --self->opening_;  // closed before it was ready
        self->channels_.erase(channel);
    }
    QMetaObject::invokeMethod(self, [self, channel] {
        if (self->gate_) self->gate_->disconnected(channel);
    }, Qt::QueuedConnection);
}

// --- on the GUI thread ---------------------------------------------------------------------

std::string Server::receiveForTesting(uint64_t channel, const std::string& address, std::string_view message) {
    const auto command = core::remote::ReadMessage(message);
    return command ? handle(channel, address, *command) : std::string("closed");
}

std::string Server::handle(uint64_t channel, const std::string& address, const core::remote::Command& command) {
    if (!gate_) return {};
    const core::remote::Verdict verdict = gate_->judge(channel, address, command);
    if (verdict == core::remote::Verdict::Apply) {
        const auto action = actions_.find(command.kind());
        if (action != actions_.end() && action->second) action->second(command);
    }
    std::string answer = core::remote::VerdictMessage(verdict, command, gate_->secondsRefused(address));
    send(channel, answer);
    return answer;
}

void Server::scheduleState() {
    if (statePending_ || !context_) return;
    statePending_ = true;
    QMetaObject::invokeMethod(this, [this] {
        statePending_ = false;
        sendState(0);
    }, Qt::QueuedConnection);
}

std::string Server::stateMessage() const {
    QJsonObject more;
    for (const auto& [key, part] : stateParts_) more.insert(key, part());
    return core::remote::StateMessage(board_.teams(), more);
}

void Server::sendState(uint64_t onlyTo) {
    if (!context_) return;
    const std::string message = stateMessage();
    std::lock_guard lock(mutex_);
    for (const auto& [id, channel] : channels_)
        if (onlyTo == 0 || id == onlyTo)
            mg_websocket_write(channel.connection, MG_WEBSOCKET_OPCODE_TEXT, message.data(), message.size());
}

void Server::send(uint64_t channel, const std::string& message) {
    std::lock_guard lock(mutex_);
    const auto found = channels_.find(channel);
    if (found != channels_.end())
        mg_websocket_write(found->second.connection, MG_WEBSOCKET_OPCODE_TEXT, message.data(), message.size());
}

}  // namespace remote
