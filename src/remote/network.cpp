/*
 * Serves pages over HTTP and live channels over websocket from one io_context, run by one thread.
 * Each accepted socket goes to admit, which starts it, parks it or lets it close. A started
 * request is either answered and closed or handed, with its id, to a channel session. The entries
 * map, guarded by the mutex, refers to connections weakly: a running one is kept alive by its
 * pending handlers, a parked one by its entry. Sending and shutting down are posted to the network
 * thread, so sessions need no locks of their own.
 */
#include "remote/network.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace remote {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using boost::system::error_code;

// A connection of either kind, as the registry holds it. Everything of a connection runs on
// its strand; there is one network thread, so the registry's lock is only held briefly.
class NetConnection : public std::enable_shared_from_this<NetConnection> {
public:
    virtual ~NetConnection() = default;
    // Empty by default, as is enqueue: a channel is begun by accept and not by start, and a
    // request takes no queued messages.
    virtual void start() {}
    virtual void close() = 0;
    virtual void enqueue(std::shared_ptr<const std::string>) {}
};

struct Network::State {
    // First, so that it goes last: the handlers it still holds own the connections.
    net::io_context io{1};
    tcp::acceptor acceptor{io};
    PageFiles pages;
    NetworkLimits limits;
    NetworkEvents events;
    core::remote::Clock clock;
    std::function<uint64_t()> newId;
    std::thread thread;

    enum class Kind { Waiting, Request, Channel };
    // The kind only moves forward, from Waiting to Request to Channel, under the same id. link is
    // null until the entry becomes a channel.
    struct Entry {
        std::string address;
        Kind kind;
        // Such an entry stays in the map until its session calls remove, but the limits in admit
        // and count no longer include it.
        bool leaving = false;  // being closed to make room
        std::weak_ptr<NetConnection> connection;
        // While a request waits, no handler is pending on it, so this is the reference that keeps
        // it alive. It is moved out when the request gets its turn or has to make room.
        std::shared_ptr<NetConnection> parked;  // a waiting request, not yet read
        std::shared_ptr<ChannelLink> link;
    };
    mutable std::mutex mutex;
    std::map<uint64_t, Entry> entries;  // by id, so the oldest first

    void acceptNext();
    void admit(tcp::socket socket);
    // A request that asks for a live channel becomes one, unless its address has its fill.
    std::shared_ptr<ChannelLink> becomeChannel(uint64_t id);
    // Points the entry at the channel that took over the request's id, so that send and closeAll
    // reach the channel and not the spent request.
    void attach(uint64_t id, const std::shared_ptr<NetConnection>& channel);
    void remove(uint64_t id);
    void closeAll();

private:
    // Both of these expect the caller to hold the mutex; they must not take it themselves, as it
    // is not recursive.
    int count(const std::string& address, Kind kind) const;
    std::shared_ptr<NetConnection> nextWaiting(const std::string& address);
};

namespace {

using std::chrono::seconds;

constexpr const char* kSecurityHeaders =
    "Content-Security-Policy: default-src 'self'; frame-ancestors 'none'\r\n"
    "X-Content-Type-Options: nosniff\r\n";

// One live websocket. One read is pending at a time, since read is called again only once a
// message is dealt with. Writes also go one by one: the front of queue_ is the message being
// written, and writing_ tells enqueue not to start a second. Errors and broken rules all end in
// finish.
class ChannelSession : public NetConnection {
public:
    ChannelSession(Network::State& state, beast::tcp_stream&& stream, uint64_t id)
        : state_(state), ws_(std::move(stream)), stall_(ws_.get_executor()), rate_(state.clock), id_(id) {}

    void accept(std::shared_ptr<ChannelLink> link, http::request<http::string_body> request) {
        link_ = std::move(link);
        // The deadline set for the request would otherwise go on applying to the channel; from
        // here the websocket timeouts take over.
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = seconds(state_.limits.timeoutSeconds);
        // With timeoutSeconds at 5, a silent peer is pinged after 5 seconds and given up after 10.
        timeout.idle_timeout = seconds(2 * state_.limits.timeoutSeconds);  // pinged at half of it
        timeout.keep_alive_pings = true;
        ws_.set_option(timeout);
        ws_.read_message_max(core::remote::kMaxMessageBytes);
        ws_.async_accept(request, [self = self()](error_code ec) { self->accepted(ec); });
    }

