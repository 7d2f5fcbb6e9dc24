// The phone page's server on a real loopback connection: what it refuses from a frame's
// header, nesting, fragments, a peer that never reads, commands piling up for the GUI
// thread, the rate of commands, the challenge, and the HTTP side's answers.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <cerrno>
#include <optional>
#include <string>

#include "../common/loopback_channel.h"
#include "core/remoteprotocol.h"
#include "core/scores.h"
#include "remote/server.h"
#include "support/gui_support.h"

namespace {

// The server is started with this PIN, and the first test spells the same digits out in a login
// that must be rejected, so the two change together.
constexpr const char* kPin = "246810";

// A board of ten slots whose presses are counted.
struct FakeBoard {
    core::Scores scores;
    int presses = 0;
    // The link holds a pointer to the scores and a lambda that captures this, so the board must
    // stay where it is and outlive any server built from the link.
    remote::BoardLink link() {
        remote::BoardLink l;
        l.scores = &scores;
        l.press = [this](int, core::PressDirection) { ++presses; };
        l.undo = [] {};
        l.teams = [] { return std::vector<core::remote::TeamView>{{1, "a", "0"}}; };
        return l;
    }
};

// A client frame: masked, as a page's are. length: what the header announces.
std::string frame(const std::string& payload, int opcode = 1, bool fin = true, std::optional<uint64_t> length = {}) {
    // The announced length may differ from the payload's, which lets a test send a header that
    // promises bytes that never follow.
    const uint64_t n = length ? *length : payload.size();
    std::string f(1, char((fin ? 0x80 : 0) | opcode));
    // The length takes the shortest form that fits, with the top bit of the second byte saying the
    // frame is masked. A length of 300 is written as 126, then 0x01 and 0x2C.
    if (n < 126) {
        f += char(0x80 | n);
    } else if (n < 65536) {
        f += char(0x80 | 126);
        f += char(n >> 8);
        f += char(n & 0xFF);
    } else {
        f += char(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8) f += char((n >> shift) & 0xFF);
    }
    // A fixed key keeps the frames repeatable. It is sent even with an empty payload, since the
    // masked bit has already announced it.
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    f.append(mask, 4);
    for (size_t i = 0; i < payload.size(); ++i) f += char(payload[i] ^ mask[i % 4]);
    return f;
}

// Waits for the socket to be readable while the GUI thread goes on; false on time out.
bool readable(int fd, int ms = 5000) {
    // The poll itself never blocks, so waitFor can keep running events between tries. A connection
    // closed by the other side counts as readable too; only the recv that follows tells the two
    // apart.
    return guitest::waitFor([&] {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }, ms);
}

// Owns its socket and closes it on destruction. Hand it on by reference or unique_ptr: a copy
// would close the same descriptor twice.
struct Peer {
    int fd = -1;
    // Bytes received but not yet consumed. One recv may bring several frames or a part of one, so
    // the remainder waits here for the next call.
    std::string buffer;
    std::string challenge;

    ~Peer() {
        if (fd >= 0) ::close(fd);
    }

    // Reads more into the buffer; false when the server closed the connection or sent
    // nothing within 5 s.
    bool more() {
        if (!readable(fd)) return false;
        char chunk[65536];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer.append(chunk, size_t(n));
        return true;
    }

    // The next text message; nothing when the server closed the connection or sent a close.
    std::optional<std::string> message() {
        for (;;) {
            if (buffer.size() >= 2) {
                const int opcode = buffer[0] & 0x0F;
                // The cast to uint8_t keeps a byte above 0x7F from being sign-extended. The low
                // seven bits are the length itself, or 126 or 127 when a longer length field
                // follows.
                uint64_t n = uint8_t(buffer[1]) & 0x7F;
                size_t head = 2;
                if (n == 126 && buffer.size() >= 4) {
                    n = (uint64_t(uint8_t(buffer[2])) << 8) | uint8_t(buffer[3]);
                    head = 4;
                } else if (n == 127 && buffer.size() >= 10) {
                    n = 0;
                    for (int i = 0; i < 8; ++i) n = (n << 8) | uint8_t(buffer[2 + i]);
                    head = 10;
                }
                // A head still at 2 with n at 126 or 127 means the longer length has not fully
                // arrived, so more is read first. For a 130-byte message the bytes 126, 0, 130
                // give n = 130 and head = 4, and the frame is complete at 134 bytes.
                if ((n < 126 || head > 2) && buffer.size() >= head + n) {
                    std::string payload = buffer.substr(head, n);
                    buffer.erase(0, head + n);
                    if (opcode == 8) return std::nullopt;
                    if (opcode == 9) {
                        // A ping is answered with a pong carrying the same payload, and the search
                        // for a text message goes on.
                        loopback::SendAll(fd, frame(payload, 10));
                        continue;
                    }
                    if (opcode == 1) return payload;
                    continue;
                }
            }
            if (!more()) return std::nullopt;
        }
    }

