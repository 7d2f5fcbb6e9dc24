/*
 * Checks the score journal from its text format up to the files on disk. JournalBytes and
 * ReadJournal are run against each other and against cut, altered and foreign input, each refusal
 * with its own fault. JournalWriter is then driven through write, remove and flush in a temporary
 * settings folder, including writes that cannot succeed. The folder lock is tried last, with two
 * takers in one process. Tests that touch the disk create their SettingsFolder before asking for
 * the journal's path or folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <string>

#include "core/durable.h"
#include "core/journal.h"
#include "core/journalwriter.h"
#include "settings_fixture.h"

using namespace core;

namespace {

// Holds texts that a format splitting on blanks or line breaks would lose. Ordinary scores start
// at -21 and rise by 7 for each slot.
JournalRecord sample() {
    JournalRecord r;
    for (int i = 0; i < kSlotCount; ++i) {
        r.names[size_t(i)] = "team " + std::to_string(i + 1);
        r.scores[size_t(i)] = std::to_string((i - 3) * 7);
    }
    r.names[1] = "\xD0\xC7\xBB\xF0\xB6\xD3";     // cp936 bytes
    r.names[4] = "";                              // a hidden slot
    r.names[6] = "  a\nb\r\tc 12 S7 ";            // any byte survives
    r.scores[9] = "chushifenzhi";                 // a reset text that is no number
    // The explicit length is needed: without it the text would end at its NUL byte.
    r.scores[8] = std::string("\0\xFF", 2);
    return r;
}

JournalFault faultOf(std::string_view bytes) {
    JournalFault fault = JournalFault::None;
    const auto record = ReadJournal(bytes, &fault);
    // Holds every caller to one rule: a record comes back exactly when there is no fault. As fault
    // starts at None, a refusal that forgets to set it fails here as well.
    EXPECT_EQ(record.has_value(), fault == JournalFault::None);
    return fault;
}

}  // namespace

TEST(Journal, ReadsBackWhatItWrote) {
    const JournalRecord records[] = {sample(), JournalRecord{}};
    for (const JournalRecord& r : records) {
        const std::string bytes = JournalBytes(r);
        // Starts at a wrong value, so None afterwards proves that a successful read sets it.
        JournalFault fault = JournalFault::Damaged;
        const auto read = ReadJournal(bytes, &fault);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(fault, JournalFault::None);
        EXPECT_EQ(*read, r);
    }
    const std::string bytes = JournalBytes(sample());
    // Pins the layout itself, which a round trip alone would not. Each text has a tag, its length
    // in bytes and then the bytes, as with the 3 for "-21". Searching backwards from position 0
    // can match only at the start.
    EXPECT_EQ(bytes.rfind("scoreboard-journal 1\nN1 6 team 1\nS1 3 -21\n", 0), 0u) << bytes;
}

TEST(Journal, EveryCutIsTorn) {
    const std::string bytes = JournalBytes(sample());
    EXPECT_EQ(faultOf(""), JournalFault::Empty);
    // Covers each proper prefix, even one that ends inside the header line, so a write broken off
    // at any point is told apart from damage.
    for (size_t n = 1; n < bytes.size(); ++n)
        EXPECT_EQ(faultOf(std::string_view(bytes).substr(0, n)), JournalFault::Torn) << n;
}

TEST(Journal, EveryChangedByteIsRefused) {
    const std::string bytes = JournalBytes(sample());
    // Which fault is reported depends on where the byte sits, so only None is ruled out. The three
    // masks turn the lowest bit, the bit between upper and lower case, and the highest bit.
    for (size_t i = 0; i < bytes.size(); ++i)
        for (unsigned char flip : {0x01, 0x20, 0x80}) {
            std::string changed = bytes;
            changed[i] = char(changed[i] ^ flip);
            EXPECT_NE(faultOf(changed), JournalFault::None) << "byte " << i << " ^ " << int(flip);
        }
}

TEST(Journal, RefusesForeignFilesOtherVersionsAndTrailingBytes) {
    const std::string good = JournalBytes(sample());
    std::string version2 = good;
    version2[std::string("scoreboard-journal ").size()] = '2';
    // Starts at the line break, so another version number can be put in front and only the header
    // differs from a good journal.
    const std::string body = good.substr(good.find('\n'));
    // Some near misses: a leading zero in "01" is no version number, while 17 and 0 are versions
    // of another kind. A declared length of 2 before "abc" leaves a "c" where the line break
    // belongs, and a record that opens with S1 lacks the N1 due before it.
    const struct { std::string bytes; JournalFault fault; } cases[] = {
        {"[canshu]\r\nchushifenzhi=0\r\n", JournalFault::Foreign},
        {std::string("\x89PNG\r\n\x1a\n", 8), JournalFault::Foreign},
        {"scoreboard-journal x\n", JournalFault::Foreign},
        {"scoreboard-journal 01" + body, JournalFault::Foreign},
        {version2, JournalFault::OtherVersion},
        {"scoreboard-journal 17" + body, JournalFault::OtherVersion},
        {"scoreboard-journal 0" + body, JournalFault::OtherVersion},
        {good + "x", JournalFault::Damaged},
        {good + good, JournalFault::Damaged},
        {"scoreboard-journal 1\nN1 99999999 x", JournalFault::Damaged},
        {"scoreboard-journal 1\nN1 2 abc\n", JournalFault::Damaged},
        {"scoreboard-journal 1\nS1 0 \n", JournalFault::Damaged},
        {std::string(5000, '\0'), JournalFault::Foreign},
    };
    for (const auto& c : cases) EXPECT_EQ(faultOf(c.bytes), c.fault) << c.bytes.substr(0, 40);
}

TEST(JournalWriter, WritesTheNewestAndRemovesOnRequest) {
    SettingsFolder folder;
    const QString path = JournalFilePath();
    JournalRecord r = sample();
    {
        JournalWriter writer(path);
        // The writer may skip records that a newer one overtakes; only the last, with score "199",
        // has to be in the file after flush().
        for (int i = 0; i < 200; ++i) {
            r.scores[0] = std::to_string(i);
            writer.write(r);
        }
        writer.flush();
        EXPECT_EQ(ReadJournal(folder.read(folder.path("opt/scores.journal"))), r);
        writer.remove();
        writer.flush();
        EXPECT_FALSE(QFile::exists(folder.path("opt/scores.journal")));
        // What is asked last is done before the writer ends.
        r.scores[0] = "last";
        // No flush() follows on purpose: leaving the block has to finish this write.
        writer.write(r);
    }
    EXPECT_EQ(ReadJournal(folder.read(folder.path("opt/scores.journal"))), r);
    EXPECT_EQ(folder.optEntries(), QStringList{"scores.journal"}) << "no temporary file is left";
}

TEST(JournalWriter, AFailedWriteLeavesTheOldJournalAndTheNextChangeTriesAgain) {
    SettingsFolder folder;
    JournalWriter writer(JournalFilePath());
    JournalRecord r = sample();
    writer.write(r);
    writer.flush();
    ASSERT_EQ(writer.failures(), 0u);
    // The temporary file's place taken by a folder, then the whole opt folder gone.
    ASSERT_TRUE(QDir(folder.path("opt")).mkdir("scores.journal.tmp"));
    JournalRecord later = r;
    // The old value is "0", so the file tells which of the two records it holds.
    later.scores[3] = "99";
    writer.write(later);
    writer.flush();
    EXPECT_EQ(writer.failures(), 1u);
    EXPECT_EQ(ReadJournal(folder.read(folder.path("opt/scores.journal"))), r);
    ASSERT_TRUE(QDir(folder.path("opt")).removeRecursively());
    // The same record as in the failed write. It must be tried again rather than passed over as
    // already written, and the count goes to 2.
    writer.write(later);
    writer.flush();
    EXPECT_EQ(writer.failures(), 2u);
    ASSERT_TRUE(QDir(folder.path("")).mkdir("opt"));
    writer.write(later);
    writer.flush();
    // A success neither raises nor clears the count.
    EXPECT_EQ(writer.failures(), 2u);
    EXPECT_EQ(ReadJournal(folder.read(folder.path("opt/scores.journal"))), later);
}

TEST(FolderLock, OneHolderAtATimeAndNoFileOfItsOwn) {
    SettingsFolder folder;
    auto first = FolderLock::TryTake(JournalFolder());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FolderLock::TryTake(JournalFolder()), nullptr);
    EXPECT_TRUE(folder.optEntries().isEmpty());
    first.reset();
    auto second = FolderLock::TryTake(JournalFolder());
    EXPECT_NE(second, nullptr);
    // Released before the folder goes, so the nullptr below comes from the missing folder and not
    // from a holder.
    second.reset();
    ASSERT_TRUE(QDir(folder.path("opt")).removeRecursively());
    EXPECT_EQ(FolderLock::TryTake(JournalFolder()), nullptr) << "no folder, no lock";
}
