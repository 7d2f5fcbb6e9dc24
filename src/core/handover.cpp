/*
 * Turns a HandOff into bytes and back, and starts the instance that receives them. HandOffBytes
 * writes the fields through a QDataStream behind a magic number, and ReadHandOff takes them in the
 * same order, so the two must change together. Reading gives a whole HandOff or nothing.
 * StartSuccessor passes the bytes to the system's starter, or to the one set in g_starter.
 */
#include "core/handover.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace core {
namespace {

// The first form carried the scores, the places and the log; the second adds what changed
// since the contest began, the countdown and the phone page's server.
constexpr quint32 kMagicFirst = 0x53424831;  // "SBH1"
// Written into every new hand-off; kMagicFirst is only read. A change to the fields needs a
// further number, or the reader would take one form for the other.
constexpr quint32 kMagic = 0x53424832;       // "SBH2"
// Empty unless set for a test. No lock guards it, so set it while no other thread can be starting
// a successor.
SuccessorStarter g_starter;

}  // namespace

std::string HandOffBytes(const HandOff& handOff) {
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    // Fixed here and in ReadHandOff, so that both sides encode alike even when they run with
    // different Qt versions.
    stream.setVersion(QDataStream::Qt_6_0);
    const std::string journal = JournalBytes(handOff.record);
    stream << kMagic << QByteArray(journal.data(), qsizetype(journal.size())) << handOff.boardScreen
           << qint32(handOff.boardScreenIndex) << qint32(handOff.boardPlace) << handOff.consoleOpen
           << handOff.consoleScreen << qint32(handOff.consoleScreenIndex) << handOff.changeLog
           << quint32(handOff.changedSinceStart.to_ulong()) << qint32(handOff.countdown.seconds)
           << qint32(handOff.countdown.state) << qint64(handOff.countdown.left.count())
           << qint64(handOff.countdown.endsAt.count()) << handOff.remoteRunning << qint32(handOff.remotePort)
           << QByteArray::fromStdString(handOff.remotePin);
    return std::string(out.constData(), size_t(out.size()));
}

std::optional<HandOff> ReadHandOff(std::string_view bytes) {
    const QByteArray in = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QDataStream stream(in);
    stream.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    QByteArray journal;
    qint32 place = 0, boardIndex = 0, consoleIndex = 0;
    HandOff handOff;
    stream >> magic;
    // Input too short for the number leaves magic at 0 and is refused here as well.
    if (magic != kMagic && magic != kMagicFirst) return std::nullopt;
    stream >> journal >> handOff.boardScreen >> boardIndex >> place >> handOff.consoleOpen >> handOff.consoleScreen >>
        consoleIndex >> handOff.changeLog;
    // The first form ends before these fields, so HandOff's defaults stand: every slot counts as
    // changed and no server was running.
    if (magic == kMagic) {
        quint32 changed = 0;
        qint32 seconds = 0, state = 0, port = 0;
        qint64 left = 0, endsAt = 0;
        QByteArray pin;
        stream >> changed >> seconds >> state >> left >> endsAt >> handOff.remoteRunning >> port >> pin;
        using State = Countdown::State;
        // The shift leaves only bits beyond the last slot: were kSlotCount 10, 1023 would pass and
        // 1024 would not. Reads past the end give zeros, so a text cut off before the seconds
        // fails here too.
        if (changed >> kSlotCount || seconds < 1 ||
            (state != int(State::Idle) && state != int(State::Running) && state != int(State::Paused)) ||
            port < 0 || port > 65535)
            return std::nullopt;
        handOff.changedSinceStart = std::bitset<kSlotCount>(changed);
        handOff.countdown = {seconds, State(state), std::chrono::nanoseconds(left), std::chrono::nanoseconds(endsAt)};
        handOff.remotePort = port;
        handOff.remotePin = pin.toStdString();
    }
    // The status catches input that is cut off, atEnd input with bytes left over. The place is
    // checked before its cast to WindowPlace.
    if (stream.status() != QDataStream::Ok || !stream.atEnd() || place < 0 || place > int(WindowPlace::FullScreen))
        return std::nullopt;
    const auto record = ReadJournal(std::string_view(journal.constData(), size_t(journal.size())));
    if (!record) return std::nullopt;
    handOff.record = *record;
    handOff.boardPlace = WindowPlace(place);
    handOff.boardScreenIndex = boardIndex;
    handOff.consoleScreenIndex = consoleIndex;
    return handOff;
}


std::unique_ptr<Successor> StartSuccessor(const QString& program, std::string bytes, SuccessorDone done) {
    if (g_starter) return g_starter(program, std::move(bytes), std::move(done));
    return StartSuccessorOnSystem(program, std::move(bytes), std::move(done));
}

void SetSuccessorStarterForTesting(SuccessorStarter starter) { g_starter = std::move(starter); }

}  // namespace core
