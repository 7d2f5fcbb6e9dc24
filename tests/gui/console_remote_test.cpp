// 手机遥控 in the console and the board's side of the phone page: starting and stopping,
// what the console shows while it runs, its settings file, the port taken, and that a
// page's press and undo are the board's own (rule, sound, undo step).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTest>

#include "../common/loopback_channel.h"
#include "console_controls.h"
#include "board/changelog.h"
#include "board/console.h"
#include "board/countdown.h"
#include "board/ranking.h"
#include "board_common.h"
#include "core/durable.h"
#include "core/journal.h"
#include "core/remotesettings.h"
#include "core/system.h"
#include "remote/addresses.h"
#include "remote/server.h"
#include "sound_output.h"
#include "support/gui_support.h"
#include "support/remote_channels.h"

using boardtest::Board;
using namespace soundtest;

namespace {

// A live channel opened over loopback as a page opens it; -1 when the handshake failed.
int openChannel(int port) {
    // A descriptor that is returned belongs to the caller, who closes it; each path that returns
    // -1 leaves nothing open.
    const int fd = loopback::Connect(port);
    if (fd < 0) return -1;
    loopback::SendAll(fd, loopback::ChannelRequest(port));
    // "HTTP/1.1 101" is exactly 12 characters, the start of the reply that accepts a change of
    // protocol. The array has no terminating zero, so the comparison builds its string from the
    // pointer and the length. The rest of the reply stays unread in the socket, and
    // closedByTheOtherEnd reads past it later.
    char head[12] = {};
    // MSG_WAITALL holds recv back until all 12 bytes are there or the connection ends, so a reply
    // that arrives in pieces is not taken for a refusal. The call blocks this thread without
    // running Qt events: the server's answer cannot depend on this thread's event loop.
    if (::recv(fd, head, sizeof head, MSG_WAITALL) != sizeof head || std::string(head, 12) != "HTTP/1.1 101") {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the other end has closed the connection: reads what is left until it ends.
bool closedByTheOtherEnd(int fd) {
    // Five seconds without data make recv fail with a timeout, which comes out below as false. A
    // server that forgets to close a channel then fails the test and does not hang it.
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[4096];
    for (;;) {
        // Data still queued, such as the remainder of the handshake's reply, is read and dropped;
        // the end of the stream shows only after it.
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0) return true;
        // A peer that closes with unread data of ours sends a reset in place of an orderly end,
        // and that counts as closed as well. Other errors, the timeout among them, do not.
        if (n < 0) return errno == ECONNRESET;
    }
}

// Below the system's range for the local ends of connections (32768 and up on Linux), which
// the other tests and programs on the machine take from.
int randomPort() { return int(QRandomGenerator::global()->bounded(20000, 32000)); }

// Writes the file through the program's own formatter, so the tests that use it do not depend on
// the exact text. The callers write it before they build the BoardWindow, since with start set the
// board begins the remote by itself.
void writeRemoteIni(const Board& data, int port, const char* pin, bool start) {
    data.folder.writeBytes("opt/remote.ini", core::FormatRemoteSettings({port, pin, start}));
}

TEST(ConsoleRemote, TheButtonStartsAndStopsItAndTheConsoleShowsWhereToGo) {
    Board data;
    // With start off it is the button below that starts the server, and the empty PIN makes that
    // start draw a random one.
    writeRemoteIni(data, randomPort(), "", false);
    BoardWindow board;
    boardtest::showWhole(board);
    board.console().open();
    OperatorConsole& console = *board.console().window();
    remote::Server& server = board.remoteServer();
    EXPECT_FALSE(server.running());
    EXPECT_EQ(consoletest::control<QPushButton>(console, "remoteButton")->text(), QStringLiteral("手机遥控"));
    EXPECT_TRUE(consoletest::control<QLabel>(console, "remotePin")->text().isEmpty());

    consoletest::control<QPushButton>(console, "remoteButton")->click();
    ASSERT_TRUE(server.running());
    EXPECT_TRUE(consoletest::control<QPushButton>(console, "remoteButton")->isChecked());
    // An empty PIN in the file: a new random one of six digits.
    EXPECT_TRUE(core::IsRemotePin(server.pin()));
    EXPECT_EQ(server.pin().size(), 6u);
    EXPECT_EQ(consoletest::control<QLabel>(console, "remotePin")->text(), QStringLiteral("遥控密码：") + QString::fromStdString(server.pin()));
    // The label is expected to hold one address a line, in the order this function returns them.
    // On a machine where it returns none, the address and QR code checks are skipped, so the test
    // still passes without a network.
    const std::vector<std::string> addresses = remote::LocalIPv4Addresses();
    QStringList expected;
    for (const std::string& a : addresses)
        expected << QStringLiteral("http://%1:%2/").arg(QString::fromStdString(a)).arg(server.port());
    if (!addresses.empty()) {
        // The expected lines carry server.port(), not the port of the file, because a start moves
        // on to a later port when the first is taken.
        EXPECT_EQ(consoletest::control<QLabel>(console, "remoteAddresses")->text(), expected.join('\n'));
        // isHidden asks about the label's own state, so the answer does not depend on whether the
        // widgets around it are on the screen.
        EXPECT_FALSE(consoletest::control<QLabel>(console, "remoteQrCode")->isHidden());
        EXPECT_FALSE(consoletest::control<QLabel>(console, "remoteQrCode")->pixmap().isNull());
    }
    // Nothing of it on the board.
    for (QLabel* label : board.findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("遥控"))) << label->objectName().toStdString();

    // Stopping closes every connection.
    const int channel = openChannel(server.port());
    ASSERT_GE(channel, 0);
    // The click below has to meet a connection the server already counts; otherwise the closed
    // channel would say nothing about how a stop treats its open connections.
    ASSERT_TRUE(guitest::waitFor([&] { return server.connectionCount() == 1; }));
    consoletest::control<QPushButton>(console, "remoteButton")->click();
    EXPECT_FALSE(server.running());
    // The read blocks this thread, so no Qt event handled here afterwards can be what closes the
    // channel.
    EXPECT_TRUE(closedByTheOtherEnd(channel));
    ::close(channel);
    // A stopped console looks as it did before the first start: button up, PIN, addresses and QR
    // code gone.
    EXPECT_FALSE(consoletest::control<QPushButton>(console, "remoteButton")->isChecked());
    EXPECT_TRUE(consoletest::control<QLabel>(console, "remotePin")->text().isEmpty());
    EXPECT_TRUE(consoletest::control<QLabel>(console, "remoteAddresses")->text().isEmpty());
    EXPECT_TRUE(consoletest::control<QLabel>(console, "remoteQrCode")->isHidden());
}

TEST(ConsoleRemote, TheSettingsAreWrittenToItsFileWhenChanged) {
    Board data;
    // No server is started in this test, so a fixed port cannot collide with anything on the
    // machine.
    writeRemoteIni(data, 8765, "", false);
    BoardWindow board;
    boardtest::showWhole(board);
    board.console().open();
    OperatorConsole& console = *board.console().window();
    EXPECT_EQ(consoletest::control<QSpinBox>(console, "remotePortSetting")->value(), 8765);

    consoletest::control<QSpinBox>(console, "remotePortSetting")->setValue(9123);
    // setValue and setText do not emit editingFinished; in Qt that comes with Return or with the
    // loss of focus. The test emits it by hand after each change, to stand for the operator
    // leaving the field.
    emit consoletest::control<QSpinBox>(console, "remotePortSetting")->editingFinished();
    consoletest::control<QLineEdit>(console, "remotePinSetting")->setText("135790");
    emit consoletest::control<QLineEdit>(console, "remotePinSetting")->editingFinished();
    consoletest::control<QCheckBox>(console, "remoteStartSetting")->click();
    // The exact bytes: CRLF line ends and the keys in the order port, pin, start. The three edits
    // add up in one file, so writing one setting must not lose the others.
    EXPECT_EQ(data.folder.readBytes("opt/remote.ini"), "[remote]\r\nport=9123\r\npin=135790\r\nstart=1\r\n");
    // A PIN that is not four to eight digits is not kept.
    consoletest::control<QLineEdit>(console, "remotePinSetting")->setText("12");
    emit consoletest::control<QLineEdit>(console, "remotePinSetting")->editingFinished();
    // Two digits are too few: the field is emptied, and the file's PIN becomes empty as well. The
    // earlier 135790 does not come back, so the next start would draw a random PIN.
    EXPECT_EQ(consoletest::control<QLineEdit>(console, "remotePinSetting")->text(), "");
    EXPECT_EQ(core::ParseRemoteSettings(data.folder.readBytes("opt/remote.ini")).pin, "");
}

// The empty field says what a start then uses: a random PIN of as many digits as it has.
TEST(ConsoleRemote, TheEmptyPinFieldTellsTheRandomPinsLength) {
    // No remote.ini is written here, so the PIN field is empty from the defaults.
    Board data;
    BoardWindow board;
    boardtest::showWhole(board);
    board.console().open();
    OperatorConsole& console = *board.console().window();
    // 六位 in the placeholder means six digits. This check ties the wording to the generator:
    // whoever changes the length of the random PIN is stopped here and has to change the text too.
    ASSERT_EQ(core::RandomRemotePin().size(), 6u);
    EXPECT_EQ(consoletest::control<QLineEdit>(console, "remotePinSetting")->placeholderText(), QStringLiteral("每次随机六位"));
}

TEST(ConsoleRemote, DigitsTypedIntoTheFieldsAreTheFieldsNotTheBoardsKeys) {
    Board data;
    BoardWindow board;
    boardtest::showWhole(board);
    board.console().open();
    OperatorConsole& console = *board.console().window();
    // In Qt a widget has the focus only while its window is the active one, so the window is
    // activated before setFocus and the result is waited for.
    console.activateWindow();
    consoletest::control<QLineEdit>(console, "remotePinSetting")->setFocus();
    ASSERT_TRUE(guitest::waitFor([&] { return consoletest::control<QLineEdit>(console, "remotePinSetting")->hasFocus(); }));
    QTest::keyClicks(consoletest::control<QLineEdit>(console, "remotePinSetting"), "4321");
    EXPECT_EQ(consoletest::control<QLineEdit>(console, "remotePinSetting")->text(), "4321");
    // On the board a digit key selects the slot of that number. Had the four digits leaked
    // through, the last of them would have left slot 1 selected; 0 means that no slot is.
    EXPECT_EQ(board.selection().slot(), 0);
}

TEST(ConsoleRemote, StartsWithTheBoardWhenItsFileSaysSo) {
    Board data;
    const int port = randomPort();
    // A PIN of four digits, given by the file, is used as it stands; only an empty one is
    // replaced.
    writeRemoteIni(data, port, "2468", true);
    BoardWindow board;
    boardtest::showWhole(board);
    ASSERT_TRUE(guitest::waitFor([&] { return board.remoteServer().running(); }));
    EXPECT_EQ(board.remoteServer().pin(), "2468");
    // The port drawn may be in use by another program, and the start then goes on to one of the
    // next ten. The test therefore accepts a range.
    EXPECT_GE(board.remoteServer().port(), port);
    EXPECT_LE(board.remoteServer().port(), port + 10);
}

TEST(ConsoleRemote, ABoardStartedBySavingTakesThePortOnceItsPredecessorLetsGo) {
    Board data;
    // The predecessor: the folder's holder, and a server on the port its file names.
    auto predecessorLock = core::FolderLock::TryTake(core::JournalFolder());
    ASSERT_TRUE(predecessorLock);
    // Declared before the predecessor, which keeps a pointer to it: locals are destroyed in
    // reverse order, so the scores outlast the server. The link's functions do nothing, because
    // this server is here just to occupy a port.
    core::Scores scores;
    auto predecessor = std::make_unique<remote::Server>(remote::BoardLink{
        &scores, [](int, core::PressDirection) {}, [] {}, [] { return std::vector<core::remote::TeamView>(); }});
    ASSERT_TRUE(predecessor->start({randomPort(), "2468", false}));
    // Read back from the running server, since the random port may have been taken and a later one
    // used. The file must name the port that is really occupied, or the board would find its own
    // free at once.
    const int port = predecessor->port();
    writeRemoteIni(data, port, "2468", true);

    BoardWindow board;
    boardtest::showWhole(board);
    // The folder's lock is still held by the test, so the board's journal is waiting for it.
    ASSERT_TRUE(board.journal().waits());
    // Once the first frame's calls have run, the remote has tried, and waits.
    bool drawn = false;
    board.whenFirstFrameDrawn([&] { drawn = true; });
    ASSERT_TRUE(guitest::waitFor([&] { return drawn; }));
    // Checked only after the first frame's calls have run; before them a stopped server would
    // prove nothing, since the board might not have tried yet.
    EXPECT_FALSE(board.remoteServer().running());
    // The port is let go first and the folder second, both before the wait, so the board finds the
    // port free once the folder is its own.
    predecessor.reset();
    predecessorLock.reset();
    ASSERT_TRUE(guitest::waitFor([&] { return board.remoteServer().running(); }, 5000));
    // The very port of the file, where an ordinary start would have moved to the next one. That is
    // the difference between waiting for a predecessor and finding a port taken by a stranger:
    // phones that know the old address still reach the board.
    EXPECT_EQ(board.remoteServer().port(), port);
}

TEST(ConsoleRemote, ATakenPortGivesTheNextFreeOne) {
    core::Scores scores;
    remote::BoardLink link{&scores, [](int, core::PressDirection) {}, [] {}, [] { return std::vector<core::remote::TeamView>(); }};
    remote::Server first(link), second(link);
    const int port = randomPort();
    ASSERT_TRUE(first.start({port, "1234", false}));
    // Asks for the port the first server really got, not for the one drawn, so the two are sure to
    // meet.
    ASSERT_TRUE(second.start({first.port(), "1234", false}));
    // A range, not first.port() + 1, because that port may be in use by another program too.
    EXPECT_GT(second.port(), first.port());
    EXPECT_LE(second.port(), first.port() + remote::Server::kPortsAfter);
}

TEST(ConsoleRemote, EveryPortTakenSaysSoAndStaysStopped) {
    // Eleven ports in a row, each taken by a listening socket.
    std::vector<int> taking;
    int first = 0;
    for (int attempt = 0; attempt < 20 && taking.size() < 11; ++attempt) {
        // An attempt that met a taken port leaves its sockets here. If first + 4 was in use, four
        // are open, and they are closed before a new start is drawn. The attempt that reaches
        // eleven ends the loop with its sockets still open.
        for (int fd : taking) ::close(fd);
        taking.clear();
        first = randomPort();
        for (int p = first; p <= first + 10; ++p) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in at{};
            at.sin_family = AF_INET;
            at.sin_port = htons(uint16_t(p));
            // Bound on all local addresses, so that the port is taken whichever of them the server
            // wants.
            at.sin_addr.s_addr = htonl(INADDR_ANY);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(fd, 1) != 0) {
                ::close(fd);
                break;
            }
            taking.push_back(fd);
        }
    }
    ASSERT_EQ(taking.size(), 11u) << "no eleven free ports in a row";
    Board data;
    // The file names the first of the eleven ports; the start may try that one and the ten after
    // it, and each is occupied.
    writeRemoteIni(data, first, "", false);
    BoardWindow board;
    boardtest::showWhole(board);
    board.console().open();
    OperatorConsole& console = *board.console().window();
    consoletest::control<QPushButton>(console, "remoteButton")->click();
    EXPECT_FALSE(board.remoteServer().running());
    EXPECT_FALSE(consoletest::control<QPushButton>(console, "remoteButton")->isChecked());
    // The message names the first and the last port tried: for 21000 it reads 21000 至 21010.
    EXPECT_EQ(consoletest::control<QLabel>(console, "remoteAddresses")->text(),
              QStringLiteral("端口 %1 至 %2 都已被占用，请在下面换一个端口").arg(first).arg(first + 10));
    // The sockets have to stay open until the click has been judged, so they are closed last.
    for (int fd : taking) ::close(fd);
}

