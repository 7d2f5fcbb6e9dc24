#pragma once
// The scoreboard window. Controls are numbered like their names: background_ is the background,
// tiles_[1] .. tiles_[10] the tiles, labels_[1] .. labels_[21] the labels (1-10 names,
// 11-20 scores, 21 the title).
#include <QMargins>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/handover.h"
#include "core/keytable.h"
#include "core/remotesettings.h"
#include "core/scores.h"
#include "core/scoring.h"
#include "core/settingsvalues.h"
#include "board/recentre.h"

class BoardChangeLog;
class BoardConsole;
class BoardCountdown;
class BoardFullScreen;
class BoardInput;
class BoardJournal;
class BoardMenu;
class BoardRanking;
class BoardRestart;
class BoardScoring;
class BoardSelection;
class OperatorConsole;
namespace remote {
class Server;
}
class QMouseEvent;
class QScreen;
class QScrollArea;
class QTimer;

namespace widgets {
class AALabel;
class PictureBox;
class SelectionFrame;
}  // namespace widgets

class BoardWindow : public QWidget {
    Q_OBJECT
public:
    // Applies the settings file's start-up steps to their end.
    explicit BoardWindow(QWidget* parent = nullptr);
    // A board that takes over from the one whose settings save started it: its scores
    // follow their teams from the hand-off before its first frame, with no question and no
    // undo step back to the start.
    explicit BoardWindow(std::optional<core::HandOff> carried, QWidget* parent = nullptr);
    ~BoardWindow() override;

    // Runs `call` once the board's first frame is drawn (at once when it already is).
    void whenFirstFrameDrawn(std::function<void()> call);

    // What the board shows and holds, to look at; only the board changes it.
    widgets::PictureBox* background() const { return background_; }
    widgets::AALabel* titleLabel() const { return labels_[kTitle]; }

    // Slot n's controls.
    widgets::PictureBox* tile(int slot) const { return tiles_[size_t(slot)]; }
    widgets::AALabel* nameLabel(int slot) const { return labels_[size_t(slot)]; }
    widgets::AALabel* scoreLabel(int slot) const { return labels_[size_t(10 + slot)]; }

    // A press of the pointer on a tile (or a label over it), at column x of the tile.
    void pressTile(int slot, Qt::MouseButton button, int x);
    // Presses, their sounds, undo and redo.
    BoardScoring& scoring() const { return *scoring_; }
    // The menu and its commands: the settings dialog, the reset, the export, the close and
    // the two web pages.
    BoardMenu& menu() const { return *menu_; }

    // The scores the score labels show; views and observers attach here.
    core::Scores& scores() { return scores_; }
    const core::Scores& scores() const { return scores_; }

    bool isSlotShown(int slot) const;
    // The selected team, which keys score; the window draws its frame.
    BoardSelection& selection() const { return *selection_; }
    void showSelectionFrame(const QRect& tile);
    void hideSelectionFrame();
    // The one watcher of the pointer's presses, the keys and the menu's release.
    BoardInput& input() const { return *input_; }

    // Full screen, and back to the maximised window.
    BoardFullScreen& fullScreen() const { return *fullScreen_; }
    // The maximised window again after full screen, however the window manager reports it.
    void showMaximisedFromFullScreen();

    // The journal of the scores, and whether they are kept safe on disk.
    BoardJournal& journal() const { return *journal_; }
    // The restart of a settings save, and what this board took over from one.
    BoardRestart& restart() const { return *restart_; }

    // The operator's console (F8, the menu's last entry).
    BoardConsole& console() const { return *console_; }
    // A warning that must take nothing from the board: on the console's line while it is open,
    // else as a notice over the board that takes no press. Questions stay boxes.
    void tell(const QString& text);
    // The warnings told so far, oldest first.
    const QStringList& notices() const { return notices_; }
    // The owner of questions, messages and the settings dialog: the console while it is
    // open, so that they come up on the operator's screen.
    QWidget* boxOwner();
    // Brings the board, and the console when it is open, to the front (a second start in the
    // same folder asks for it).
    void comeToFront();

    // The phone page's server (手机遥控 in the console), stopped until asked for or started
    // with the board by opt/remote.ini.
    remote::Server& remoteServer() { return *remote_; }
    // The contest's tools: the countdown, the ranking and the log of every change.
    BoardCountdown& countdown() const { return *countdown_; }
    BoardRanking& ranking() const { return *ranking_; }
    BoardChangeLog& changeLog() const { return *changeLog_; }

    // Requests the re-centring pass.
    void requestRecentre();
    // The widget whose coordinates are the client area's (scrolled by the scroll area).
    QWidget* clientArea() const { return canvas_; }

