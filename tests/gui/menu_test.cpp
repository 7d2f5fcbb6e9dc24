// The board's popup menu, reset, export and close question, on the real board.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "board/boardwindow.h"
#include "board/menu.h"
#include "support/board_testing.h"
#include "dialog/settingsdialog.h"
#include "support/gui_support.h"
#include "widgets/modal.h"
#include "widgets/aalabel.h"
#include "widgets/errorbox.h"
#include "widgets/picturebox.h"
#include "core/system.h"
#include "core/settings.h"

namespace {

// Puts a score text into a slot as if it had been scored there.
void setScore(BoardWindow& board, int slot, const std::string& text) {
    // Slots count from 1 and the texts from 0, so slot 3 is texts[2]. The whole set is handed back
    // with one text changed, which leaves the other nine scores as they were, and the text goes in
    // as it is, even when it is no number.
    core::ScoreTexts texts = board.scores().texts();
    texts[size_t(slot - 1)] = text;
    board.scores().replace(texts, core::ScoreCause::Restore);
}

const QString kResetQuestion =
    QStringLiteral("程序即将初始化分数，初始化后不可恢复！点\"是\"初始化，点\"否\"返回！");
const QString kCloseQuestion =
    QStringLiteral("程序即将关闭退出！点\"是\"退出程序，点\"否\"返回程序！");
const QString kSaved = QStringLiteral("得分记录已成功保存到电脑桌面。");
const QString kSaveFailed = QStringLiteral("保存失败。");

// Written as cp936 bytes, the form the labels and the exported record hold. Spelling them out
// keeps the expected values independent of the program's own conversion.
const std::string kScoreWord = "\xB5\xC3\xB7\xD6\xA3\xBA";  // 得分：
const std::string kTeam1 = "\xD2\xBB\xB6\xD3";              // 一队
const std::string kTeam2 = "\xB6\xFE\xB6\xD3";              // 二队

// Finds an entry by its object name, so a changed caption does not break the tests. The result is
// null when the board has no menu widget or no entry of that name.
QAction* entry(BoardWindow& board, const char* name) {
    return board.menu().widget() ? board.menu().widget()->findChild<QAction*>(name) : nullptr;
}

// Activates the entry without opening the menu. For entries that open a modal dialog the call
// returns only after that dialog is closed. A failed ASSERT leaves just this helper, and the
// calling test goes on.
void trigger(BoardWindow& board, const char* name) {
    QAction* action = entry(board, name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
}

// Eleven places for ten slots: index 0 stays empty, so that all[slot] can be used with the board's
// own numbering.
std::array<std::string, 11> scores(const BoardWindow& board) {
    std::array<std::string, 11> all;
    for (int slot = 1; slot <= 10; ++slot) all[slot] = board.scoreLabel(slot)->text();
    return all;
}

// Sends a mouse event to the widget under `at` (board coordinates), as the window would.
void mouse(BoardWindow& board, QEvent::Type type, const QPoint& at, Qt::MouseButton button) {
    // childAt() gives null where no child covers the point, and then the board itself is the
    // target. The position must be converted to the target's coordinates, as a widget expects them
    // in its own events.
    QWidget* target = board.childAt(at);
    if (!target) target = &board;
    const QPoint local = target->mapFrom(&board, at);
    // Qt counts the button as held during its press and no longer during its release, so the two
    // event types need different button states.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button)
                                                                   : Qt::NoButton;
    QMouseEvent event(type, QPointF(local), QPointF(board.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// What X11 sends on a right press: a context-menu request with the mouse as its reason.
void contextRequest(BoardWindow& board, const QPoint& at) {
    // The target is chosen as in mouse(), so the request reaches the same widget as the press it
    // goes with.
    QWidget* target = board.childAt(at);
    if (!target) target = &board;
    QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(&board, at),
                            board.mapToGlobal(at));
    QApplication::sendEvent(target, &event);
}

// Pending events are handled first, so a menu whose opening was only queued is found as well. The
// cast gives null for no popup and also for a popup that is not a menu.
QMenu* openMenu() {
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Closing one popup can bring another to the front, so this repeats until none is active.
void closeMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        QApplication::processEvents();
    }
}

// A program folder with the shipped data, slots 3 and 7 without a team.
class MenuTest : public ::testing::Test {
protected:
    // This must come before a BoardWindow is made, since the board takes names and scores from the
    // files at start-up. With a starting score of 5 and a step of 3, one step up shows 8 and one
    // step down 2, which the click tests rely on.
    void SetUp() override {
        folder_.writeBytes("opt/dm.txt", kTeam1 + "\r\n" + kTeam2 + "\r\n\r\nD\r\nE\r\nF\r\n\r\nH\r\nI\r\nJ\r\n");
        core::WriteSetting("chushifenzhi", "5");
        core::WriteSetting("jiajianfenzhi", "3");
    }
    // A popup left open would take the mouse events of the next test.
    void TearDown() override { closeMenus(); }

    guitest::ProgramFolderFixture folder_;
};

// A null caption marks a separator in the table. The order is part of the check, so an entry added
// to the menu has to be added here at the same place.
TEST_F(MenuTest, EntriesInOrderWithTheSeparatorAndNoAccessKeys) {
    BoardWindow board;
    ASSERT_NE(board.menu().widget(), nullptr);
    EXPECT_EQ(board.menu().widget()->parentWidget(), &board);
    const struct { const char* name; const char* caption; } expected[] = {
        {"MenuSettings", "设置"},       {"MenuReset", "初始化得分"},       {"MenuExport", "保存导出得分"},
        {"MenuExit", "退出软件"},   {"MenuLinksSeparator", nullptr},            {"MenuSite", "岚朔科技官方网站"},
        {"MenuShop", "岚朔科技官方淘宝店"}, {"MenuConsoleSeparator", nullptr},     {"MenuConsole", "操作台"},
    };
    const QList<QAction*> actions = board.menu().widget()->actions();
    ASSERT_EQ(actions.size(), qsizetype(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        QAction* a = actions[qsizetype(i)];
        EXPECT_EQ(a->objectName(), expected[i].name);
        EXPECT_EQ(a->isSeparator(), expected[i].caption == nullptr) << expected[i].name;
        if (expected[i].caption) {
            EXPECT_EQ(a->text(), QString::fromUtf8(expected[i].caption));
            // In a menu caption "&" would mark the following letter as an access key.
            EXPECT_FALSE(a->text().contains(u'&'));
            EXPECT_TRUE(a->isEnabled());
        }
    }
}

// The menu belongs to the release, not to the press or to the context-menu request that X11 sends
// with it. Opened on the press, it would receive the release itself.
TEST_F(MenuTest, OpensOnTheRightReleaseOverBackgroundTileAndLabel) {
    BoardWindow board;
    board.show();
    ASSERT_TRUE(guitest::waitFor([&] { return board.isVisible(); }));
    QApplication::processEvents();

    const QPoint background(20, 20);
    // Gives a widget's rectangle in board coordinates, whatever it is nested in.
    const auto onBoard = [&](QWidget* w) { return QRect(w->mapTo(&board, QPoint(0, 0)), w->size()); };
    const QRect tile = onBoard(board.tile(1));
    // Three quarters across is clearly in the right half, which adds, and five pixels above the
    // lower edge is clear of the labels. The assertions below confirm which widget really lies at
    // each point.
    const QPoint rightHalf(tile.left() + tile.width() * 3 / 4, tile.bottom() - 5);
    const QPoint overName = onBoard(board.nameLabel(2)).center();
    QWidget* behind = board.childAt(background);
    ASSERT_TRUE(behind == nullptr || behind == board.background());
    ASSERT_EQ(board.childAt(rightHalf), board.tile(1));
    ASSERT_EQ(board.childAt(overName), board.nameLabel(2));

    const struct { const char* where; QPoint at; } places[] = {
        {"background", background}, {"tile", rightHalf}, {"label", overName}};
    // Each place gets the full sequence of press, context-menu request and release, with the menu
    // closed again before the next one.
    for (const auto& p : places) {
        SCOPED_TRACE(p.where);
        mouse(board, QEvent::MouseButtonPress, p.at, Qt::RightButton);
        contextRequest(board, p.at);
        EXPECT_EQ(openMenu(), nullptr) << "open on the press";
        mouse(board, QEvent::MouseButtonRelease, p.at, Qt::RightButton);
        QMenu* menu = openMenu();
        ASSERT_EQ(menu, board.menu().widget());
        EXPECT_TRUE(menu->isVisible());
        // The menu's corner sits at the mouse. This holds only where the menu has room there,
        // since Qt moves a popup that would leave the screen.
        EXPECT_EQ(menu->pos(), board.mapToGlobal(p.at));
        closeMenus();
    }
    // The right press over the tile's right half counted like any press: 5 + 3; the one on the
    // name counted by its place on tile 2.
    EXPECT_EQ(board.scoreLabel(1)->text(), "8");
    // The name may be centred on either half of its tile, so the expected score is worked out from
    // the place: left of the middle takes the step off, 5 - 3 = 2, right of it adds it, 5 + 3 = 8,
    // and exactly on the middle line the score stays 5.
    const int onTile2 = overName.x() - onBoard(board.tile(2)).left();
    EXPECT_EQ(board.scoreLabel(2)->text(), onTile2 < board.tile(1)->width() / 2 ? "2" : onTile2 > board.tile(1)->width() / 2 ? "8" : "5");

    // The keyboard's menu key asks for the menu too.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(30, 40), board.mapToGlobal(QPoint(30, 40)));
    // A request from the keyboard has no mouse release to follow it, so here the menu must open on
    // the request itself.
    QApplication::sendEvent(&board, &key);
    EXPECT_EQ(openMenu(), board.menu().widget());
    closeMenus();

    // Left and middle releases open nothing.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::MiddleButton}) {
        mouse(board, QEvent::MouseButtonRelease, background, b);
        EXPECT_EQ(openMenu(), nullptr);
    }
}

// A widget that keeps its releases to itself, so none reaches the board by propagation.
struct KeepsReleases : QWidget {
    using QWidget::QWidget;
    // Accepting the event stops Qt from passing it on to the parent widgets.
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
};

// The release has to reach the menu although the widget swallows it and did not exist when the
// menu was set up. Listening on the board alone, or on the children present at that time, would
// miss it.
TEST_F(MenuTest, WidgetsMadeAfterTheMenuAreCoveredToo) {
    BoardWindow board;
    auto* late = new KeepsReleases(board.tile(1));
    late->setGeometry(1, 1, 10, 10);
    late->show();
    board.show();
    QApplication::processEvents();
    const QPoint at = late->mapTo(&board, QPoint(5, 5));
    // Makes sure that the new widget is on top at this point; otherwise the tile would get the
    // event and the test would prove nothing.
    ASSERT_EQ(board.childAt(at), late);
    mouse(board, QEvent::MouseButtonRelease, at, Qt::RightButton);
    EXPECT_EQ(openMenu(), board.menu().widget());
}

// A dialog can be a child of the board and still be a window of its own. A right release inside it
// must not open the board's menu.
TEST_F(MenuTest, NotOverTheBoardsOwnWindowsOfItsChildren) {
    BoardWindow board;
    // Declared after the board, so it is destroyed first. In the other order the board would
    // delete its child, an object on the stack.
    SettingsDialog dialog(&board);
    board.show();
    dialog.show();  // not modal here, so only the window decides
    QApplication::processEvents();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(dialog.mapToGlobal(QPoint(10, 10))),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &release);
    EXPECT_EQ(openMenu(), nullptr);
    dialog.hide();
}

// Start-up turns the stored starting score into a number, "007" into 7, but the reset copies the
// stored text as it is, so the scores then read 007. With the key absent, reading gives the key's
// name, and that is what the slots show.
TEST_F(MenuTest, ResetAsksAndPutsTheStoredTextIntoAllTenScores) {
    const struct {
        const char* why;
        QString answer;
        std::optional<std::string> stored;  // nothing: the key is absent
        std::string shown;                  // after the reset; empty: unchanged
    } cases[] = {
        {"no keeps the scores", "否", "9", ""},
        {"yes, the text unconverted", "是", "007", "007"},
        {"yes, key absent", "是", std::nullopt, "chushifenzhi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Written again in every round, because the round before may have changed or removed the
        // key.
        core::WriteSetting("chushifenzhi", "007");
        BoardWindow board;
        EXPECT_EQ(board.scoreLabel(4)->text(), "7");  // start-up converts
        setScore(board, 1, "-12");
        // Reset covers all ten slots, so one without a team gets a value of its own here to show
        // whether it is replaced too.
        setScore(board, 3, "abc");  // hidden slot
        const auto before = scores(board);
        if (c.stored) {
            core::WriteSetting("chushifenzhi", *c.stored);
        } else {
            std::string ini = folder_.readBytes("opt/opt.ini");
            const size_t at = ini.find("chushifenzhi=");
            ASSERT_NE(at, std::string::npos);
            // Removes the whole line, its line feed included, so that no blank line stays behind.
            // If the line were the last and had no line feed, npos + 1 would wrap to 0 and the
            // count would become so large that erase() stops at the end of the text.
            ini.erase(at, ini.find('\n', at) + 1 - at);
            folder_.writeBytes("opt/opt.ini", ini);
            ASSERT_EQ(core::ReadSetting("chushifenzhi"), "chushifenzhi");
        }
        // Cancels the recentring left over from the start and from setScore(), so that one found
        // pending afterwards can only come from the reset.
        BoardTesting::stopRecentre(board);
        guitest::Boxes boxes(c.answer);
        trigger(board, "MenuReset");
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, kResetQuestion);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("提示"));
        EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Question);
        for (int slot = 1; slot <= 10; ++slot)
            EXPECT_EQ(board.scoreLabel(slot)->text(), c.shown.empty() ? before[slot] : c.shown)
                << "slot " << slot;
        // New texts can have other widths, so a reset that was confirmed leaves a recentring
        // waiting. A declined one must not.
        EXPECT_EQ(board.recentrePending(), !c.shown.empty());
    }
}

