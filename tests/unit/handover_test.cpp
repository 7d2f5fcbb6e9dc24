// The hand-over of a settings save: its bytes, and the channel between the two instances.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "core/handover.h"

namespace {

// Gives nearly every field a value of its own, so that one dropped or swapped on the way through
// the bytes shows when two HandOffs are compared. The scores run from -20 in the first slot up in
// steps of 7.
core::HandOff sample() {
    core::HandOff h;
    for (int i = 0; i < core::kSlotCount; ++i) {
        h.record.names[size_t(i)] = "team " + std::to_string(i);
        h.record.scores[size_t(i)] = std::to_string(i * 7 - 20);
    }
    // Not valid UTF-8, as 0xBA cannot begin a character. A detour through a UTF-8 text type would
    // alter these bytes, so the record has to travel as raw bytes.
    h.record.names[3] = "\xBA\xEC\xB6\xD3";
    h.boardScreen = QStringLiteral("HDMI-1");
    h.boardScreenIndex = 1;
    h.boardPlace = core::WindowPlace::FullScreen;
    h.consoleOpen = true;
    h.consoleScreen = QStringLiteral("eDP-1");
    h.changeLog = QStringLiteral("2026-12-20_19-30-01-250.csv");
    // The rightmost character is bit 0, so bits 0, 2 and 5 are set.
    h.changedSinceStart = std::bitset<core::kSlotCount>("0000100101");
    h.countdown = {20, core::Countdown::State::Running, std::chrono::seconds(20), std::chrono::nanoseconds(123456789012345)};
    h.remoteRunning = true;
    h.remotePort = 8766;
    h.remotePin = "0427";
    return h;
}

// What the channel's `done` reported, waited for with a limit.
struct Outcome {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<bool> drawn;
    // The callback keeps a pointer to this Outcome, which must therefore outlive the successor
    // that may call it. The tests declare the Outcome first, so it is destroyed last.
    core::SuccessorDone callback() {
        return [this](bool d) {
            std::lock_guard lock(mutex);
            drawn = d;
            changed.notify_all();
        };
    }
    std::optional<bool> wait() {
        std::unique_lock lock(mutex);
        // The predicate is tested before sleeping, so a report that came before wait() is not
        // missed. After 20 seconds without one, nullopt comes back and fails the comparison
        // instead of hanging the run.
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return drawn.has_value(); });
        return drawn;
    }
};

}  // namespace

TEST(HandOff, BytesRoundTripAndDamageIsRefused) {
    const core::HandOff h = sample();
    const std::string bytes = core::HandOffBytes(h);
    ASSERT_EQ(core::ReadHandOff(bytes), h);
    EXPECT_FALSE(core::ReadHandOff(""));
    EXPECT_FALSE(core::ReadHandOff(bytes.substr(0, bytes.size() - 1))) << "cut short";
    EXPECT_FALSE(core::ReadHandOff(bytes + "x")) << "trailing bytes";
    std::string flipped = bytes;
    // XOR with a nonzero value changes the byte whatever it was.
    flipped[bytes.size() / 2] ^= 0x20;
    EXPECT_FALSE(core::ReadHandOff(flipped)) << "a changed byte inside the record";
}

// Builds the older layout by hand, because HandOffBytes writes the one that also carries the
// changed slots, the countdown and the remote.
TEST(HandOff, TheFirstFormIsStillReadAndCarriesEveryScore) {
    const core::HandOff h = sample();
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    const std::string journal = core::JournalBytes(h.record);
    // QDataStream stores neither names nor types, so order and width are the format. The casts to
    // qint32 fix four bytes for each index and for the enum.
    stream << quint32(0x53424831) << QByteArray::fromStdString(journal) << h.boardScreen << qint32(h.boardScreenIndex)
           << qint32(h.boardPlace) << h.consoleOpen << h.consoleScreen << qint32(h.consoleScreenIndex) << h.changeLog;
    const auto read = core::ReadHandOff(bytes.toStdString());
    ASSERT_TRUE(read);
    core::HandOff expected = h;
    // The first form cannot say which slots changed, so reading it marks them all; countdown and
    // remote come back unset.
    expected.changedSinceStart.set();
    expected.countdown = {};
    expected.remoteRunning = false;
    expected.remotePort = 0;
    expected.remotePin.clear();
    EXPECT_EQ(*read, expected);
}

