#pragma once
// Helpers for tests of the real windows on the offscreen platform.
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

namespace guitest {

// A temporary program folder laid out like the shipped one. The settings library is
// pointed at it for the folder's life.
class ProgramFolderFixture {
public:
    // Copies resources/opt, pic and yx unless told to start empty.
    explicit ProgramFolderFixture(bool withShippedData = true);
    ~ProgramFolderFixture();
    QString path() const;                       // ends with "/"
    QString file(const QString& relative) const;
    void writeBytes(const QString& relative, const std::string& bytes) const;
    std::string readBytes(const QString& relative) const;
    void remove(const QString& relative) const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// The text of the box that the next modal box shows, and which button was pressed.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool seen = false;
};

// Answers the next modal box that comes up by pressing the button whose text starts with
// `buttonPrefix` ("是", "否", "确定"), recording what the box showed. Call before the action
// that opens the box; the answer comes from a timer while the box runs its own loop.
std::shared_ptr<BoxSeen> answerNextBox(const QString& buttonPrefix, int timeoutMs = 5000);

// Processes events until `done` holds or the time runs out.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 3000);

}  // namespace guitest