// Without the file the reset does not stop or show an error box; the key's name stands in for the
// stored text, just as for a single absent key.
TEST_F(MenuTest, ResetWithoutTheSettingsFileShowsTheKeysName) {
    BoardWindow board;
    folder_.remove("opt/opt.ini");
    guitest::Boxes boxes(QStringLiteral("是"));
    trigger(board, "MenuReset");
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(board.scoreLabel(slot)->text(), "chushifenzhi") << slot;
}

// Adds a private desktop to the menu tests, so that exports do not land on the desktop of whoever
// runs them. The methods below only forward to it.
class ExportTest : public guitest::WithPrivateDesktop<MenuTest> {
protected:
    void pointDesktopAt(const QString& dir) { private_->pointAt(dir); }
    QString desktop() const { return private_->desktop(); }
    QString recordPath() const { return private_->recordPath(); }
    std::string record() const {
        const QByteArray all = private_->record();
        // Built from pointer and length, so a zero byte in the file would not cut the comparison
        // short.
        return std::string(all.constData(), size_t(all.size()));
    }
    // Hidden files are listed as well, so a temporary file left behind by the export would be
    // noticed.
    QStringList desktopFiles() const { return QDir(desktop()).entryList(QDir::Files | QDir::Hidden); }
    QString inHome(const QString& name) const { return private_->inHome(name); }
};

