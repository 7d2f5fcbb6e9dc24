#pragma once
// The board's menu and its commands: the settings dialog, the reset, the export of the
// scores, the close and the two web pages, and the console's entry.
#include <QObject>
#include <functional>

class BoardWindow;
class QDialog;
class QMenu;
class QPoint;
class QScreen;
class QWidget;

class BoardMenu : public QObject {
    Q_OBJECT
public:
    explicit BoardMenu(BoardWindow& board);

    QMenu* widget() const { return menu_; }
    // Opens the menu at a point of the screen, unless a modal window is open or the board hidden.
    void popupAt(const QPoint& at);

    // What openSettings calls to show the settings dialog modally over `owner` (the board, or
    // the console while it is open), for the board on `boardScreen`. The dialog belongs to
    // whoever sets this; the board never holds or re-parents it.
    using SettingsOpener = std::function<void(QWidget* owner, QScreen* boardScreen)>;
    void setSettingsOpener(SettingsOpener open) { settingsOpener_ = std::move(open); }
    // A plain dialog, shown over the owner (tests).
    void setSettingsDialog(QDialog* dialog);

    void openSettings();
    void resetScores();
    void exportScores();
    void exitProgram();
    void openSite();
    void openShop();

private:
    BoardWindow& board_;
    QMenu* menu_;
    SettingsOpener settingsOpener_;
};
