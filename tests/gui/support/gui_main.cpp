#include <QApplication>
#include <gtest/gtest.h>

#include "platform/errorbox.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::SetApplicationTitle(QStringLiteral("岚朔记分牌"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