    // For tests and the benchmark: whether a re-centring pass is due, and how many have run.
    bool recentrePending() const;
    int recentrePassCount() const { return recentrePasses_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend struct BoardTesting;  // the tests' seam, defined by the tests alone

    // Asks the close question; returns whether the window may close.
    bool askToClose();
    // Geometry rules.
    // Reads the title's keys afresh; a left that is no whole number fails with its message.
    void placeTitleFromFile();
    void centreLabels();
    void placeNameRows();

    // Controls.
    // Label n: 1 to 10 the names of slots 1 to 10, 11 to 20 their scores, 21 the title.
    static constexpr size_t kTitle = 21;
    widgets::PictureBox* background_ = nullptr;
    std::array<widgets::PictureBox*, 11> tiles_{};  // [0] unused
    std::array<widgets::AALabel*, 22> labels_{};     // [0] unused
    std::vector<std::string> teamNames_;             // the team names file's lines, read at start
    QTimer* recentreTimer_ = nullptr;
    BoardMenu* menu_ = nullptr;

    // Board values, set by start-up only.
    int32_t initialScore_ = 0;

    BoardSelection* selection_ = nullptr;
    widgets::SelectionFrame* selectionFrame_ = nullptr;
    BoardInput* input_ = nullptr;
    std::unique_ptr<BoardConsole> console_;
    std::unique_ptr<BoardFullScreen> fullScreen_;
    core::SettingsWatch settings_;  // read at start-up, and again where the file changed
    BoardCountdown* countdown_ = nullptr;
    BoardRanking* ranking_ = nullptr;
    BoardChangeLog* changeLog_ = nullptr;
    core::Scores scores_;
    std::unique_ptr<BoardScoring> scoring_;
    std::unique_ptr<BoardRestart> restart_;
    std::unique_ptr<BoardJournal> journal_;
    std::vector<std::function<void()>> afterFirstFrame_;
    bool firstFrameDrawn_ = false;
    QStringList notices_;

    void buildDesign();
    void placeDesignedWindow();
    // The start-up: the settings file's steps, in order.
    void applySettingsAtStart();
    void firstShown();
    void windowResized();
    void runRecentrePass();
    void showPressCursor(QWidget* under, int slot, int x);
    // The shown tile that holds a point of the client area, the given slot's first; 0 for none.
    int shownTileAt(QPoint inClient, int ownSlot) const;
    void labelPointerEvent(widgets::AALabel* label, int ownSlot, QMouseEvent* event);
    void loadTeamNames();
    bool showBackground(const core::SettingsValues& settings);
    bool showTilePicture(const core::SettingsValues& settings);
    void hideEmptySlots();
    void keepTileCopies();
    // zidong_shiying=1: the shown teams laid out over the client area, again at each change
    // of its size (another screen, another screen size).
    void layOutForScreen();
    // The steps of the settings group; each returns the key that ended the group, if one did.
    core::GroupEnd applyBoardSettings(const core::SettingsValues& settings);
    core::GroupEnd applyLabelFonts(const core::SettingsValues& settings, int first, std::string_view sizeKey,
                                   std::string_view colourKey, std::string_view faceKey);
    core::GroupEnd placeGrid(const core::SettingsValues& settings);
    core::GroupEnd placeTitle(const core::SettingsValues& settings);
    std::string teamLine(int slot) const;
    void labelResized();
    void keepTextInTile(int slot);
    void scheduleScrollRange();
    void runAfterFirstFrame();
    void updateScrollRange();
    void fitBackground();
    QScrollArea* scroll_ = nullptr;
    QWidget* canvas_ = nullptr;
    int recentrePasses_ = 0;
    bool waitingForDraw_ = false;
    bool shown_ = false;
    bool restoredSizeFixed_ = false;
    bool givenScreen_ = false;     // given the whole screen while maximised
    bool autoLayout_ = false;      // zidong_shiying=1 and the settings applied to their end
    QSize laidOutFor_;             // the client size of the last layout
    bool restorePending_ = false;  // reported restored, but still given the whole screen
    bool leavingFullScreen_ = false;  // asked for the maximised window, not given it yet
    bool fillsScreen() const;
    void restoreIfGiven();
    std::optional<QMargins> restoredMargins_;  // frame measured when the restored size was set
    void applyRestoredSize();
    bool scrollRangePending_ = false;
    // During the re-centring pass the rules see the labels' new sizes and set their lefts
    // here, so that each label's box changes once.
    int labelWidth(const widgets::AALabel* label) const;
    void placeLabelLeft(widgets::AALabel* label, int left);
    RecentrePass pass_;
    bool exposeWatched_ = false;
    void setupRemote();
    void startRemoteOnceFolderIsFree(const core::RemoteSettings& settings);
    std::unique_ptr<remote::Server> remote_;  // last: stopped before anything it reads goes
};