// The bytes here are well formed, being written by HandOffBytes itself, so the refusal has to come
// from checking the values. A port of 70000, for instance, lies past 65535.
TEST(HandOff, ValuesOutOfTheirRangeAreNoHandOff) {
    const core::HandOff good = sample();
    const std::function<void(core::HandOff&)> damages[] = {
        [](core::HandOff& h) { h.countdown.seconds = 0; },
        [](core::HandOff& h) { h.countdown.state = core::Countdown::State::Ended; },
        [](core::HandOff& h) { h.remotePort = 70000; },
    };
    for (const auto& damage : damages) {
        core::HandOff h = good;
        damage(h);
        EXPECT_FALSE(core::ReadHandOff(core::HandOffBytes(h)));
    }
}

// Talks to the child program through environment variables, which the child inherits; they have to
// be set before StartSuccessor.
class HandOverChannel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        out = dir.filePath("received");
        qputenv("HANDOVER_OUT", out.toLocal8Bit());
    }
    void TearDown() override {
        qunsetenv("HANDOVER_OUT");
        // Left set, the mode would make the child of a later test in the same process end without
        // its word.
        qunsetenv("HANDOVER_MODE");
    }
    QByteArray received() const {
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QTemporaryDir dir;
    QString out;
};

TEST_F(HandOverChannel, TheNewInstanceGetsEveryByteAndItsWordEndsTheWait) {
    // Larger than any pipe's buffer: neither side may wait for the other.
    std::string bytes(3 << 20, '\0');
    // The pattern repeats every 251 bytes, which divides no power of two: a 4096-byte block lost
    // or sent twice shifts it by 80 and is noticed.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 131 % 251);
    Outcome outcome;
    auto successor = core::StartSuccessor(QString::fromUtf8(HANDOVER_CHILD), bytes, outcome.callback());
    ASSERT_TRUE(successor);
    EXPECT_EQ(outcome.wait(), std::optional<bool>(true));
    // The file is complete by now, since the child closes it before it tells that it has drawn.
    // The suffix shows that TakeHandOff removed its own argument, leaving argc at 1.
    EXPECT_EQ(received(), QByteArray(bytes.data(), qsizetype(bytes.size())) + "|argument taken");
}

TEST_F(HandOverChannel, ANewInstanceThatEndsBeforeItsWordIsReportedGone) {
    qputenv("HANDOVER_MODE", "end");
    Outcome outcome;
    auto successor = core::StartSuccessor(QString::fromUtf8(HANDOVER_CHILD), "abc", outcome.callback());
    ASSERT_TRUE(successor);
    EXPECT_EQ(outcome.wait(), std::optional<bool>(false));
    EXPECT_EQ(received(), "abc|argument taken");
}

TEST_F(HandOverChannel, AProgramThatCannotStartIsNoSuccessor) {
    Outcome outcome;
    EXPECT_FALSE(core::StartSuccessor(dir.filePath("no such program"), "abc", outcome.callback()));
}

TEST_F(HandOverChannel, ASuccessorLetGoOfEarlyReportsNothingAfterwards) {
    // Let go of at once, while the new instance may still be reading: the wait ends, and no
    // word of a drawn frame comes.
    qputenv("HANDOVER_MODE", "end");
    Outcome outcome;
    {
        auto successor = core::StartSuccessor(QString::fromUtf8(HANDOVER_CHILD), std::string(1 << 20, 'x'),
                                              outcome.callback());
        ASSERT_TRUE(successor);
    }
    // Reads under the mutex the callback writes under, and does not wait, since silence is a valid
    // result here.
    std::lock_guard lock(outcome.mutex);
    // Either it ended before the reset (and said so) or it says nothing at all.
    EXPECT_TRUE(!outcome.drawn || *outcome.drawn == false);
}