    // The next message that is not the state.
    std::optional<std::string> answer() {
        // The state can arrive between a command and its reply, so it is passed over. As with
        // message(), an empty result means a close or five seconds of silence.
        for (auto m = message(); m; m = message())
            if (m->find("\"type\":\"state\"") == std::string::npos) return m;
        return std::nullopt;
    }

    // Whether the server ends the connection within the time (what arrives is read away).
    bool closedWithin(int ms) {
        // What is read here is thrown away and does not reach the buffer, so this belongs at the
        // end of a peer's use.
        return guitest::waitFor([&] {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) return false;
            char chunk[65536];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            // A reset counts as closed as well as an orderly end: the system may send one when a
            // socket is closed with received data still unread.
            return n == 0 || (n < 0 && errno == ECONNRESET);
        }, ms);
    }
};

// A live channel past its handshake, its challenge read.
std::unique_ptr<Peer> openChannel(int port, int receiveBuffer = 0) {
    auto peer = std::make_unique<Peer>();
    peer->fd = loopback::Connect(port, receiveBuffer);
    if (peer->fd < 0) return nullptr;
    loopback::SendAll(peer->fd, loopback::ChannelRequest(port));
    // The head may come in pieces, so it is read up to its blank line before the status is judged.
    while (peer->buffer.find("\r\n\r\n") == std::string::npos)
        if (!peer->more()) return nullptr;
    const size_t end = peer->buffer.find("\r\n\r\n") + 4;
    if (peer->buffer.rfind("HTTP/1.1 101", 0) != 0) return nullptr;
    // Only the head is removed. Frames that came in the same read stay in the buffer, and the
    // challenge may be among them.
    peer->buffer.erase(0, end);
    const auto first = peer->message();
    if (!first) return nullptr;
    const QJsonObject challenge = QJsonDocument::fromJson(QByteArray::fromStdString(*first)).object();
    if (challenge.value("type").toString() != "challenge") return nullptr;
    peer->challenge = challenge.value("nonce").toString().toStdString();
    return peer;
}

// The proof is computed from the PIN and this peer's challenge, so the message is good only for
// the channel that issued the challenge.
std::string loginMessage(const Peer& peer, const std::string& pin = kPin) {
    return R"({"cmd":"login","page":"p","proof":")" + core::remote::LoginProof(pin, peer.challenge) + "\"}";
}

// The sequence number comes back in the ack or the refusal, which lets a test match each answer to
// its press.
std::string press(int seq) {
    return R"({"cmd":"press","page":"p","seq":)" + std::to_string(seq) + R"(,"slot":1,"dir":"+"})";
}

// Everything the server answers to a plain request, read to its end.
std::string request(int port, const std::string& text) {
    Peer peer;
    peer.fd = loopback::Connect(port);
    loopback::SendAll(peer.fd, text);
    // Ends when the server closes the connection, or after five seconds without data if it does
    // not.
    while (peer.more()) {
    }
    return peer.buffer;
}

