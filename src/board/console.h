#pragma once
// The operator's console: the shown slots' names and scores, a "−" and a "+" for each, and
// the board's commands, in a window of its own. A view over the board: every button runs
// the board's own handler, and the scores are the board's.
//
// Its parts are columns that reflow with the window's width (the team rows with the
// commands; the countdown, 排名 and 导出明细; 手机遥控; the last changes), and scroll where the
// window is smaller than they are. Every control's object name is its member's name without
// the underscore (`undoButton`, `countdownSeconds`, `remotePin`, `logLine`; a row's `row3`, `row3Name`,
// `row3Score`, `row3Subtract`, `row3Add`), which is how tests and tools find them.
#include <QWidget>
#include <array>

#include "board/boardconsole.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class BoardWindow;
namespace widgets {
class ColumnFlowLayout;
}

class OperatorConsole : public QWidget {
    Q_OBJECT
public:
    explicit OperatorConsole(BoardWindow* board);
    ~OperatorConsole() override;

    // The slot whose row is marked as the board's selected team, 0 for none. A press on a
    // row selects its team.
    int markedSlot() const { return marked_; }
    // The window's size for an area of `room` (its frame not included): its parts whole
    // where they fit, covering as little as they can; cut to the room, for a scroll, where
    // they do not.
    QSize sizeFor(const QSize& room) const;
    // One of the board's warnings (BoardWindow::tell), added as a line under the others.
    void showNotice(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QWidget* frame = nullptr;
        QLabel* mark = nullptr;
        QLabel* name = nullptr;
        QLabel* score = nullptr;
        QPushButton* subtract = nullptr;
        QPushButton* add = nullptr;
    };

    QWidget* buildTeams();
    QWidget* buildTools();
    QWidget* buildRemote();
    QWidget* buildChanges();
    void showScore(int slot);
    void showCountdown();
    bool takeTypedSeconds();
    void showChanges();
    void markSlot(int slot);
    void showRemote();
    void showWrongPins();
    void saveRemoteSettings();

    BoardWindow* board_;
    std::array<Row, 11> rows_{};  // all nullptr for a slot the board does not show
    int marked_ = 0;

    QScrollArea* scrollArea_ = nullptr;
    widgets::ColumnFlowLayout* columns_ = nullptr;

    QPushButton* undoButton_ = nullptr;
    QPushButton* redoButton_ = nullptr;
    QPushButton* settingsButton_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    // "得分保护：已开启" or "得分保护：未开启".
    QLabel* protectionLine_ = nullptr;
    // "得分明细：已开启" or "得分明细：未开启".
    QLabel* logLine_ = nullptr;
    // The board's warnings, one a line, hidden until there is one.
    QLabel* noticeLine_ = nullptr;

    // The contest's tools: the countdown's seconds, "开始"/"暂停" and "重置"; "排名";
    // "导出明细" and the last changes, newest first.
    QGroupBox* countdownGroup_ = nullptr;
    QComboBox* countdownSeconds_ = nullptr;
    QPushButton* countdownStartButton_ = nullptr;
    QPushButton* countdownResetButton_ = nullptr;
    QPushButton* rankingButton_ = nullptr;
    QPushButton* exportLogButton_ = nullptr;
    QListWidget* changeList_ = nullptr;

    // 手机遥控: starts and stops the phone page; while it runs, its addresses, the QR code
    // of the first, the PIN and the wrong PINs of the last minute; and the settings of
    // opt/remote.ini.
    QWidget* remotePanel_ = nullptr;
    QPushButton* remoteButton_ = nullptr;
    QLabel* remoteAddresses_ = nullptr;
    QLabel* remoteQrCode_ = nullptr;
    QLabel* remotePin_ = nullptr;
    QLabel* remoteWrongPins_ = nullptr;
    QSpinBox* remotePortSetting_ = nullptr;
    QLineEdit* remotePinSetting_ = nullptr;
    QCheckBox* remoteStartSetting_ = nullptr;
};
