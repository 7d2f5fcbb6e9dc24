// Starting a program: the new process runs in the current folder of this one.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "core/system.h"

namespace {

std::string readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().trimmed().toStdString();
}

TEST(StartProgram, RunsInTheCurrentFolderByItsFullPathWithoutAShell) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("程序 文件夹"));
    ASSERT_TRUE(QDir(root.path()).mkpath("运行 目录"));
    const QString programFolder = root.filePath("程序 文件夹");
    const QString runFolder = QDir(root.filePath("运行 目录")).canonicalPath();
    const QString report = runFolder + "/started in.txt";
    // A program that writes the folder it was started in; its path holds blanks and Chinese.
    QString program = programFolder + "/start me";
#ifdef _WIN32
    program += ".exe";
#endif
    ASSERT_TRUE(QFile::copy(SCOREBOARD_START_PROBE, program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(runFolder));
    const bool started = core::StartProgram(program);
    QDir::setCurrent(before);
    ASSERT_TRUE(started);

    QElapsedTimer clock;
    clock.start();
    while (readAll(report).empty() && clock.elapsed() < 10000) QThread::msleep(10);
    const QString reported = QString::fromUtf8(readAll(report));
    EXPECT_EQ(QFileInfo(reported).canonicalFilePath(), runFolder) << reported.toStdString();
}

}  // namespace