TEST(ConsoleRemote, APagesPressIsATilesAndItsUndoTakesBackItsOwn) {
    Board data(soundSettings("1"));
    writeSounds(data);
    // With start off the board leaves the server alone, and the test starts it directly with the
    // settings of this file, without opening the console.
    writeRemoteIni(data, randomPort(), "7777", false);
    BoardWindow board;
    boardtest::showWhole(board);
    remote::Server& server = board.remoteServer();
    ASSERT_TRUE(server.start(core::LoadRemoteSettings()));
    remotetest::Channels page(server);

    const std::string press3 = R"({"cmd":"press","page":"p","seq":1,"slot":3,"dir":"+"})";
    // Refused before the login, and the refusal does not use up the number: the same message with
    // seq 1 is applied once the page has given the PIN.
    EXPECT_EQ(page.receive(1, "192.168.5.9", press3), R"({"seq":1,"type":"denied"})");
    EXPECT_EQ(board.scores().text(3), "50");
    EXPECT_EQ(page.login(1, "7777", "192.168.5.9"), R"({"ok":true,"type":"login"})");

    // A press plays the add sound, as the tile's right half does.
    size_t start = quietOffset();
    EXPECT_EQ(page.receive(1, "192.168.5.9", press3), R"({"cmd":"press","seq":1,"type":"ack"})");
    EXPECT_EQ(board.scores().text(3), "51");
    EXPECT_EQ(board.scoreLabel(3)->text(), "51");
    ASSERT_TRUE(guitest::waitFor([&] { return findFrom(played(), addSamples(), start) != std::string::npos; }, 10000));
    // Resent after a reconnect: answered, applied once.
    EXPECT_EQ(page.receive(1, "192.168.5.9", press3), R"({"cmd":"press","seq":1,"type":"ack"})");
    // The page's id and seq together mark a message as already seen. The resend gets the same
    // acknowledgement, so the page can stop repeating it, while the score stays at 51 and does not
    // become 52.
    EXPECT_EQ(board.scores().text(3), "51");
    // A new offset, so the search below starts behind the add sound of the first press.
    start = quietOffset();
    page.receive(1, "192.168.5.9", R"({"cmd":"press","page":"p","seq":2,"slot":4,"dir":"-"})");
    EXPECT_EQ(board.scores().text(4), "49");
    ASSERT_TRUE(guitest::waitFor([&] { return findFrom(played(), subtractSamples(), start) != std::string::npos; }, 10000));

    // The board's undo takes a page's press back; the page's undo takes back the page's own
    // last press still standing, never a tile's, and the board's undo takes that back again.
    board.scoring().undo();
    // The newest step is the page's press on slot 4, so the board's undo brings 49 back to 50.
    // That press no longer stands when the page asks for an undo of its own.
    EXPECT_EQ(board.scores().text(4), "50");
    boardtest::click(board, 6, board.tile(6)->width() - 10);
    EXPECT_EQ(board.scores().text(6), "51");
    page.receive(1, "192.168.5.9", R"({"cmd":"undo","page":"p","seq":3})");
    EXPECT_EQ(board.scores().text(6), "51");
    // Of the page's two presses only the one on slot 3 still stands, so 51 goes back to 50. The
    // tile press on slot 6 is newer, yet it keeps its 51.
    EXPECT_EQ(board.scores().text(3), "50");
    EXPECT_EQ(board.scores().text(4), "50");
    // The page's undo is itself a step of the board's history, and the newest one: undoing it puts
    // slot 3 back to 51.
    board.scoring().undo();
    EXPECT_EQ(board.scores().text(3), "51");

    // A hidden slot is not scored; a message that does not parse changes nothing.
    EXPECT_EQ(page.receive(1, "192.168.5.9", R"({"cmd":"press","page":"p","seq":4,"slot":11,"dir":"+"})"), "closed");
}

