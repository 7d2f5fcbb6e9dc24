#include "app/entry.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "board/form1.h"
#include "dialog/form2.h"
#include "platform/errorbox.h"

int RunScoreboard(int& argc, char** argv, const std::function<void(TForm1&)>& beforeShow) {
    QApplication application(argc, argv);

    // The toolkit's own texts (file dialogs, standard buttons) in Chinese.
    QTranslator qtChinese;
    if (qtChinese.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtChinese);

    platform::SetApplicationTitle(QStringLiteral("岚朔记分牌"));
    QApplication::setWindowIcon(QIcon(":/icon.png"));

    TForm1 Form1;
    TForm2 Form2(&Form1);
    Form1.setSettingsDialog(&Form2);

    if (beforeShow) beforeShow(Form1);
    Form1.showMaximized();
    return application.exec();
}
