/*
 * Checks how a score record is built and saved: name and score are joined into a line, lines into
 * the file's bytes, and these are written under a name made from the time. Text stays in cp936
 * bytes the whole way, so the tests compare bytes and not characters. The later tests make the
 * write fail in several ways and check that it throws, keeps the old record and leaves nothing
 * half written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "core/export.h"
#include "core/ansi.h"
#include "core/failure.h"

using core::ScoreRecordBytes;
using core::ScoreRecordFileName;
using core::ScoreRecordLine;
using core::WriteScoreRecord;

namespace {

// Two bytes for each of the three characters.
const std::string kScoreWord = "\xB5\xC3\xB7\xD6\xA3\xBA";  // 得分：

std::string readAll(const QString& path) {
    QFile f(path);
    // A marker in place of an empty string, so that a file that cannot be opened is not mistaken
    // for an empty one.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    const QByteArray all = f.readAll();
    return std::string(all.constData(), size_t(all.size()));
}

void writeAll(const QString& path, const std::string& bytes) {
    QFile f(path);
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), qint64(bytes.size()));
}

QStringList entries(const QString& folder) {
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(ScoreRecord, LineKeepsTheLabelBytes) {
    const struct { std::string name, score; } cases[] = {
        {"\xD2\xBB\xB6\xD3", "100"},      // 一队
        {"", "0"},                         // a hidden slot: blank name
        {"Team 3", "-25"},
        {"\xB6\xFE\xB6\xD3", "007"},      // a reset text stays as stored
        {"x", "chushifenzhi"},             // not a number
        {"\x80\xA1\xA1 ", " \xCA\xC7"},    // euro sign, full-width space, blanks kept
    };
    // Neither part is parsed or trimmed: 007 keeps its zeros, and an empty name still gives the
    // label and the score.
    for (const auto& c : cases)
        EXPECT_EQ(ScoreRecordLine(c.name, c.score), c.name + kScoreWord + c.score) << c.name;
}

TEST(ScoreRecord, EveryLineEndsWithCrLf) {
    EXPECT_EQ(ScoreRecordBytes({}), "");
    EXPECT_EQ(ScoreRecordBytes({"a", "", "b"}), "a\r\n\r\nb\r\n");
    std::vector<std::string> ten;
    for (int slot = 1; slot <= 10; ++slot) ten.push_back(ScoreRecordLine("", std::to_string(slot)));
    const std::string bytes = ScoreRecordBytes(ten);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    size_t lines = 0;
    // Moves on by 2 after each hit, past the pair just found.
    for (size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 10u);
    // The first line feed must belong to the first CR LF pair, so no bare one comes before it.
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
}

TEST(ScoreRecord, FileNameFromTheLocalTime) {
    // Parts are padded with zeros, the year to four digits (987 becomes 0987), and milliseconds
    // are cut off: 13:30:00.999 gives 00秒.
    const struct { QDateTime when; const char* name; } cases[] = {
        {{QDate(2024, 5, 1), QTime(9, 5, 7)}, "2024-05-01 09时05分07秒保存的得分记录.txt"},
        {{QDate(2026, 12, 31), QTime(23, 59, 59)}, "2026-12-31 23时59分59秒保存的得分记录.txt"},
        {{QDate(2025, 1, 9), QTime(0, 0, 0)}, "2025-01-09 00时00分00秒保存的得分记录.txt"},
        {{QDate(2025, 10, 10), QTime(13, 30, 0, 999)}, "2025-10-10 13时30分00秒保存的得分记录.txt"},
        {{QDate(987, 2, 3), QTime(12, 0, 1)}, "0987-02-03 12时00分01秒保存的得分记录.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScoreRecordFileName(c.when), QString::fromUtf8(c.name)) << c.name;
}

TEST(ScoreRecord, WritesReplacesAndLeavesNoTemporaryFile) {
    QTemporaryDir desk;
    const QString name = ScoreRecordFileName({QDate(2024, 5, 1), QTime(9, 5, 7)});
    const std::string first = ScoreRecordBytes({ScoreRecordLine("\xD2\xBB\xB6\xD3", "1")});
    WriteScoreRecord(desk.path(), name, first);
    EXPECT_EQ(readAll(desk.filePath(name)), first);

    const std::string second = ScoreRecordBytes({"a", "b"});
    // A trailing slash on the folder must lead to the same file, which is replaced.
    WriteScoreRecord(desk.path() + "/", name, second);
    EXPECT_EQ(readAll(desk.filePath(name)), second);
    EXPECT_EQ(entries(desk.path()), QStringList{name});
}

TEST(ScoreRecord, FailsWhereTheFolderCannotTakeIt) {
    QTemporaryDir root;
    const QString name = QStringLiteral("r.txt");
    const QString missing = root.filePath("no such desktop");
    const QString aFile = root.filePath("a file");
    writeAll(aFile, "x");
    const QString readOnly = root.filePath("read-only");
    ASSERT_TRUE(QDir(root.path()).mkdir("read-only"));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    const QString dirAsTarget = root.filePath("dir target");
    // Here a folder already bears the record's name, so no file can take its place.
    ASSERT_TRUE(QDir(root.path()).mkpath("dir target/r.txt"));

    // The empty string stands for a desktop folder that is not known.
    QStringList folders{QString(), missing, aFile, dirAsTarget};
#ifndef _WIN32
    // A folder's read-only attribute on Windows does not keep files out of it.
    folders << readOnly << QStringLiteral("/proc/1");
#endif
    for (const QString& folder : folders) {
        EXPECT_THROW(WriteScoreRecord(folder, name, "bytes\r\n"), core::WriteError)
            << folder.toStdString();
    }
    // A failed write must not create the missing folder on the way.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(entries(readOnly).isEmpty());
    EXPECT_EQ(readAll(aFile), "x");
    // Gives the write permission back before the temporary folder is cleared away.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ScoreRecord, ReadOnlyRecordOfTheSameSecondIsNotReplaced) {
    QTemporaryDir desk;
    const QString path = desk.filePath("r.txt");
    writeAll(path, "old");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    // On POSIX systems a rename over a file asks for write permission on the folder, not on the
    // file, so replacing by rename alone would not stop here.
    EXPECT_THROW(WriteScoreRecord(desk.path(), "r.txt", "new"), core::WriteError);
    EXPECT_EQ(readAll(path), "old");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

#ifndef _WIN32  // the file size limit
// A write that the file system refuses part way (here the file size limit, as a full disk
// would) fails and leaves the old record whole and no partial file behind.
TEST(ScoreRecord, ShortWriteFailsAndKeepsTheOldRecord) {
    QTemporaryDir desk;
    const QString path = desk.filePath("r.txt");
    writeAll(path, "old");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(100000, 'x');
    bool threw = false;
    try {
        WriteScoreRecord(desk.path(), "r.txt", big);
    } catch (const core::WriteError&) {
        threw = true;
    }
    // Put back before the checks, since the limit holds for the whole process and would also hit
    // files written by later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(threw);
    EXPECT_EQ(readAll(path), "old");
    EXPECT_EQ(entries(desk.path()), QStringList{"r.txt"});
}
#endif
