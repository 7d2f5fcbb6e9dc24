#include <QApplication>
#include <gtest/gtest.h>

#include "widgets/errorbox.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    widgets::SetApplicationTitle(QStringLiteral("岚朔记分牌"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
