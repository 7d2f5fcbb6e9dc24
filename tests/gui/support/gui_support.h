#pragma once
// Helpers for tests of the real windows on the offscreen platform.
#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "widgets/messagebox.h"

namespace guitest {

// A temporary program folder laid out like the shipped one. The settings library is
// pointed at it for the folder's life.
class ProgramFolderFixture {
public:
    // Copies resources/opt, pic and yx unless told to start empty.
    explicit ProgramFolderFixture(bool withShippedData = true);
    // The program folder at `subfolder` (say "한국어/记分牌") inside the temporary one.
    ProgramFolderFixture(bool withShippedData, const QString& subfolder);
    ~ProgramFolderFixture();
    QString path() const;                       // ends with "/"
    QString file(const QString& relative) const;
    void writeBytes(const QString& relative, const std::string& bytes) const;
    std::string readBytes(const QString& relative) const;
    void remove(const QString& relative) const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString subfolder_;
};

// Every box that comes while this lives is answered, without being shown, with the button
// whose text starts with `answer` ("是", "否", "确定"; empty: the escape button), and kept.
// Answers queued with widgets::SetNextBoxAnswer go first. One at a time.
class Boxes {
public:
    explicit Boxes(QString answer = QStringLiteral("确定"));
    ~Boxes();
    const std::vector<widgets::ShownBox>& shown();  // oldest first
    QStringList texts();
    void clear();

private:
    std::vector<widgets::ShownBox> shown_;
};

// Outside a Boxes, a box that no queued answer expects fails the running test and is
// answered with its escape button.
void FailUnexpectedBoxes();

// A private desktop for the export while this lives: a folder named through the XDG
// user-dirs file of a temporary home, made at the start, and the clock fixed at
// 2024-05-01 09:05:07.5, so that the record's name is known.
class PrivateDesktop {
public:
    PrivateDesktop();
    ~PrivateDesktop();
    bool valid() const { return home_.isValid(); }
    QString inHome(const QString& name) const { return home_.filePath(name); }
    // Names another folder as the desktop (which need not exist).
    void pointAt(const QString& folder);
    // Takes the user-dirs file away: the desktop is then the default one, which is `folder`.
    void expectDefaultAt(const QString& folder);
    QString desktop() const { return desktop_; }
    QString recordPath() const;
    // The record's bytes, or "<missing>".
    QByteArray record() const;

private:
    QTemporaryDir home_;
    QString desktop_;
    QByteArray savedConfig_;
};

// The fixture Base with a private desktop for each test.
template <class Base>
class WithPrivateDesktop : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        private_ = std::make_unique<PrivateDesktop>();
        ASSERT_TRUE(private_->valid());
    }
    void TearDown() override {
        private_.reset();
        Base::TearDown();
    }
    std::unique_ptr<PrivateDesktop> private_;
};

// Types `text` into `to`, one key press and release per character.
void typeInto(QWidget* to, const QString& text);

// Ends the event loop a test runs with exit code 2 should it still run after five seconds,
// so that a test which would hang fails instead.
struct Watchdog {
    Watchdog() {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        timer.start(5000);
    }
    QTimer timer;
};

// Processes events until `done` holds or the time runs out.
[[nodiscard]] bool waitFor(const std::function<bool()>& done, int timeoutMs = 3000);

}  // namespace guitest
