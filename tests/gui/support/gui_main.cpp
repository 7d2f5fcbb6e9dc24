#include <QApplication>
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    widgets::SetApplicationTitle(QStringLiteral("岚朔记分牌"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new guitest::BoxesPerTest);
    return RUN_ALL_TESTS();
}
