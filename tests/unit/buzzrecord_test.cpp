/*
 * Pins the exact bytes of the CSV record of buzzes, from the byte order mark and header to each
 * kind of line, and the name of its file.
 */
#include <gtest/gtest.h>

#include "core/buzzrecord.h"

using namespace core;
using namespace std::chrono;

TEST(BuzzRecord, LinesForAnAppeal) {
    EXPECT_EQ(BuzzRecordHeader(), "\xEF\xBB\xBF时间,题号,队名,设备,相对开始毫秒,结果\r\n");
    const QDateTime when(QDate(2027, 1, 4), QTime(19, 30, 1, 250));
    const struct {
        BuzzRecordEntry entry;
        const char* line;
    } cases[] = {
        {{when, 3, QStringLiteral("红队"), QStringLiteral("按键"), milliseconds(412), BuzzJudge::Result::First},
         "2027-01-04 19:30:01.250,3,红队,按键,412,第一\r\n"},
        {{when, 3, QStringLiteral("蓝队"), QStringLiteral("小王的手机"), milliseconds(0), BuzzJudge::Result::Together},
         "2027-01-04 19:30:01.250,3,蓝队,小王的手机,0,同时\r\n"},
        {{when, 12, QStringLiteral("绿队"), QStringLiteral("按键"), std::nullopt, BuzzJudge::Result::Foul},
         "2027-01-04 19:30:01.250,12,绿队,按键,,违规\r\n"},
        {{when, 1, QStringLiteral("A, \"B\""), QStringLiteral("=HYPERLINK(1)"), milliseconds(9), BuzzJudge::Result::Late},
         "2027-01-04 19:30:01.250,1,\"A, \"\"B\"\"\",'=HYPERLINK(1),9,慢了\r\n"},
    };
    // A press before the open leaves the milliseconds empty, unlike 0 for one at the open itself.
    // Commas and quotes in a name cause quoting, and a leading "=" gets an apostrophe.
    for (const auto& c : cases) EXPECT_EQ(BuzzRecordLine(c.entry), c.line) << c.line;
}

TEST(BuzzRecord, BesideTheChangeLog) {
    EXPECT_EQ(BuzzRecordFileName(QStringLiteral("2027-01-04_19-30-01-250.csv")),
              QStringLiteral("2027-01-04_19-30-01-250-抢答.csv"));
    // The suffix goes before ".csv", which is added when the name has none.
    EXPECT_EQ(BuzzRecordFileName(QStringLiteral("log")), QStringLiteral("log-抢答.csv"));
}