class RemoteServer : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // The clock is shared by every server in the process, so a test that froze it must not leave
    // it frozen for the next one.
    void TearDown() override { remote::Server::setClockForTesting({}); }

    void start() {
        server = std::make_unique<remote::Server>(board.link());
        core::RemoteSettings settings;
        settings.pin = kPin;
        // A random port may be taken, so up to 20 are tried, from 20000 to 31999 (the upper bound
        // is exclusive).
        for (int i = 0; i < 20 && !server->running(); ++i) {
            settings.port = int(QRandomGenerator::global()->bounded(20000, 32000));
            server->start(settings);
        }
        ASSERT_TRUE(server->running());
        port = server->port();
    }

    std::unique_ptr<Peer> loggedIn() {
        auto peer = openChannel(port);
        if (!peer) return nullptr;
        loopback::SendAll(peer->fd, frame(loginMessage(*peer)));
        // The reply is compared as exact text, key order included. States are skipped, and so is a
        // refusal, which ends in nullptr once the channel closes or falls silent.
        for (auto m = peer->message(); m; m = peer->message())
            if (*m == R"({"ok":true,"type":"login"})") return peer;
        return nullptr;
    }

    // A new channel still opens and gets the state: the server lives on.
    bool stillServes() {
        // openChannel has already consumed the challenge, so the next message has to be the state.
        const auto peer = openChannel(port);
        const auto state = peer ? peer->message() : std::nullopt;
        return state && state->find("\"type\":\"state\"") != std::string::npos;
    }

    // Declared before the server so that it is destroyed after it: the server's link points into
    // the board.
    FakeBoard board;
    std::unique_ptr<remote::Server> server;
    int port = 0;
};

TEST_F(RemoteServer, AChannelBeginsWithItsOwnChallengeThenTheState) {
    const auto a = openChannel(port);
    const auto b = openChannel(port);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->challenge.size(), 64u);
    EXPECT_EQ(a->challenge.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a->challenge, b->challenge);
    // Read with message(), because answer() would skip the very state that is expected here.
    const auto state = a->message();
    ASSERT_TRUE(state);
    EXPECT_NE(state->find("\"type\":\"state\""), std::string::npos);
    // Another channel's proof is worth nothing here; its own logs in.
    loopback::SendAll(a->fd, frame(loginMessage(*b)));
    // A failed login leaves the channel open and its challenge valid, as the next login with the
    // same challenge shows.
    EXPECT_EQ(a->answer(), R"({"ok":false,"type":"login"})");
    loopback::SendAll(a->fd, frame(loginMessage(*a)));
    EXPECT_EQ(a->answer(), R"({"ok":true,"type":"login"})");
    loopback::SendAll(a->fd, frame(R"({"cmd":"login","page":"p","pin":"246810"})"));
    EXPECT_TRUE(a->closedWithin(2000)) << "a login with the PIN itself does not parse";
}

TEST_F(RemoteServer, AFrameAnnouncingMoreThan4KiBIsRefusedFromItsHeader) {
    // The first value is one byte over the limit. The other two set the top bit of a 32-bit and a
    // 64-bit number, where a signed length would turn negative.
    for (const uint64_t announced : {uint64_t(4097), uint64_t(1) << 31, uint64_t(1) << 63}) {
        const auto peer = openChannel(port);
        ASSERT_TRUE(peer);
        loopback::SendAll(peer->fd, frame("", 1, true, announced).substr(0, 14));  // the header, no payload
        EXPECT_TRUE(peer->closedWithin(2000)) << announced;
    }
    EXPECT_TRUE(stillServes());
}

TEST_F(RemoteServer, NestedOrLongMessagesCloseTheirChannelAndTheServerLivesOn) {
    // The first two texts are 1000 and 4000 bytes, under 4 KiB, so it is not their size that
    // closes the channel. The last is 4142 bytes and flat, so there only the size counts.
    const struct { const char* what; std::string text; } cases[] = {
        {"depth 500", std::string(500, '[') + std::string(500, ']')},
        {"depth 4000", std::string(4000, '{')},
        {"an array in the object", R"({"cmd":"undo","page":"p","seq":1,"x":[1]})"},
        {"over 4 KiB", R"({"cmd":"undo","page":"p","seq":1,"pad":")" + std::string(4100, 'x') + "\"}"},
    };
    for (const auto& c : cases) {
        const auto peer = loggedIn();
        ASSERT_TRUE(peer) << c.what;
        loopback::SendAll(peer->fd, frame(c.text));
        EXPECT_TRUE(peer->closedWithin(2000)) << c.what;
    }
    EXPECT_TRUE(stillServes());
    EXPECT_EQ(board.presses, 0);
}

