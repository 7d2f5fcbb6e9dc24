// Reading a whole file: its bytes, or why not, and never more than the limit lets in.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <thread>

#include "core/readfile.h"

namespace {

using Fault = core::FileBytes::Fault;

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(ReadWholeFile, GivesTheBytesUpToTheLimitAndRefusesOneMore) {
    QTemporaryDir dir;
    const QString path = dir.filePath("名字 file.bin");
    const QByteArray bytes("a\0b\r\nc", 6);
    write(path, bytes);
    const struct {
        qint64 limit;
        Fault fault;
    } cases[] = {{6, Fault::None}, {1000, Fault::None}, {5, Fault::TooLarge}, {0, Fault::TooLarge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const core::FileBytes read = core::ReadWholeFile(path, c.limit);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.ok(), c.fault == Fault::None);
        EXPECT_EQ(read.bytes, c.fault == Fault::None ? bytes : QByteArray());
    }
    EXPECT_EQ(core::ReadWholeFile(path).bytes, bytes);
}

TEST(ReadWholeFile, SaysWhyItCannotOpen) {
    QTemporaryDir dir;
    for (const QString& path : {dir.filePath("missing"), QString()}) {
        const core::FileBytes read = core::ReadWholeFile(path);
        EXPECT_EQ(read.fault, Fault::CannotOpen);
        EXPECT_FALSE(read.reason.isEmpty());
        EXPECT_TRUE(read.bytes.isEmpty());
    }
    // In Chinese: the system's own words on Windows (Wine's differ from Windows'), elsewhere
    // those of a Chinese Windows.
    const QString reason = core::ReadWholeFile(dir.filePath("missing")).reason;
#ifdef _WIN32
    EXPECT_TRUE(std::any_of(reason.begin(), reason.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }))
        << reason.toStdString();
#else
    EXPECT_EQ(reason, QStringLiteral("系统找不到指定的文件。"));
#endif
}

#ifndef _WIN32  // a named pipe of the file system
// A pipe tells no size: it is read to its end, in as many parts as it comes in.
TEST(ReadWholeFile, ReadsAPipeToItsEndButNoFurtherThanTheLimit) {
    signal(SIGPIPE, SIG_IGN);  // the writer of a pipe read no further fails instead
    const struct {
        int blocks;
        qint64 limit;
        Fault fault;
    } cases[] = {{3, 3 * 4096, Fault::None}, {3, 100'000, Fault::None}, {64, 100, Fault::TooLarge},
                 {64, 3 * 4096, Fault::TooLarge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        QTemporaryDir dir;
        const QString path = dir.filePath("pipe");
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const QByteArray block(4096, 'x');
        std::thread writer([&] {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
            for (int i = 0; i < c.blocks && file.write(block) == block.size(); ++i) {}
        });
        const core::FileBytes read = core::ReadWholeFile(path, c.limit);
        writer.join();
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.bytes, c.fault == Fault::None ? block.repeated(c.blocks) : QByteArray());
    }
}
#endif

}  // namespace