TEST(ConsoleRemote, EachPageUndoesItsOwnPressAndTheLogNamesThePage) {
    Board data;
    writeRemoteIni(data, randomPort(), "7777", false);
    BoardWindow board;
    boardtest::showWhole(board);
    remote::Server& server = board.remoteServer();
    ASSERT_TRUE(server.start(core::LoadRemoteSettings()));
    remotetest::Channels page(server);
    page.login(1, "7777", "192.168.5.9");
    // Both channels come from the same address, as two phones behind one router would. The page
    // field of the messages is what tells them apart.
    page.login(2, "7777", "192.168.5.9");
    const auto send = [&](uint64_t channel, const std::string& message) {
        return page.receive(channel, "192.168.5.9", message);
    };
    send(1, R"({"cmd":"press","page":"a","seq":1,"slot":1,"dir":"+","name":"评委1"})");
    send(2, R"({"cmd":"press","page":"b","seq":1,"slot":1,"dir":"+","name":"评委2"})");
    send(2, R"({"cmd":"press","page":"b","seq":2,"slot":2,"dir":"-","name":"评委2"})");
    boardtest::click(board, 3, board.tile(3)->width() - 10);
    // Scores start at 0 here and a press counts 1: slot 1 has two presses up, from a and b, slot 2
    // one down from b, and slot 3 one up from its tile.
    ASSERT_EQ(board.scores().text(1), "2");
    ASSERT_EQ(board.scores().text(2), "-1");
    ASSERT_EQ(board.scores().text(3), "1");

    // Page a's undo takes back its press on slot 1, though page b and the tile pressed later.
    EXPECT_EQ(send(1, R"({"cmd":"undo","page":"a","seq":2,"name":"评委1"})"), R"({"cmd":"undo","seq":2,"type":"ack"})");
    // Only a's own point goes, from 2 to 1; the point that page b gave the same slot stays.
    EXPECT_EQ(board.scores().text(1), "1");
    EXPECT_EQ(board.scores().text(2), "-1");
    EXPECT_EQ(board.scores().text(3), "1");
    send(1, R"({"cmd":"undo","page":"a","seq":3,"name":"评委1"})");  // nothing of a's is left
    EXPECT_EQ(board.scores().text(1), "1");
    EXPECT_EQ(board.scores().text(3), "1");
    send(2, R"({"cmd":"undo","page":"b","seq":3,"name":"评委2"})");
    // The newest press of b is the one on slot 2, so -1 returns to 0, and its older press on slot
    // 1 still counts.
    EXPECT_EQ(board.scores().text(2), "0");
    EXPECT_EQ(board.scores().text(1), "1");

    // The log: 手机 and 撤销 with the page's name, the tile's press without one.
    const std::vector<core::ChangeLogEntry> recent = board.changeLog().recent();  // newest first
    // Four presses and two undos that changed something make six entries. Page a's second undo
    // found nothing and leaves no entry: in the list below the undo on slot 2 is followed directly
    // by the one on slot 1.
    ASSERT_GE(recent.size(), 6u);
    const struct { int slot; const char* source; const char* device; } expected[] = {
        {2, "撤销", "评委2"}, {1, "撤销", "评委1"}, {3, "鼠标", ""}, {2, "手机", "评委2"}, {1, "手机", "评委2"}, {1, "手机", "评委1"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(recent[i].slot, expected[i].slot) << i;
        EXPECT_EQ(core::ChangeSourceName(recent[i].source), QString::fromUtf8(expected[i].source)) << i;
        EXPECT_EQ(recent[i].device, QString::fromUtf8(expected[i].device)) << i;
    }
}

TEST(ConsoleRemote, AHiddenSlotIsNotScoredFromAPage) {
    // The third name is empty, so slot 3 has no tile on the board, while slot 4 has one. The two
    // presses differ in nothing else but their numbers.
    Board data(boardtest::workedSettings(), {"甲", "乙", "", "丁", "", "", "", "", "", ""});
    writeRemoteIni(data, randomPort(), "7777", false);
    BoardWindow board;
    boardtest::showWhole(board);
    remote::Server& server = board.remoteServer();
    ASSERT_TRUE(server.start(core::LoadRemoteSettings()));
    remotetest::Channels page(server);
    page.login(1, "7777", "192.168.5.9");
    page.receive(1, "a", R"({"cmd":"press","page":"p","seq":1,"slot":3,"dir":"+"})");
    page.receive(1, "a", R"({"cmd":"press","page":"p","seq":2,"slot":4,"dir":"+"})");
    EXPECT_EQ(board.scores().text(3), "0");
    // The login belongs to the channel: these presses give another address than the login did, and
    // the one on slot 4 still counts. That also shows slot 3 was refused for being hidden and not
    // for a missing PIN.
    EXPECT_EQ(board.scores().text(4), "1");
}

TEST(ConsoleRemote, ClosingTheBoardStopsIt) {
    Board data;
    writeRemoteIni(data, randomPort(), "7777", true);
    BoardWindow board;
    boardtest::showWhole(board);
    ASSERT_TRUE(guitest::waitFor([&] { return board.remoteServer().running(); }));
    const int channel = openChannel(board.remoteServer().port());
    ASSERT_GE(channel, 0);
    // Closing the board asks a question in a modal box, so the answer 是 has to be arranged before
    // close() is called.
    guitest::Boxes boxes(QStringLiteral("是"));
    board.close();
    // Checked while the board object still exists: it is the closing that stops the server, not
    // the destructor.
    EXPECT_FALSE(board.remoteServer().running());
    EXPECT_TRUE(closedByTheOtherEnd(channel));
    ::close(channel);
}

}  // namespace