TEST_F(ExportTest, WritesTheTenLinesByteForByteAndReplacesTheSameSecond) {
    BoardWindow board;
    setScore(board, 1, "-7");
    setScore(board, 2, "007");
    setScore(board, 3, "chushifenzhi");  // hidden slot
    setScore(board, 8, "");
    setScore(board, 10, "2147483647");
    // Each line is name, score word, score text and CR LF, for all ten slots in order. Slots 3 and
    // 7 have no team, so their lines begin with the score word; slot 8 has an empty score, so its
    // line ends right after the word.
    const std::string expected = kTeam1 + kScoreWord + "-7\r\n" +
                                 kTeam2 + kScoreWord + "007\r\n" +
                                 kScoreWord + "chushifenzhi\r\n" +
                                 "D" + kScoreWord + "5\r\n" +
                                 "E" + kScoreWord + "5\r\n" +
                                 "F" + kScoreWord + "5\r\n" +
                                 kScoreWord + "5\r\n" +
                                 "H" + kScoreWord + "\r\n" +
                                 "I" + kScoreWord + "5\r\n" +
                                 "J" + kScoreWord + "2147483647\r\n";
    {
        // Made anew for each export, so it holds the messages of that one only.
        guitest::Boxes boxes(QStringLiteral("确定"));
        trigger(board, "MenuExport");
        EXPECT_EQ(boxes.texts(), QStringList{kSaved});
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].title, widgets::ApplicationTitle());
    }
    EXPECT_EQ(record(), expected);
    EXPECT_EQ(desktopFiles(), QStringList{QFileInfo(recordPath()).fileName()});

    // Within the same second the second export replaces the first.
    setScore(board, 1, "100");
    {
        guitest::Boxes boxes(QStringLiteral("确定"));
        trigger(board, "MenuExport");
        EXPECT_EQ(boxes.texts(), QStringList{kSaved});
    }
    // Only the first line differs: everything after its CR LF is taken over from the text expected
    // before. A record that was appended to, not replaced, would be longer.
    EXPECT_EQ(record(), kTeam1 + kScoreWord + "100\r\n" + expected.substr(expected.find("\r\n") + 2));
    EXPECT_EQ(desktopFiles().size(), 1);
    // The names on the board stay as they were.
    EXPECT_EQ(board.nameLabel(1)->text(), kTeam1);
}