TEST_F(RemoteServer, FragmentsAreJoinedIntoOneMessageOfAtMost4KiB) {
    const auto peer = loggedIn();
    ASSERT_TRUE(peer);
    const std::string message = press(1);
    // A ping between the fragments, as the protocol allows.
    loopback::SendAll(peer->fd, frame(message.substr(0, 10), 1, false) + frame("", 9) + frame(message.substr(10), 0));
    EXPECT_EQ(peer->answer(), R"({"cmd":"press","seq":1,"type":"ack"})");
    EXPECT_EQ(board.presses, 1);
    // Two fragments of 3000 bytes: each within the limit, the message not.
    const std::string padded = R"({"cmd":"undo","page":"p","seq":2,"pad":")" + std::string(6000, 'x') + "\"}";
    // The text is 6042 bytes, sent as 3000 and 3042, so only the joined length passes 4096.
    loopback::SendAll(peer->fd, frame(padded.substr(0, 3000), 1, false) + frame(padded.substr(3000), 0));
    EXPECT_TRUE(peer->closedWithin(2000));
    // A first fragment alone is no message: nothing is answered until the rest comes.
    const auto other = loggedIn();
    ASSERT_TRUE(other);
    loopback::SendAll(other->fd, frame(press(3).substr(0, 20), 1, false));
    QCoreApplication::processEvents();
    // A close would make the socket readable too, so this also shows that the channel stays open
    // while the message is incomplete.
    EXPECT_FALSE(readable(other->fd, 300));
    EXPECT_EQ(board.presses, 1);
}

