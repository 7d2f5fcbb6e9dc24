#include "app/entry.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>
#include <memory>

#include "board/boardwindow.h"
#include "board/handover.h"
#include "board/menu.h"
#include "board/singleboard.h"
#include "dialog/settingsdialog.h"
#include "widgets/aalabel.h"
#include "widgets/errorbox.h"
#include "widgets/windowclose.h"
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
    widgets::ForwardBlockedCloses();
    QApplication::setWindowIcon(programIcon());

    // One board per program folder: a second start brings the running board to the front and
    // ends.
    const std::unique_ptr<SingleBoard> single = SingleBoard::Take(handOff.predecessor != nullptr);
    if (!single) return 0;

    BoardWindow board(handOff.carried);
    single->serve(board);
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