// The export makes the desktop folder when it is missing, with its parents, both for a folder
// named by the user-dirs file and for the default below HOME.
TEST_F(ExportTest, AMissingDesktopIsMadeAndTakesTheRecord) {
    // The second case points HOME elsewhere, and the environment belongs to the whole process, so
    // the old value is put back at the end.
    const QString savedHome = qEnvironmentVariable("HOME");
    const struct { const char* why; QString folder; bool namedByUserDirs; } cases[] = {
        {"named by the user-dirs file", inHome("新桌面/深一层"), true},
        {"the default $HOME/Desktop", inHome("home/Desktop"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.namedByUserDirs) {
            pointDesktopAt(c.folder);
        } else {
            QDir().mkpath(inHome("home"));
            qputenv("HOME", inHome("home").toUtf8());
            private_->expectDefaultAt(c.folder);
        }
        // Confirms that the folder is really missing, so that finding it afterwards shows that the
        // export made it.
        ASSERT_FALSE(QFileInfo::exists(c.folder));
        BoardWindow board;
        guitest::Boxes boxes(QStringLiteral("确定"));
        trigger(board, "MenuExport");
        EXPECT_EQ(boxes.texts(), QStringList{kSaved});
        EXPECT_TRUE(QFileInfo(c.folder).isDir());
        EXPECT_EQ(record().substr(0, kTeam1.size() + kScoreWord.size()), kTeam1 + std::string(kScoreWord));
    }
    qputenv("HOME", savedHome.toUtf8());
}

// Every failure gives the same single message and leaves the scores alone. The read-only cases
// need a user who is bound by permission bits, which root is not.
TEST_F(ExportTest, FailsWithOneMessageWhereTheDesktopCannotTakeIt) {
    const QString aFile = inHome("a file");
    const QString missing = aFile + QStringLiteral("/desktop");  // cannot be made
    {
        // A plain file stands where a folder would be needed. It serves as the desktop in one case
        // and as the parent of the desktop in another.
        QFile f(aFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* why;
        std::function<void()> arrange;
    } cases[] = {
        {"a folder that cannot be made", [&] { pointDesktopAt(missing); }},
        {"a file in its place", [&] { pointDesktopAt(aFile); }},
        {"read-only folder",
         [&] { QFile::setPermissions(desktop(), QFile::ReadOwner | QFile::ExeOwner); }},
        {"read-only record of the same second",
         [&] {
             // Puts an older record under the very name the export will use, and then locks it.
             // The text "old" shows later whether it was touched.
             QFile f(recordPath());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("old");
             f.close();
             QFile::setPermissions(recordPath(), QFile::ReadOwner);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        pointDesktopAt(inHome("桌面"));
        // Undoes what the case before arranged. The folder must be writable again before the
        // record in it can be removed; where there is no record, the calls just fail without
        // effect.
        QFile::setPermissions(desktop(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(recordPath(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(recordPath());
        c.arrange();
        BoardWindow board;
        const auto before = scores(board);
        guitest::Boxes boxes(QStringLiteral("确定"));
        trigger(board, "MenuExport");
        EXPECT_EQ(boxes.texts(), QStringList{kSaveFailed});
        EXPECT_EQ(scores(board), before);
        // A failed export must not leave part of the path behind.
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    QFile::setPermissions(recordPath(), QFile::ReadOwner | QFile::WriteOwner);
    // The loop's last case left this record, so the case must stay the last one in the table. Its
    // old text survived the failed export.
    EXPECT_EQ(record(), "old");
}

// However the close is asked for, the same single question has to come up. A route around it would
// end the program in the middle of a game.
TEST_F(MenuTest, CloseAsksEveryTimeAndNoKeepsEverything) {
    const struct { const char* how; std::function<void(BoardWindow&)> close; } ways[] = {
        {"close()", [](BoardWindow& b) { b.close(); }},
        {"menu entry", [](BoardWindow& b) { trigger(b, "MenuExit"); }},
        {"window system", [](BoardWindow& b) { b.windowHandle()->close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        BoardWindow board;
        board.show();
        QApplication::processEvents();
        setScore(board, 2, "42");
        const auto before = scores(board);
        {
            // The box recorder lives only for this block, so the second attempt is counted
            // separately and gets the other answer.
            guitest::Boxes boxes(QStringLiteral("否"));
            way.close(board);
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, kCloseQuestion);
            EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("提示"));
            EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Question);
        }
        QApplication::processEvents();
        EXPECT_TRUE(board.isVisible());
        EXPECT_EQ(scores(board), before);
        {
            guitest::Boxes boxes(QStringLiteral("是"));
            // The same board is closed once more, which shows that an earlier "no" does not
            // suppress the question.
            way.close(board);
            EXPECT_EQ(boxes.texts(), QStringList{kCloseQuestion});
        }
        QApplication::processEvents();
        EXPECT_FALSE(board.isVisible());
    }
}

// A dialog that exists but is hidden must not keep the event loop running once the board has
// closed.
TEST_F(MenuTest, YesEndsTheApplicationWhileTheHiddenDialogLives) {
    BoardWindow board;
    SettingsDialog dialog(&board);
    board.menu().setSettingsDialog(&dialog);
    board.show();
    guitest::Boxes boxes(QStringLiteral("是"));
    // exec() blocks, so the close is queued beforehand and runs as soon as the loop does.
    QTimer::singleShot(0, &board, [&] { trigger(board, "MenuExit"); });
    guitest::Watchdog watchdog;
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(boxes.texts(), QStringList{kCloseQuestion});
    EXPECT_FALSE(board.isVisible());
}

// This is the way out used without the operator, so no question may hold it up. The board is still
// visible afterwards because the loop ended without closing it.
TEST_F(MenuTest, EndingTheApplicationDirectlyAsksNothing) {
    BoardWindow board;
    board.show();
    guitest::Boxes boxes(QStringLiteral("否"));
    QTimer::singleShot(0, [] { core::EndApplication(); });
    guitest::Watchdog watchdog;
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(board.isVisible());
}

// The opener is called on each use of the entry and decides for itself whether to build the
// dialog. Setting it must not build anything yet, and the second round has to reuse the first
// dialog.
TEST_F(MenuTest, SettingsEntryMakesTheDialogWhenItIsNotMadeYet) {
    BoardWindow board;
    std::unique_ptr<QDialog> dialog;
    int made = 0;
    board.menu().setSettingsOpener([&](QWidget* owner, QScreen*) {
        if (!dialog) {
            ++made;
            dialog = std::make_unique<QDialog>();
        }
        widgets::ExecOver(dialog.get(), owner);
    });
    board.show();
    EXPECT_EQ(made, 0);
    for (int round = 0; round < 2; ++round) {
        bool shown = false;
        // The entry blocks until the dialog is closed, so the check is queued first and runs
        // inside the dialog's own event loop. Without accept() there the trigger below would never
        // return.
        QTimer::singleShot(0, &board, [&] {
            shown = dialog && QApplication::activeModalWidget() == dialog.get();
            if (dialog) dialog->accept();
        });
        trigger(board, "MenuSettings");
        EXPECT_TRUE(shown) << round;
    }
    EXPECT_EQ(made, 1);
}

TEST_F(MenuTest, SettingsEntryShowsTheDialogModally) {
    BoardWindow board;
    QDialog dialog(&board);
    // Hands over a dialog that is already made, the other way to supply one besides an opener.
    board.menu().setSettingsDialog(&dialog);
    board.show();
    bool wasModal = false;
    // Whether the dialog is modal can be seen only while it is open, so it is noted here and
    // checked after the entry returns.
    QTimer::singleShot(0, &dialog, [&] {
        wasModal = QApplication::activeModalWidget() == &dialog && dialog.isVisible();
        dialog.accept();
    });
    trigger(board, "MenuSettings");
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(board.isVisible());
}

// Receives the addresses in place of a browser. Q_OBJECT in a source file needs the moc output
// included at the end of that file.
class AddressCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    // QDesktopServices calls the handler by its name, so the method must be known to the
    // meta-object system and keep the name given when it is registered.
    Q_INVOKABLE void open(const QUrl& url) { opened << url; }
};

TEST_F(MenuTest, WebEntriesOpenTheirAddresses) {
    BoardWindow board;
    AddressCatcher catcher;
    // Both schemes are caught, so the test does not depend on which one the configured addresses
    // use and no browser starts.
    for (const char* scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    guitest::Boxes boxes(QStringLiteral("确定"));
    trigger(board, "MenuSite");
    trigger(board, "MenuShop");
    // The catcher is local to this test, so the handlers must not outlive it.
    for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_EQ(catcher.opened,
              (QList<QUrl>{QUrl(SCOREBOARD_SITE_URL), QUrl(SCOREBOARD_SHOP_URL)}));
    // Gives a message box that was only queued the chance to appear before the list is checked.
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace

#include "menu_test.moc"