    void close() override {
        stall_.cancel();
        beast::get_lowest_layer(ws_).close();
    }

    void enqueue(std::shared_ptr<const std::string> message) override {
        if (finished_ || link_->dropped) return;
        // The message being written still counts, as written subtracts it only when done. With a
        // limit of 65536 and 65000 bytes queued, a message of 600 makes 65600 and the channel is
        // dropped; one of 536 just fits.
        if (queued_ + message->size() > state_.limits.queueBytes) return drop();
        queued_ += message->size();
        queue_.push_back(std::move(message));
        if (!writing_) writeNext();
    }

private:
    std::shared_ptr<ChannelSession> self() { return std::static_pointer_cast<ChannelSession>(shared_from_this()); }

    void accepted(error_code ec) {
        if (ec) return finish();
        const std::string challenge = core::remote::NewChallenge();
        enqueue(std::make_shared<const std::string>(core::remote::ChallengeMessage(challenge)));
        // Raised before the first read, so that the owner has the challenge before any command of
        // this channel can follow.
        state_.events.opened(link_, challenge);
        read();
    }

    void read() {
        ws_.async_read(buffer_, [self = self()](error_code ec, size_t) { self->received(ec); });
    }

    void received(error_code ec) {
        if (ec) return finish();
        const std::string bytes = beast::buffers_to_string(buffer_.data());
        // The bytes were copied out above; emptying the buffer here lets the next message start at
        // its beginning.
        buffer_.consume(buffer_.size());
        if (!ws_.got_text()) return drop();
        // Scanned for size and nesting before the parser sees it.
        if (!core::remote::IsFlatMessage(bytes)) return drop();
        auto command = core::remote::ReadMessage(bytes);
        if (!command) return drop();
        // Sending too fast is answered and the channel stays open, unlike a malformed message,
        // which drops it.
        if (!rate_.admit()) {
            enqueue(std::make_shared<const std::string>(
                core::remote::VerdictMessage(core::remote::Verdict::Limited, *command, 0)));
            return read();
        }
        // Raised here and lowered by the owner as it takes each command. With a limit of 16, a
        // command that comes while 16 are unhandled drops the channel, so a slow owner never faces
        // an endless backlog.
        if (link_->waiting >= state_.limits.waitingCommands) return drop();
        ++link_->waiting;
        state_.events.received(link_, std::move(*command));
        read();
    }

    void writeNext() {
        writing_ = true;
        // Cancelling the timer does not recall a handler that is already due, which then arrives
        // without an error. The number tells such a late handler that the write it watched is
        // over, so it does not drop the channel during the next one.
        const uint64_t write = ++writes_;
        stall_.expires_after(seconds(state_.limits.timeoutSeconds));
        stall_.async_wait([self = self(), write](error_code ec) {
            if (!ec && self->writing_ && self->writes_ == write) self->drop();
        });
        ws_.text(true);
        // net::buffer only points at the bytes, so the message must stay at the front of the queue
        // until written pops it.
        ws_.async_write(net::buffer(*queue_.front()), [self = self()](error_code ec, size_t) { self->written(ec); });
    }

    void written(error_code ec) {
        writing_ = false;
        stall_.cancel();
        if (ec) return drop();
        queued_ -= queue_.front()->size();
        queue_.pop_front();
        if (!queue_.empty()) writeNext();
    }

    // Marks the link before finishing, so that the owner ignores commands already handed over. A
    // plain disconnect goes straight to finish, and what the channel sent before it still counts.
    void drop() {
        if (link_) link_->dropped = true;
        finish();
    }

    void finish() {
        if (finished_) return;
        // Closing ends the pending read and write with errors, whose handlers come back here. The
        // flag lets the first call alone remove the entry and raise closed.
        finished_ = true;
        close();
        state_.remove(id_);
        state_.events.closed(id_);
    }

