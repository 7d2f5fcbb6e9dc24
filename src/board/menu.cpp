// The board's menu and its commands: the reset, the export, the settings dialog and the pages.
#include "board/menu.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>

#include "core/export.h"
#include "board/boardconsole.h"
#include "board/boardwindow.h"
#include "board/handover.h"
#include "widgets/aalabel.h"
#include "widgets/errorbox.h"
#include "core/failure.h"
#include "widgets/messagebox.h"
#include "widgets/modal.h"
#include "core/system.h"
#include "widgets/webaddress.h"
#include "core/keys.h"
#include "core/settings.h"

namespace {

// Builds the board's popup menu from one constant table and carries out its entries. The
// constructor turns each row into an action of the menu and ties the action to the row's command.
// Choosing an entry hands the board to that command, which comes back through b.menu() to a method
// here or goes to the console. The reset and the export do their work inside core::guarded, so
// that a thrown error ends them there, and the settings entry depends on an opener set beforehand.
struct MenuEntry {
    const char* name;
    const char* caption;  // nullptr: a separator
    // A plain function pointer, so a row's lambda can capture nothing and gets the board at the
    // call; null for a separator.
    void (*command)(BoardWindow&);
};

// Captions carry no '&': they have no access keys.
constexpr MenuEntry kMenuEntries[] = {
    {"MenuSettings", "设置", [](BoardWindow& b) { b.menu().openSettings(); }},
    {"MenuReset", "初始化得分", [](BoardWindow& b) { b.menu().resetScores(); }},
    {"MenuExport", "保存导出得分", [](BoardWindow& b) { b.menu().exportScores(); }},
    {"MenuExit", "退出软件", [](BoardWindow& b) { b.menu().exitProgram(); }},
    {"MenuLinksSeparator", nullptr, nullptr},
    {"MenuSite", "岚朔科技官方网站", [](BoardWindow& b) { b.menu().openSite(); }},
    {"MenuShop", "岚朔科技官方淘宝店", [](BoardWindow& b) { b.menu().openShop(); }},
    {"MenuConsoleSeparator", nullptr, nullptr},
    {"MenuConsole", "操作台", [](BoardWindow& b) { b.console().toggle(); }},
};

}  // namespace

// The board's console must exist before this runs, since its signal is connected here.
BoardMenu::BoardMenu(BoardWindow& board) : QObject(&board), board_(board), menu_(new QMenu(&board)) {
    menu_->setObjectName("BoardMenu");
    for (const MenuEntry& entry : kMenuEntries) {
        QAction* action = entry.caption ? menu_->addAction(QString::fromUtf8(entry.caption))
                                        : menu_->addSeparator();
        action->setObjectName(entry.name);
        // The command is copied into the lambda; separators have none and stay unconnected.
        if (entry.command)
            connect(action, &QAction::triggered, this,
                    [this, command = entry.command] { widgets::unguarded([&] { command(board_); }); });
    }
    // Checked while the console is open.
    QAction* consoleEntry = menu_->findChild<QAction*>("MenuConsole");
    consoleEntry->setCheckable(true);
    // Follows the console however it was opened, by key or by menu. setChecked does not emit
    // triggered, so this cannot toggle the console back.
    connect(&board_.console(), &BoardConsole::openChanged, consoleEntry, &QAction::setChecked);
}

void BoardMenu::popupAt(const QPoint& at) {
    if (QApplication::activeModalWidget() || !board_.isVisible()) return;
    // popup() returns at once; the chosen command runs later, from its action's signal.
    menu_->popup(at);
}

void BoardMenu::openSettings() {
    if (settingsOpener_) settingsOpener_(board_.boxOwner(), board_.screen());
}

void BoardMenu::setSettingsDialog(QDialog* dialog) {
    // Replaces any opener set before. Only the pointer is kept, so the dialog must outlive its use
    // here.
    settingsOpener_ = [dialog](QWidget* owner, QScreen*) { widgets::ExecOver(dialog, owner); };
}

void BoardMenu::resetScores() {
    if (board_.restart().handingOver()) return;
    if (!widgets::AskYesNo(
            board_.boxOwner(), QStringLiteral("程序即将初始化分数，初始化后不可恢复！点\"是\"初始化，点\"否\"返回！")))
        return;
    core::guarded([&] {
        // The starting score is read anew at each reset, and before reset() is entered: if the
        // reading throws, the scores stay as they were.
        board_.scores().reset(core::ReadSetting(core::key::chushifenzhi));
        board_.requestRecentre();
    });
}

// A desktop folder that the system does not name is a failure: the record is never written
// anywhere else.
void BoardMenu::exportScores() {
    const bool saved = core::guarded([&] {
        std::vector<std::string> recordLines;
        // Hidden slots are written too: nothing here asks whether a slot is shown.
        for (int slot = 1; slot <= 10; ++slot)
            recordLines.push_back(core::ScoreRecordLine(board_.nameLabel(slot)->text(), board_.scores().text(slot)));
        const std::optional<QString> desktop = core::DesktopFolder();
        if (!desktop) throw core::WriteError("No desktop folder");
        core::WriteScoreRecord(*desktop, core::ScoreRecordFileName(core::LocalNow()),
                                core::ScoreRecordBytes(recordLines));
        // Reached only when nothing above threw, so a failed write leads to the other message
        // alone.
        widgets::ShowMessage(board_.boxOwner(), QStringLiteral("得分记录已成功保存到电脑桌面。"));
    });
    if (!saved) widgets::ShowMessage(board_.boxOwner(), QStringLiteral("保存失败。"));
}

void BoardMenu::exitProgram() { board_.close(); }

void BoardMenu::openSite() { widgets::OpenWebAddress(QString::fromUtf8(SCOREBOARD_SITE_URL)); }

void BoardMenu::openShop() { widgets::OpenWebAddress(QString::fromUtf8(SCOREBOARD_SHOP_URL)); }
