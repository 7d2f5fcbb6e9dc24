#include "app/entry.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QTranslator>
#include <chrono>
#include <memory>

#include "board/boardwindow.h"
#include "board/handover.h"
#include "board/menu.h"
#include "core/ansi.h"
#include "core/singleboard.h"
#include "core/system.h"
#include "dialog/settingsdialog.h"
#include "widgets/aalabel.h"
#include "widgets/errorbox.h"
#include "widgets/messagebox.h"
#include "media/picture.h"

namespace {

// Decoded here rather than by the toolkit, whose first picture load looks for plugins.
QIcon programIcon() {
    const QImage icon = media::LoadBuiltinPicture(QStringLiteral(":/icon.png"));
    if (icon.isNull()) return {};
    return QIcon(QPixmap::fromImage(icon));
}

}  // namespace

int RunScoreboard(int& argc, char** argv, const std::function<void(BoardWindow&)>& beforeShow) {
    // Started by a settings save: the saving instance's scores and places, read before
    // anything else so that it waits no longer than it must.
    const BoardHandOff handOff = TakeBoardHandOff(argc, argv);
    QApplication application(argc, argv);
    // The font list takes longest to load of all that start-up needs.
    widgets::AALabel::StartLoadingFonts();

    widgets::SetApplicationTitle(QStringLiteral("岚朔记分牌"));
    QApplication::setWindowIcon(programIcon());

    // One board per program folder: a second start brings the running board to the front and
    // ends. A board started by a settings save finds the name let go by the saving one.
    QPointer<BoardWindow> front;
    const QString folder = core::fromAnsi(core::ProgramFolder());
    auto listen = [&] {
        return core::ListenForBoardCalls(folder, [&application, &front](core::BoardCallAnswer answer) {
            QMetaObject::invokeMethod(&application, [&front, answer] {
                if (front) front->comeToFront();
                answer();
            }, Qt::QueuedConnection);
        });
    };
    std::unique_ptr<core::BoardCalls> calls = listen();
    if (!calls && !handOff.predecessor) {
        switch (core::CallRunningBoard(folder, std::chrono::seconds(3))) {
        case core::BoardCallResult::Answered:
            return 0;
        case core::BoardCallResult::NoAnswer:
            widgets::ShowMessage(nullptr, QStringLiteral("记分牌已在运行。"));
            return 0;
        case core::BoardCallResult::NoBoard:
            calls = listen();  // it ended meanwhile
            break;
        }
    }

    BoardWindow board(handOff.carried);
    front = &board;
    // The new instance of a settings save takes the name over; should it not come up, this
    // board listens again.
    QObject::connect(&board.restart(), &BoardRestart::handOverStarting, &board, [&] { calls.reset(); });
    QObject::connect(&board.restart(), &BoardRestart::handOverFailed, &board, [&] {
        if (!calls) calls = listen();
    });
    // The hidden settings dialog is made, and loads the two files, as soon as the board's
    // first frame is drawn, so that building it does not hold the board back; the menu makes
    // it at once should it be asked for sooner.
    QTranslator qtChinese;
    std::unique_ptr<SettingsDialog> settingsDialog;
    auto makeSettingsDialog = [&]() -> SettingsDialog* {
        if (!settingsDialog) {
            // The toolkit's own texts (file dialogs, edit menus) in Chinese; the board shows none.
            if (qtChinese.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                QCoreApplication::installTranslator(&qtChinese);
            // No parent: the entry owns it, and each opening says over which window it shows.
            settingsDialog = std::make_unique<SettingsDialog>();
            settingsDialog->setRestart([&] { return board.restart().handOver(); });
        }
        return settingsDialog.get();
    };
    board.menu().setSettingsOpener([&](QWidget* owner, QScreen* boardScreen) { makeSettingsDialog()->openOver(owner, boardScreen); });

    if (beforeShow) beforeShow(board);
    board.whenFirstFrameDrawn([&] { makeSettingsDialog(); });
    // The saving instance ends once this board is on the screen.
    if (handOff.predecessor) board.whenFirstFrameDrawn([&] { handOff.predecessor->tellDrawn(); });
    board.restart().showAtStart();
    return application.exec();
}
