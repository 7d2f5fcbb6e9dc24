#pragma once
// The operator's console: the shown slots' names and scores, a "−" and a "+" for each, and
// the board's commands, in a window of its own. A view over the board: every button runs
// the board's own handler, and the scores are the board's.
#include <QWidget>
#include <array>

#include "board/boardconsole.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class QScreen;
class BoardWindow;

class OperatorConsole : public QWidget {
    Q_OBJECT
public:
    explicit OperatorConsole(BoardWindow* board);
    ~OperatorConsole() override;

    struct Row {
        QWidget* frame = nullptr;
        QLabel* mark = nullptr;
        QLabel* name = nullptr;
        QLabel* score = nullptr;
        QPushButton* subtract = nullptr;
        QPushButton* add = nullptr;
    };
    // Slot n's row; all nullptr for a slot the board does not show.
    const Row& row(int slot) const { return rows_[size_t(slot)]; }
    // The slot whose row is marked as the board's selected team, 0 for none. A press on a
    // row selects its team.
    int markedSlot() const { return marked_; }

    QPushButton* UndoButton = nullptr;
    QPushButton* RedoButton = nullptr;
    QPushButton* SettingsButton = nullptr;
    QPushButton* ResetButton = nullptr;
    QPushButton* ExportButton = nullptr;
    QPushButton* ExitButton = nullptr;
    // "得分保护：已开启" or "得分保护：未开启".
    QLabel* ProtectionLine = nullptr;
    // "得分明细：已开启" or "得分明细：未开启".
    QLabel* LogLine = nullptr;
    // The board's warnings (BoardWindow::tell), one a line, hidden until there is one.
    QLabel* NoticeLine = nullptr;
    void showNotice(const QString& text);
    // The contest's tools: the countdown's seconds, "开始"/"暂停" and "重置"; "排名";
    // "导出明细" and the last changes, newest first.
    QComboBox* CountdownSeconds = nullptr;
    QPushButton* CountdownStartButton = nullptr;
    QPushButton* CountdownResetButton = nullptr;
    QPushButton* RankingButton = nullptr;
    QPushButton* ExportLogButton = nullptr;
    QListWidget* ChangeList = nullptr;

    // 手机遥控: starts and stops the phone page; while it runs, its addresses, the QR code
    // of the first, the PIN and the wrong PINs of the last minute; and the settings of
    // opt/remote.ini.
    QPushButton* RemoteButton = nullptr;
    QLabel* RemoteAddresses = nullptr;
    QLabel* RemoteQrCode = nullptr;
    QLabel* RemotePin = nullptr;
    QLabel* RemoteWrongPins = nullptr;
    QSpinBox* RemotePortSetting = nullptr;
    QLineEdit* RemotePinSetting = nullptr;
    QCheckBox* RemoteStartSetting = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showScore(int slot);
    int addTools(QWidget* column);
    void showCountdown();
    bool takeTypedSeconds();
    void showChanges();
    void markSlot(int slot);
    void buildRemotePanel(QVBoxLayout* layout);
    void showRemote();
    void showWrongPins();
    void saveRemoteSettings();

    BoardWindow* board_;
    std::array<Row, 11> rows_{};
    int marked_ = 0;
};
