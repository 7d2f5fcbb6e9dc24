// Starting a program: the new process runs in the current folder of this one.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
    const QString report = root.filePath("started in.txt");
    // A program that writes the folder it was started in; its path holds blanks and Chinese.
    const QString program = programFolder + "/start me";
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\npwd -P > '" + report + "'\n").toUtf8());
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(runFolder));
    const bool started = core::StartProgram(program);
    QDir::setCurrent(before);
    ASSERT_TRUE(started);

    QElapsedTimer clock;
    clock.start();
    while (readAll(report).empty() && clock.elapsed() < 10000) QThread::msleep(10);
    EXPECT_EQ(readAll(report), runFolder.toStdString());
}

}  // namespace