    Network::State& state_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    net::steady_timer stall_;
    core::remote::CommandRate rate_;
    uint64_t id_;
    std::shared_ptr<ChannelLink> link_;
    std::deque<std::shared_ptr<const std::string>> queue_;
    size_t queued_ = 0;
    bool writing_ = false;
    uint64_t writes_ = 0;
    bool finished_ = false;
};

// Reads a single request, answers it and closes the connection, or gives its stream to a channel.
// The pending read or write holds the shared pointer that keeps it alive.
class RequestSession : public NetConnection {
public:
    RequestSession(Network::State& state, tcp::socket&& socket, uint64_t id, std::string address)
        : state_(state), stream_(std::move(socket)), id_(id), address_(std::move(address)) {}

    void start() override {
        // start is also called from handlers of other connections, when one of them frees a place,
        // so the work is moved to this stream's own strand.
        net::dispatch(stream_.get_executor(), [self = self()] { self->read(); });
    }

    void close() override { stream_.close(); }

private:
    std::shared_ptr<RequestSession> self() { return std::static_pointer_cast<RequestSession>(shared_from_this()); }

    void read() {
        parser_.emplace();
        parser_->header_limit(core::remote::kMaxMessageBytes);
        parser_->body_limit(core::remote::kMaxMessageBytes);
        // The whole head within the time, however slowly it comes.
        stream_.expires_after(seconds(state_.limits.timeoutSeconds));
        http::async_read(stream_, buffer_, *parser_, [self = self()](error_code ec, size_t) { self->received(ec); });
    }

    void received(error_code ec) {
        if (ec) return finish();
        const auto& request = parser_->get();
        const std::string_view target(request.target().data(), request.target().size());
        // "/app.js?v=2" gives "/app.js". Without a question mark find returns npos and the whole
        // target is kept.
        const std::string_view path = target.substr(0, target.find('?'));
        if (websocket::is_upgrade(request)) {
            if (path != "/live") return answer("404 Not Found", "text/plain", "404 Not Found");
            const auto origin = request[http::field::origin];
            const auto host = request[http::field::host];
            if (origin.empty() || host.empty() ||
                !core::remote::OriginAllowed(std::string_view(origin.data(), origin.size()),
                                             std::string_view(host.data(), host.size())))
                return refuseUpgrade();
            // On refusal the entry stays a Request, and the answer's finish removes it as usual.
            auto link = state_.becomeChannel(id_);
            if (!link) return refuseUpgrade();
            // The channel now owns the stream and the entry under this id; the flag keeps finish
            // from closing the one or removing the other.
            handedOver_ = true;
            auto channel = std::make_shared<ChannelSession>(state_, std::move(stream_), id_);
            state_.attach(id_, channel);
            channel->accept(std::move(link), parser_->release());
            return;
        }
        const bool head = request.method() == http::verb::head;
        const auto found = state_.pages.find(std::string(path));
        if ((!head && request.method() != http::verb::get) || found == state_.pages.end())
            return answer("404 Not Found", "text/plain", "404 Not Found");
        // HEAD gets an empty body but the Content-Length that GET would have.
        answer("200 OK", found->second.second, head ? std::string() : found->second.first,
               found->second.first.size());
    }

    void refuseUpgrade() {
        answer("426 Upgrade Required", "text/plain", "426 Upgrade Required", std::nullopt, "Upgrade: websocket\r\n");
    }

    // The head is put together here, the same for every answer.
    void answer(const char* status, const std::string& type, std::string body, std::optional<size_t> length = {},
                const char* more = "") {
        // Kept in a member because the write only refers to its bytes and they must last until it
        // ends. Without a given length the body's size is used: "426 Upgrade Required" gives 20.
        text_ = std::string("HTTP/1.1 ") + status + "\r\nContent-Type: " + type +
                "\r\nContent-Length: " + std::to_string(length ? *length : body.size()) +
                "\r\nCache-Control: no-cache\r\n" + kSecurityHeaders + more + "Connection: close\r\n\r\n" + body;
        stream_.expires_after(seconds(state_.limits.timeoutSeconds));
        net::async_write(stream_, net::buffer(text_), [self = self()](error_code ec, size_t) {
            // Ends the sending side before the socket is closed. ec is the handler's own copy,
            // used here only to take a result that nobody reads.
            if (!ec) self->stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
            self->finish();
        });
    }

    void finish() {
        if (handedOver_ || finished_) return;
        finished_ = true;
        error_code ignored;
        stream_.socket().close(ignored);
        state_.remove(id_);
    }