TEST_F(RemoteServer, APeerThatNeverReadsIsClosedOnceItsQueueIsFull) {
    // A small receive buffer is asked for so that unread answers back up to the server sooner.
    const auto peer = openChannel(port, 4096);
    ASSERT_TRUE(peer);
    // Each denied or limited press is answered; the answers pile up unread.
    const std::string flood = [] {
        std::string f;
        for (int i = 1; i <= 2000; ++i) f += frame(press(i));
        return f;
    }();
    const bool closed = guitest::waitFor([&] {
        // MSG_DONTWAIT keeps a full send buffer from blocking this thread, and MSG_NOSIGNAL turns
        // a write to a closed connection into an error instead of a signal that would end the test
        // program.
        const ssize_t n = ::send(peer->fd, flood.data(), flood.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        return n < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
    }, 20000);
    EXPECT_TRUE(closed) << "the server kept the channel";
    EXPECT_TRUE(guitest::waitFor([&] { return server->connectionCount() == 0; }));
    EXPECT_TRUE(stillServes());
}

TEST_F(RemoteServer, CommandsPilingUpForTheGuiThreadCloseTheChannelAndNoneIsApplied) {
    const auto peer = loggedIn();
    ASSERT_TRUE(peer);
    // The GUI thread is busy (this test does not run its events): 17 commands wait for it.
    std::string burst;
    // With the login this makes 18 commands, still within the 20 a second of the rate test, so it
    // is the waiting limit that closes the channel.
    for (int i = 1; i <= server->kWaitingCommands + 1; ++i) burst += frame(press(i));
    loopback::SendAll(peer->fd, burst);
    // A plain poll instead of readable(), which would run the GUI thread's events and let the
    // waiting commands through.
    pollfd p{peer->fd, POLLIN, 0};
    ASSERT_GT(::poll(&p, 1, 5000), 0) << "the server closed nothing";
    char byte;
    EXPECT_LE(::recv(peer->fd, &byte, 1, 0), 0) << "the channel is closed before the GUI thread runs";
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(board.presses, 0) << "what waited is not applied later in a burst";
    // Sixteen waiting are fine.
    const auto other = loggedIn();
    ASSERT_TRUE(other);
    burst.clear();
    for (int i = 1; i <= server->kWaitingCommands; ++i) burst += frame(press(100 + i));
    loopback::SendAll(other->fd, burst);
    EXPECT_TRUE(guitest::waitFor([&] { return board.presses == server->kWaitingCommands; }));
}

TEST_F(RemoteServer, MoreThan20CommandsASecondAreRefusedAndSaidSo) {
    // All within one second of a clock that stands still, however slow the machine.
    const auto now = std::chrono::steady_clock::now();
    remote::Server::setClockForTesting([now] { return now; });
    // Replaces the server from SetUp with one created after the clock was frozen.
    start();
    const auto peer = loggedIn();
    ASSERT_TRUE(peer);
    int acks = 0, limited = 0;
    // The login was one of this second's 20.
    for (int i = 1; i <= 25; ++i) {
        // Each answer is read before the next press is sent, so the presses do not pile up and
        // meet the waiting limit instead.
        loopback::SendAll(peer->fd, frame(press(i)));
        const auto answer = peer->answer();
        ASSERT_TRUE(answer) << i;
        if (*answer == R"({"cmd":"press","seq":)" + std::to_string(i) + R"(,"type":"ack"})") ++acks;
        if (*answer == R"({"seq":)" + std::to_string(i) + R"(,"type":"limited"})") ++limited;
    }
    // 20 commands less the login leave 19 presses, and the other 6 of the 25 are limited. The
    // count on the board shows that a limited press is not applied.
    EXPECT_EQ(acks, 19);
    EXPECT_EQ(limited, 6);
    EXPECT_EQ(board.presses, acks);
}

TEST_F(RemoteServer, TheHttpSidesAnswers) {
    const std::string page = request(port, "GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(page.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << page.substr(0, 60);
    EXPECT_NE(page.find("\r\nContent-Security-Policy: default-src 'self'; frame-ancestors 'none'\r\n"), std::string::npos);
    EXPECT_NE(page.find("\r\nX-Content-Type-Options: nosniff\r\n"), std::string::npos);
    for (const char* path : {"/app.js", "/style.css", "/noble/hmac.js", "/noble/sha256.js"}) {
        const std::string answer = request(port, std::string("GET ") + path + " HTTP/1.1\r\nHost: x\r\n\r\n");
        EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << path;
        EXPECT_NE(answer.find("\r\nContent-Security-Policy: "), std::string::npos) << path;
    }
    // The same upgrade request that opens a channel elsewhere, but naming a foreign address, is
    // turned down with 426.
    const std::string refused = request(port, loopback::ChannelRequest(port, "/live", "http://evil.example"));
    EXPECT_EQ(refused.rfind("HTTP/1.1 426 Upgrade Required\r\n", 0), 0u) << refused.substr(0, 60);
    EXPECT_NE(refused.find("\r\n\r\n426 Upgrade Required"), std::string::npos);
    // Only the exact path opens a channel: a longer path, a mere prefix match and the page's own
    // path all get 404, although a plain GET of "/" succeeds.
    for (const char* path : {"/live/anything", "/livex", "/"}) {
        const std::string answer = request(port, loopback::ChannelRequest(port, path));
        EXPECT_EQ(answer.rfind("HTTP/1.1 404 Not Found\r\n", 0), 0u) << path << ": " << answer.substr(0, 40);
    }
}

TEST_F(RemoteServer, ARequestsHeadMustArriveWithinFiveSeconds) {
    Peer slow;
    slow.fd = loopback::Connect(port);
    // The blank line that ends the head is left out, so the request stays unfinished.
    loopback::SendAll(slow.fd, "GET / HTTP/1.1\r\n");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(slow.closedWithin(8000));
    const auto took = std::chrono::steady_clock::now() - started;
    // The measurement starts after connecting and sending, so it can come out a little under five
    // seconds. The lower bound still rules out a server that closes at once.
    EXPECT_GE(took, std::chrono::milliseconds(4500));
}

TEST_F(RemoteServer, StoppingClosesEveryConnectionAtOnce) {
    const auto a = loggedIn();
    // One connection is a logged-in channel and this one is stuck in the middle of its head, so
    // stopping has to end both kinds.
    Peer waiting;
    waiting.fd = loopback::Connect(port);
    loopback::SendAll(waiting.fd, "GET / HTTP/1.1\r\n");
    ASSERT_TRUE(a);
    const auto started = std::chrono::steady_clock::now();
    server->stop();
    // stop() must not sit out the five seconds that an unfinished head is allowed.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_TRUE(a->closedWithin(1000));
    EXPECT_TRUE(waiting.closedWithin(1000));
}

}  // namespace
