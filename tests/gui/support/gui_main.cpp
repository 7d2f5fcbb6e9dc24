#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/gui_support.h"
#include "widgets/errorbox.h"
#include "widgets/messagebox.h"

namespace guitest {

// Each test starts with no answer queued, nothing recorded and unexpected boxes failing it.
class BoxesPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        widgets::ResetBoxAnswers();
        FailUnexpectedBoxes();
    }
};

}  // namespace guitest

int main(int argc, char** argv) {
    // One 1920 x 1080 screen at 96 dpi, as the board is made for (the plugin's own is 800 x 800,
    // too small for the settings dialog as designed).
    QTemporaryDir config;
    QFile screens(config.filePath(QStringLiteral("screens.json")));
    if (screens.open(QIODevice::WriteOnly))
        screens.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                      R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.fileName()).toUtf8());
    QApplication app(argc, argv);
    widgets::SetApplicationTitle(QStringLiteral("岚朔记分牌"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new guitest::BoxesPerTest);
    return RUN_ALL_TESTS();
}