    Network::State& state_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string text_;
    uint64_t id_;
    std::string address_;
    bool handedOver_ = false;
    bool finished_ = false;
};

}  // namespace

void Network::State::acceptNext() {
    acceptor.async_accept(net::make_strand(io), [this](error_code ec, tcp::socket socket) {
        // Closing the acceptor completes the pending accept with an error, and this test then ends
        // the chain. Any other error costs one connection and accepting goes on.
        if (!acceptor.is_open()) return;
        if (!ec) admit(std::move(socket));
        acceptNext();
    });
}

int Network::State::count(const std::string& address, Kind kind) const {
    int n = 0;
    for (const auto& [id, e] : entries)
        if (e.address == address && e.kind == kind && !e.leaving) ++n;
    return n;
}

void Network::State::admit(tcp::socket socket) {
    error_code ec;
    const tcp::endpoint peer = socket.remote_endpoint(ec);
    if (ec) return;
    socket.set_option(tcp::no_delay(true), ec);  // a press shown at once, not after a delayed ACK
    const std::string address = peer.address().to_string();
    const uint64_t id = newId();
    auto session = std::make_shared<RequestSession>(*this, std::move(socket), id, address);
    std::shared_ptr<NetConnection> leaving;
    bool now = false;
    {
        std::lock_guard lock(mutex);
        Entry entry{address, Kind::Request, false, session, nullptr, nullptr};
        // With 2 requests and 8 waiting ones allowed per address, its third to tenth at one time
        // are parked and the eleventh is closed. Channels do not count here, as they have a limit
        // of their own.
        if (count(address, Kind::Request) < limits.requestsPerAddress) {
            now = true;
        } else if (count(address, Kind::Waiting) < limits.waitingRequestsPerAddress) {
            entry.kind = Kind::Waiting;
            entry.parked = session;
        } else {
            return;  // closed as the session goes
        }
        // Parked requests, running ones and channels all count alike towards the total. At the
        // limit one has to leave before the new one is entered, so the number staying does not
        // grow past it.
        int staying = 0;
        for (const auto& [i, e] : entries) staying += e.leaving ? 0 : 1;
        if (staying >= limits.connections) {
            // Full: the oldest that has not logged in, from another address, makes room.
            const auto oldest = std::find_if(entries.begin(), entries.end(), [&](const auto& item) {
                const Entry& e = item.second;
                return !e.leaving && e.address != address && !(e.link && e.link->loggedIn);
            });
            if (oldest == entries.end()) return;
            // A parked request has no handler that would ever call remove, so its entry is erased
            // here. A running connection is only marked: closing it fails its pending operation,
            // and its finish then removes the entry.
            if (oldest->second.parked) {
                leaving = std::move(oldest->second.parked);
                entries.erase(oldest);
            } else {
                oldest->second.leaving = true;
                if (oldest->second.link) oldest->second.link->dropped = true;
                leaving = oldest->second.connection.lock();
            }
        }
        entries.emplace(id, std::move(entry));
    }
    if (leaving) leaving->close();  // on this, the only network thread
    // The entry's reference is weak, so the handler that start sets off must take over the
    // ownership before session goes out of scope.
    if (now) session->start();
}

// Gives the freed place to the address's waiting request with the lowest id and passes its
// ownership to the caller, who starts it once the mutex is released. Null when none waits.
std::shared_ptr<NetConnection> Network::State::nextWaiting(const std::string& address) {
    for (auto& [id, e] : entries)
        if (e.address == address && e.kind == Kind::Waiting && !e.leaving) {
            e.kind = Kind::Request;
            return std::move(e.parked);
        }
    return nullptr;
}

std::shared_ptr<ChannelLink> Network::State::becomeChannel(uint64_t id) {
    std::shared_ptr<ChannelLink> link;
    std::shared_ptr<NetConnection> next;
    {
        std::lock_guard lock(mutex);
        const auto it = entries.find(id);
        if (it == entries.end() || count(it->second.address, Kind::Channel) >= limits.channelsPerAddress) return nullptr;
        Entry& e = it->second;
        // The change of kind frees a request place at once, though the connection lives on, so a
        // waiting request of the same address can start now.
        e.kind = Kind::Channel;
        link = std::make_shared<ChannelLink>();
        link->id = id;
        link->address = e.address;
        e.link = link;
        next = nextWaiting(e.address);
    }
    if (next) next->start();
    return link;
}