TEST(ConsoleRemote, APagesCountdownAndRankingCommandsAreTheConsoles) {
    Board data;
    writeRemoteIni(data, randomPort(), "7777", false);
    BoardWindow board;
    boardtest::showWhole(board);
    remote::Server& server = board.remoteServer();
    ASSERT_TRUE(server.start(core::LoadRemoteSettings()));
    remotetest::Channels page(server);
    const std::string start = R"({"cmd":"timer-start","page":"p","seq":1})";
    EXPECT_EQ(page.receive(1, "192.168.5.9", start), R"({"seq":1,"type":"denied"})") << "only after the PIN";
    // The refused command must leave no trace on the board either.
    EXPECT_FALSE(board.countdown().state().shown());
    EXPECT_EQ(page.login(1, "7777", "192.168.5.9"), R"({"ok":true,"type":"login"})");
    EXPECT_EQ(page.receive(1, "192.168.5.9", start), R"({"cmd":"timer-start","seq":1,"type":"ack"})");
    EXPECT_TRUE(board.countdown().state().running());
    EXPECT_EQ(page.receive(1, "192.168.5.9", start), R"({"cmd":"timer-start","seq":1,"type":"ack"})");
    // A second timer-start pauses a running countdown, as seq 2 shows below. That the clock still
    // runs after the resend therefore proves it was not applied again.
    EXPECT_TRUE(board.countdown().state().running()) << "a resend is applied once";
    page.receive(1, "192.168.5.9", R"({"cmd":"timer-start","page":"p","seq":2})");
    // The same command under a new seq is a new press of the button, and on a running countdown it
    // means pause.
    EXPECT_EQ(board.countdown().state().state(), core::Countdown::State::Paused);
    page.receive(1, "192.168.5.9", R"({"cmd":"timer-reset","page":"p","seq":3})");
    EXPECT_FALSE(board.countdown().state().shown());
    page.receive(1, "192.168.5.9", R"({"cmd":"ranking","page":"p","seq":4})");
    EXPECT_TRUE(board.ranking().shown());
    page.receive(1, "192.168.5.9", R"({"cmd":"ranking","page":"p","seq":5})");
    // The ranking command is a switch as well: seq 4 shows it, seq 5 takes it away.
    EXPECT_FALSE(board.ranking().shown());
}

