/*
 * Checks the log of score changes from a single line up to the files on disk. A ScoreChange
 * becomes entries through ChangeLogEntries, ChangeLogLine writes each as CSV, and ReadChangeLog
 * must give the same entries back. The ChangeLog tests then work in a temporary settings folder:
 * record() hands entries over, begin() starts a log, carryOn() continues one, and flush() comes
 * before the results are looked at. Further tests put a folder, a file, a named pipe or an
 * oversized log in the way and check that no change is lost.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <atomic>
#include <mutex>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "core/ansi.h"
#include "core/changelog.h"
#include "core/system.h"
#include "settings_fixture.h"

using namespace core;

namespace {

// The expected texts repeat this time, milliseconds included, both in lines and in file names.
const QDateTime kWhen(QDate(2026, 12, 20), QTime(19, 30, 1, 250));

// Builds a change of one slot, with "0" before and after for the others. Slots count from 1, the
// text arrays from 0 and changedSlots by the slot itself: slot 10 is index 9 but bit 10.
ScoreChange pressOn(int slot, const char* before, const char* after, ScoreCause cause = ScoreCause::Press,
                    PressSource source = PressSource::Pointer, std::string device = {}) {
    ScoreChange change{cause, {}, {}, {}, source, std::move(device)};
    change.before.fill("0");
    change.after.fill("0");
    change.before[size_t(slot - 1)] = before;
    change.after[size_t(slot - 1)] = after;
    change.changedSlots.set(size_t(slot));
    return change;
}

ScoreTexts names() {
    ScoreTexts n;
    for (int i = 0; i < kSlotCount; ++i) n[size_t(i)] = "T" + std::to_string(i + 1);
    return n;
}

// Converts nothing: it makes a std::string of the literal's bytes, up to the first null.
std::string utf8(const char* s) { return s; }

}  // namespace

TEST(ChangeLog, LinesQuoteNamesAndNameEverySource) {
    ScoreTexts n = names();
    // Names come in as ANSI bytes and lines go out as UTF-8, so this row also checks the
    // conversion.
    n[0] = toAnsi(QStringLiteral("红队"));
    n[1] = "A, B";
    n[2] = "say \"hi\"";
    n[3] = "\"";
    // The cause decides the source column before the device does: a page's undo is passed with
    // Pointer here and still logged as 撤销. Fields with a comma or a quote are quoted and inner
    // quotes doubled, so a name of one quote becomes four.
    const struct {
        ScoreChange change;
        std::string line;
    } cases[] = {
        {pressOn(1, "10", "15"), utf8("2026-12-20 19:30:01.250,1,红队,10,15,鼠标,\r\n")},
        {pressOn(2, "10", "5", ScoreCause::Press, PressSource::Key), utf8("2026-12-20 19:30:01.250,2,\"A, B\",10,5,按键,\r\n")},
        {pressOn(3, "0", "1", ScoreCause::Press, PressSource::Console),
         utf8("2026-12-20 19:30:01.250,3,\"say \"\"hi\"\"\",0,1,操作台,\r\n")},
        {pressOn(4, "0", "1", ScoreCause::Press, PressSource::Phone), utf8("2026-12-20 19:30:01.250,4,\"\"\"\",0,1,手机,\r\n")},
        // A phone's change names its page; a page's own undo is logged as 撤销 with it.
        {pressOn(4, "1", "2", ScoreCause::Press, PressSource::Phone, "评委2"),
         utf8("2026-12-20 19:30:01.250,4,\"\"\"\",1,2,手机,评委2\r\n")},
        {pressOn(4, "2", "1", ScoreCause::PageUndo, PressSource::Pointer, "评委 \"3\", B"),
         utf8("2026-12-20 19:30:01.250,4,\"\"\"\",2,1,撤销,\"评委 \"\"3\"\", B\"\r\n")},
        {pressOn(5, "1", "0", ScoreCause::Undo), utf8("2026-12-20 19:30:01.250,5,T5,1,0,撤销,\r\n")},
        {pressOn(6, "0", "1", ScoreCause::Redo), utf8("2026-12-20 19:30:01.250,6,T6,0,1,重做,\r\n")},
        {pressOn(7, "35", "chushifenzhi", ScoreCause::Reset), utf8("2026-12-20 19:30:01.250,7,T7,35,chushifenzhi,初始化,\r\n")},
        {pressOn(10, "0", "1,5", ScoreCause::Restore), utf8("2026-12-20 19:30:01.250,10,T10,0,\"1,5\",恢复,\r\n")},
    };
    for (const auto& c : cases) {
        const std::vector<ChangeLogEntry> entries = ChangeLogEntries(c.change, n, kWhen);
        ASSERT_EQ(entries.size(), 1u) << c.line;
        EXPECT_EQ(ChangeLogLine(entries[0]), c.line);
        // What is written reads back as it was.
        EXPECT_EQ(ReadChangeLog(ChangeLogHeader() + c.line), entries) << c.line;
    }
    EXPECT_TRUE(ChangeLogEntries(pressOn(1, "0", "1", ScoreCause::Start), n, kWhen).empty()) << "start-up is no change";
}

// The old header has six columns and no device. Such lines must still be read, with the device
// empty, or a contest begun with such a log would lose its list of changes.
TEST(ChangeLog, ReadsTheLinesOfALogWrittenBeforeTheDeviceColumn) {
    const std::string old = utf8("\xEF\xBB\xBF时间,序号,队名,原得分,新得分,来源\r\n2026-12-20 19:30:01.250,3,T3,0,1,手机\r\n");
    const std::vector<ChangeLogEntry> entries = ReadChangeLog(old);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].source, ChangeSource::Phone);
    EXPECT_EQ(entries[0].after, "1");
    EXPECT_TRUE(entries[0].device.isEmpty());
}

TEST(ChangeLog, HeaderHasTheByteOrderMarkAndTheColumns) {
    EXPECT_EQ(ChangeLogHeader(), utf8("\xEF\xBB\xBF时间,序号,队名,原得分,新得分,来源,设备\r\n"));
    EXPECT_EQ(ChangeLogExportName(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))), QStringLiteral("2026-03-04 05时06分07秒得分明细.csv"));
}

TEST(ChangeLog, AResetLogsEveryChangedSlotInOrder) {
    ScoreChange reset{ScoreCause::Reset, {}, {}, {}};
    reset.before = {"5", "0", "7", "0", "0", "0", "0", "0", "0", "-3"};
    reset.after.fill("0");
    // The bits choose what is logged, not a comparison of the texts; the seven slots without a bit
    // give no entry.
    for (int s : {1, 3, 10}) reset.changedSlots.set(size_t(s));
    const auto entries = ChangeLogEntries(reset, names(), kWhen);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].slot, 1);
    EXPECT_EQ(entries[1].slot, 3);
    EXPECT_EQ(entries[2].slot, 10);
    EXPECT_EQ(entries[2].before, "-3");
}

TEST(ChangeLog, WritesWhatWaitedThenCarriesOnTheNewestLog) {
    SettingsFolder folder;
    QDateTime now = kWhen;
    // The log takes its file name from this clock, so moving now decides which name a new log
    // gets.
    SetClockForTesting([&] { return now; });
    const QString logs = folder.path("opt/logs");
    // Reads now at the call, so an entry carries the time at which the test makes it.
    const auto entry = [&](int slot, const char* before, const char* after) {
        return ChangeLogEntries(pressOn(slot, before, after), names(), now);
    };
    {
        ChangeLog log(logs);
        // Entries recorded before begin() wait and must come first in the file once it has a name.
        log.record(entry(1, "0", "1"));  // before the log knows its file
        log.begin();
        log.record(entry(2, "0", "1"));
        log.flush();
        EXPECT_EQ(log.failures(), 0u);
        EXPECT_EQ(QFileInfo(log.path()).fileName(), "2026-12-20_19-30-01-250.csv");
        const std::string bytes = folder.read(log.path());
        EXPECT_EQ(ReadChangeLog(bytes).size(), 2u);
        // rfind from position 0 tests for the start alone: the header opens the file. Two entries
        // read back from the whole file show that both lines follow it.
        EXPECT_EQ(bytes.rfind(ChangeLogHeader(), 0), 0u);
    }
    // A minute later a new log would be called 19-31-01-250, so a file made by mistake would show
    // in the count below.
    now = now.addSecs(60);
    {
        ChangeLog older(logs);  // an older contest's log stays behind
        ChangeLog log(logs);
        // Without a name, carryOn() finds the log in the folder and reads it, so recent() also
        // holds the two changes of the log object before.
        log.carryOn();
        log.record(entry(3, "0", "1"));
        log.flush();
        const auto all = ReadChangeLog(folder.read(log.path()));
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[2].slot, 3);
        const auto recent = log.recent();
        ASSERT_EQ(recent.size(), 3u);
        EXPECT_EQ(recent[0].slot, 3) << "newest first";
        EXPECT_EQ(recent[2].slot, 1);
        EXPECT_EQ(QDir(logs).entryList(QDir::Files).size(), 1);
    }
    {
        ChangeLog fresh(logs);
        fresh.begin();
        // Thirty entries fill the list of recent ones to its limit; the newest, "29", has to stay
        // at the front.
        for (int i = 0; i < 30; ++i) fresh.record(entry(1 + i % 10, "0", std::to_string(i).c_str()));
        fresh.flush();
        const auto recent = fresh.recent();
        ASSERT_EQ(recent.size(), ChangeLog::kRecent);
        EXPECT_EQ(recent[0].after, "29");
        EXPECT_EQ(QDir(logs).entryList(QDir::Files).size(), 2) << "a fresh start begins a new file";
    }
    {
        // A log is made with its first line: a contest without a change leaves none.
        now = now.addSecs(60);
        ChangeLog empty(logs);
        empty.begin();
        empty.flush();
        EXPECT_FALSE(QFile::exists(empty.path()));
        EXPECT_EQ(QDir(logs).entryList(QDir::Files).size(), 2);
    }
    // The clock function refers to a local of this test, so it is taken out before that variable
    // goes.
    SetClockForTesting({});
}

TEST(ChangeLog, AHandedOverLogIsReadWithinItsLimitAndWrittenOnInEveryCase) {
    // 67,108,864 bytes. The rows below sit on both sides of it: a log of exactly this size is
    // still read, one byte more is not.
    constexpr qint64 kLimit = 64LL * 1024 * 1024;
    const struct {
        const char* what;
        qint64 size;  // -1: no file
        size_t earlier;
    } cases[] = {
        {"no file", -1, 0},
        {"a log of just 64 MiB", kLimit, 1},
        {"a log one byte over 64 MiB", kLimit + 1, 0},
    };
    for (const auto& c : cases) {
        SettingsFolder folder;
        const QString logs = folder.path("opt/logs");
        ASSERT_TRUE(QDir().mkpath(logs));
        const QString path = QDir(logs).filePath("2026-12-20_19-30-01-250.csv");
        if (c.size >= 0) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const std::string bytes = ChangeLogHeader() + ChangeLogLine(ChangeLogEntries(pressOn(4, "0", "1"), names(), kWhen)[0]);
            file.write(bytes.data(), qint64(bytes.size()));
            // Resizing to two bytes short and adding the line end gives exactly c.size. The zeros
            // form one long line that is no entry, so a log at the limit yields one earlier
            // change, and the line end lets the next entry start on a line of its own.
            ASSERT_TRUE(file.resize(c.size - 2));  // the rest zeros, then a line end
            file.seek(c.size - 2);
            file.write("\r\n");
        }
        ChangeLog log(logs);
        // A name handed over is kept even if no such file exists yet; the file is then made with
        // the first entry.
        log.carryOn(QFileInfo(path).fileName());
        EXPECT_EQ(log.path(), path) << c.what;
        // The size limit concerns reading alone. A log over it starts with an empty list, yet new
        // entries are still appended to the same file.
        EXPECT_EQ(log.recent().size(), c.earlier) << c.what;
        log.record(ChangeLogEntries(pressOn(2, "0", "1"), names(), kWhen));
        log.flush();
        EXPECT_EQ(log.failures(), 0u) << c.what;
        ASSERT_EQ(log.recent().size(), c.earlier + 1) << c.what;
        EXPECT_EQ(log.recent()[0].slot, 2) << c.what;
        // For the row without a file the size is -1, so the comparison starts from 0.
        EXPECT_GT(QFileInfo(path).size(), std::max<qint64>(c.size, 0)) << c.what << ": the entry is appended";
    }
}

#ifndef _WIN32  // a named pipe of the file system
// Opening a pipe for reading or writing normally waits for the other end. If the log opened this
// one, the test would hang rather than fail.
TEST(ChangeLog, AFifoAtTheLogsNameIsNeitherReadNorWritten) {
    SettingsFolder folder;
    const QString logs = folder.path("opt/logs");
    ASSERT_TRUE(QDir().mkpath(logs));
    const QString fifo = QDir(logs).filePath("2026-12-20_19-30-01-250.csv");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    {
        // With no name given, the search has to pass over what is not a regular file, even when
        // its name is that of a log.
        ChangeLog newest(logs);
        newest.carryOn();
        EXPECT_NE(newest.path(), fifo) << "no log of the folder";
    }
    ChangeLog log(logs);
    log.carryOn(QFileInfo(fifo).fileName());  // the name a save handed over: would block on the FIFO
    EXPECT_EQ(log.path(), fifo);
    log.record(ChangeLogEntries(pressOn(1, "0", "1"), names(), kWhen));
    log.flush();  // would block in the writer
    // The refused write counts as one failure and the entry stays in memory, where bytes() and
    // recent() find it.
    EXPECT_EQ(log.failures(), 1u);
    // No export of the FIFO: what the log holds in memory instead.
    EXPECT_EQ(log.bytes(), ChangeLogHeader() + ChangeLogLine(ChangeLogEntries(pressOn(1, "0", "1"), names(), kWhen)[0]));
    ASSERT_EQ(log.recent().size(), 1u);
}
#endif

TEST(ChangeLog, AFailedWriteIsWrittenWithTheNextLine) {
    SettingsFolder folder;
    const QString logs = folder.path("opt/logs");
    ChangeLog log(logs);
    log.begin();
    // Written before the file is removed, so it is gone with it: the log writes again only what
    // failed, and slot 9 is missing from the file made later.
    log.record(ChangeLogEntries(pressOn(9, "0", "1"), names(), kWhen));
    log.flush();
    const QString path = log.path();
    ASSERT_TRUE(QFile::remove(path));
    // A folder of the same name makes opening the file fail on each system, without relying on
    // access rights.
    ASSERT_TRUE(QDir().mkdir(path));  // its place taken by a folder
    log.record(ChangeLogEntries(pressOn(1, "0", "1"), names(), kWhen));
    log.flush();
    EXPECT_EQ(log.failures(), 1u);
    ASSERT_TRUE(QDir().rmdir(path));
    log.record(ChangeLogEntries(pressOn(2, "0", "1"), names(), kWhen));
    // The waiting entry of slot 1 goes out before slot 2, which keeps the file in the order of the
    // changes.
    log.flush();
    const auto all = ReadChangeLog(folder.read(path));
    ASSERT_EQ(all.size(), 2u) << "the file made again holds what failed and what came after";
    EXPECT_EQ(all[0].slot, 1);
    EXPECT_EQ(all[1].slot, 2);
}

TEST(ChangeLog, TextThatASpreadsheetWouldTakeAsAFormulaGetsAnApostrophe) {
    // A text starting with =, +, -, @, a tab or a carriage return gets an apostrophe. A score that
    // is a number, such as -3, stays bare, while a name "-3" does not. An apostrophe already
    // before such a character gets one more, '=x becoming ''=x, so that reading can take one off
    // and restore the text; ''a has none of these characters behind it and stays as it is.
    const struct {
        const char* name;
        const char* before;
        const char* after;
        const char* fields;  // name, before and after as written
    } cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "0", "1", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",0,1"},
        {"+1+cmd|' /C calc'!A0", "0", "1", "'+1+cmd|' /C calc'!A0,0,1"},
        {"-3", "-3", "-4", "'-3,-3,-4"},
        {"@SUM(A1)", "0", "-1", "'@SUM(A1),0,-1"},
        {"\tTab", "0", "1", "'\tTab,0,1"},
        {"\rCR", "0", "1", "\"'\rCR\",0,1"},
        {"'=x", "0", "1", "''=x,0,1"},
        {"''a", "0", "1", "''a,0,1"},
        {"A-1", " 12", "$10", "A-1, 12,$10"},
        // A score text that is no number is text like any other.
        {"T", "=1+1", "-x", "T,'=1+1,'-x"},
    };
    for (const auto& c : cases) {
        // Each text is tried twice: here as a team's name, then as a phone page's name in the last
        // column, where the same rule must hold.
        ScoreTexts n = names();
        n[0] = c.name;
        const std::vector<ChangeLogEntry> entries = ChangeLogEntries(pressOn(1, c.before, c.after), n, kWhen);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(ChangeLogLine(entries[0]), std::string("2026-12-20 19:30:01.250,1,") + c.fields + ",鼠标,\r\n") << c.name;
        EXPECT_EQ(ReadChangeLog(ChangeLogHeader() + ChangeLogLine(entries[0])), entries) << c.name;
        // A phone page's name is text too.
        const std::vector<ChangeLogEntry> phone =
            ChangeLogEntries(pressOn(1, "0", "1", ScoreCause::Press, PressSource::Phone, c.name), names(), kWhen);
        ASSERT_EQ(phone.size(), 1u);
        const std::string line = ChangeLogLine(phone[0]);
        const std::string fields = c.fields;
        // Where the old score is "0", the first ",0," ends the name. The rows with another old
        // score have no such mark and rely on reading back alone.
        if (std::string_view(c.before) == "0")  // the name as written is the fields before ",0,"
            EXPECT_EQ(line, "2026-12-20 19:30:01.250,1,T1,0,1,手机," + fields.substr(0, fields.find(",0,")) + "\r\n") << c.name;
        EXPECT_EQ(ReadChangeLog(ChangeLogHeader() + line), phone) << c.name;
    }
}

TEST(ChangeLog, AFolderThatTakesNoFileIsToldAtOnceAndTheExportHoldsWhatTheLogHeld) {
    SettingsFolder folder;
    // Where the folder would be made stands a file.
    folder.write(folder.path("opt/logs"), "not a folder");
    ChangeLog log(folder.path("opt/logs"));
    // The lock lets the callback run on another thread than the test's, which reads the same
    // vector.
    std::mutex mutex;
    std::vector<bool> told;
    log.onResult([&](bool ok) {
        std::lock_guard lock(mutex);
        told.push_back(ok);
    });
    log.begin();
    // begin() itself tries the folder, so a place that takes no file is reported before the first
    // change rather than with it.
    log.flush();
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(told, std::vector<bool>{false}) << "before any change";
    }
    const auto first = ChangeLogEntries(pressOn(2, "0", "1"), names(), kWhen);
    const auto second = ChangeLogEntries(pressOn(4, "5", "-2"), names(), kWhen);
    log.record(first);
    log.record(second);
    log.flush();
    {
        std::lock_guard lock(mutex);
        // One report from begin() and one for each record(), even though both entries were handed
        // over before a single flush.
        EXPECT_EQ(told, (std::vector<bool>{false, false, false}));
    }
    // With no file to read, the export comes from memory and holds both entries in order.
    EXPECT_EQ(log.bytes(), ChangeLogHeader() + ChangeLogLine(first[0]) + ChangeLogLine(second[0]));
}

TEST(ChangeLog, TheTryOfAFolderLeavesNothingBehind) {
    SettingsFolder folder;
    const QString logs = folder.path("opt/logs");
    std::atomic<int> good{0};
    {
        ChangeLog log(logs);
        log.onResult([&](bool ok) { good += ok ? 1 : 0; });
        log.begin();
        log.flush();
    }
    // The try is reported once as good, although no entry was recorded.
    EXPECT_EQ(good, 1);
    EXPECT_FALSE(QFileInfo::exists(logs)) << "a contest without a change leaves no folder";
    ASSERT_TRUE(QDir().mkpath(logs));
    {
        ChangeLog log(logs);
        log.begin();
        log.flush();
    }
    // Hidden files are listed too, so a leftover trial file with a leading dot would be noticed.
    // The folder itself existed before the log and has to stay.
    EXPECT_TRUE(QDir(logs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}