void Network::State::attach(uint64_t id, const std::shared_ptr<NetConnection>& channel) {
    std::lock_guard lock(mutex);
    const auto it = entries.find(id);
    if (it != entries.end()) it->second.connection = channel;
}

void Network::State::remove(uint64_t id) {
    std::shared_ptr<NetConnection> next;
    {
        std::lock_guard lock(mutex);
        const auto it = entries.find(id);
        if (it == entries.end()) return;
        const std::string address = it->second.address;
        // Only a Request gives a place back here; a channel gave up its place in becomeChannel.
        const bool request = it->second.kind == Kind::Request;
        entries.erase(it);
        if (request) next = nextWaiting(address);
    }
    if (next) next->start();
}

void Network::State::closeAll() {
    error_code ignored;
    acceptor.close(ignored);
    std::vector<std::shared_ptr<NetConnection>> all;
    {
        std::lock_guard lock(mutex);
        for (auto& [id, e] : entries) {
            if (e.link) e.link->dropped = true;
            // Gathered as strong references under the lock and closed after it, so that each
            // object outlives its close call.
            if (auto c = e.parked ? e.parked : e.connection.lock()) all.push_back(std::move(c));
        }
    }
    for (const auto& c : all) c->close();
}

Network::Network(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<Network> Network::Listen(int port, PageFiles pages, NetworkLimits limits, NetworkEvents events,
                                         core::remote::Clock clock, std::function<uint64_t()> newChannelId) {
    auto state = std::make_unique<State>();
    state->pages = std::move(pages);
    state->limits = limits;
    state->events = std::move(events);
    state->clock = std::move(clock);
    state->newId = std::move(newChannelId);
    const tcp::endpoint endpoint(net::ip::address_v4::any(), net::ip::port_type(port));
    error_code ec;
    state->acceptor.open(endpoint.protocol(), ec);
    if (ec) return nullptr;
#ifndef _WIN32
    // A port left in TIME_WAIT by the last run can be taken again; on Windows this option
    // would let another program take a port in use.
    state->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
#endif
    // bind overwrites ec, so a failure to set the option above does not stop the server.
    state->acceptor.bind(endpoint, ec);
    if (!ec) state->acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) return nullptr;
    State* s = state.get();
    // Comes before the thread, because io.run returns at once when it has no work. The raw pointer
    // stays valid: the state is on the heap, and the destructor joins the thread before letting it
    // go.
    s->acceptNext();
    s->thread = std::thread([s] { s->io.run(); });
    return std::unique_ptr<Network>(new Network(std::move(state)));
}

// Must not run on the network thread, which it joins.
Network::~Network() {
    State* s = state_.get();
    net::post(s->io, [s] {
        s->closeAll();
        // Nothing more is run after this, so the handlers of the connections just closed are
        // destroyed with io and closed is not raised for them.
        s->io.stop();
    });
    s->thread.join();
}

void Network::send(uint64_t channel, std::string message) {
    State* s = state_.get();
    // One unchanging copy is shared by the queues of all receivers.
    auto shared = std::make_shared<const std::string>(std::move(message));
    net::post(s->io, [s, channel, shared] {
        std::vector<std::shared_ptr<NetConnection>> to;
        {
            std::lock_guard lock(s->mutex);
            for (const auto& [id, e] : s->entries)
                if (e.kind == State::Kind::Channel && !e.leaving && (channel == 0 || id == channel))
                    if (auto c = e.connection.lock()) to.push_back(std::move(c));
        }
        // Outside the lock, because enqueue can drop the channel, and that calls remove, which
        // takes the mutex.
        for (const auto& c : to) c->enqueue(shared);
    });
}

int Network::port() const { return state_->acceptor.local_endpoint().port(); }

// A channel counts from becomeChannel, before its handshake is done, until remove, even while it
// is leaving.
int Network::channelCount() const {
    std::lock_guard lock(state_->mutex);
    int n = 0;
    for (const auto& [id, e] : state_->entries) n += e.kind == State::Kind::Channel ? 1 : 0;
    return n;
}

}  // namespace remote