TEST(ConsoleRemote, TheConsoleShowsTheWrongPinsOfTheLastMinute) {
    // The board's monotonic clock, which its server's PIN throttle reads, moved by the test.
    struct FixedClock {
        // Starts from the real time, read before the replacement is installed, so the clock does
        // not jump when the test takes it over. The installed function keeps this object's
        // address, so the object must not be copied or moved. The destructor puts the real clock
        // back even when an ASSERT leaves the test early.
        std::chrono::nanoseconds now = core::MonotonicNow();
        FixedClock() { core::SetMonotonicClockForTesting([this] { return now; }); }
        ~FixedClock() { core::SetMonotonicClockForTesting({}); }
    } clock;
    auto& now = clock.now;
    Board data;
    writeRemoteIni(data, randomPort(), "7777", false);
    BoardWindow board;
    boardtest::showWhole(board);
    board.console().open();
    OperatorConsole& console = *board.console().window();
    EXPECT_TRUE(consoletest::control<QLabel>(console, "remoteWrongPins")->text().isEmpty()) << "nothing while it is stopped";
    consoletest::control<QPushButton>(console, "remoteButton")->click();
    remote::Server& server = board.remoteServer();
    ASSERT_TRUE(server.running());
    remotetest::Channels page(server);
    EXPECT_EQ(consoletest::control<QLabel>(console, "remoteWrongPins")->text(), QStringLiteral("密码错误次数：0"));
    // Twelve wrong PINs, one a second, each on a channel of its own and spread over three
    // addresses with four apiece. The console's number is the sum over the addresses.
    for (int i = 0; i < 12; ++i) {
        const std::string address = "192.168.5." + std::to_string(10 + i % 3);
        EXPECT_EQ(page.login(uint64_t(i + 1), "1111", address), R"({"ok":false,"type":"login"})") << i;
        now += std::chrono::seconds(1);
    }
    EXPECT_EQ(consoletest::control<QLabel>(console, "remoteWrongPins")->text(), QStringLiteral("密码错误次数：12"));
    // A minute after the first, it leaves the count as the seconds go.
    now += std::chrono::seconds(48);
    // The loop moved the clock 12 seconds and the line above 48 more, so the first wrong PIN is
    // now 60 seconds old and drops out, while the second, at 59, still counts: 12 becomes 11. The
    // label follows a little after the clock, hence the wait.
    ASSERT_TRUE(guitest::waitFor([&] { return consoletest::control<QLabel>(console, "remoteWrongPins")->text() == QStringLiteral("密码错误次数：11"); }));
    consoletest::control<QPushButton>(console, "remoteButton")->click();
    EXPECT_TRUE(consoletest::control<QLabel>(console, "remoteWrongPins")->text().isEmpty());
}
