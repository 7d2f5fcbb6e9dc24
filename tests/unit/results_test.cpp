/*
 * Checks how contest results become CSV text, from single fields up to a whole sheet and its file
 * name. The field tests pin the escaping that the sheet tests then meet again in titles, team
 * names and round names. For the sheets, a base contest is built in which four teams stand at 100,
 * points are handed out through a helper that keeps round subtotals and totals in step, and the
 * resulting bytes are compared with an expected sheet. Comparison is byte for byte, so the byte
 * order mark, line endings and row order count as much as the values.
 */
#include <gtest/gtest.h>

#include "core/csvtext.h"
#include "core/results.h"

using namespace core;

// Two separate layers are pinned here. A leading =, +, -, @, tab or carriage return gets an
// apostrophe in front, and a comma, quote or line break puts the field in quotes with inner quotes
// doubled. Text that already has apostrophes before such a character gets one more, so '=1 becomes
// ''=1 and removing a single apostrophe restores it, while 'quoted' stays as it is.
TEST(CsvText, FieldsAsASpreadsheetShowsThem) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"红队", "红队"},
        {"", ""},
        {"120", "120"},
        {"-30", "'-30"},
        {"=1+1", "'=1+1"},
        {"+86 phone", "'+86 phone"},
        {"-5分", "'-5分"},
        {"-", "'-"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"\rCR", "\"'\rCR\""},
        {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
        {"a,b", "\"a,b\""},
        {"Team \"A\"", "\"Team \"\"A\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"a=b", "a=b"},
        {"'=1", "''=1"},
        {"''@x", "'''@x"},
        {"'quoted'", "'quoted'"},
        {"1e5", "1e5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CsvField(QString::fromUtf8(c.text)), c.field) << c.text;
        // The way back is tested on the apostrophe alone: quotes are dropped from both sides
        // first, because CsvPlainText is handed a field without its CSV quoting. For "a,b" both
        // sides are then a,b.
        EXPECT_EQ(CsvPlainText(QString::fromStdString(c.field).remove(u'"')), QString::fromUtf8(c.text).remove(u'"'))
            << c.text;
    }
    // A number stays a number only where a number belongs; as a name "-3" is text.
    EXPECT_EQ(CsvNumberField(QStringLiteral("-30")), "-30");
    EXPECT_EQ(CsvNumberField(QStringLiteral("+12")), "+12");
    EXPECT_EQ(CsvNumberField(QStringLiteral("=1")), "'=1");
    EXPECT_EQ(CsvNumberField(QStringLiteral("-5分")), "'-5分");
    // CsvLine joins fields that are already escaped, so the quoted "b,c" passes through without a
    // second round of quoting. The empty last field still leaves its comma before the line ending.
    EXPECT_EQ(CsvLine({"a", "\"b,c\"", ""}), "a,\"b,c\",\r\n");
}

namespace {

// Slots count from 1, but names and scores are indexed by slot - 1 while shown is indexed by the
// slot itself. Slot 7 is therefore names[6] and shown[7], and a test that changes a slot must keep
// the two apart.
ContestResults contest() {
    ContestResults r;
    r.title = QStringLiteral("知识竞赛决赛");
    r.when = QDateTime(QDate(2027, 1, 4), QTime(19, 5, 7));
    r.roundNames = {QStringLiteral("必答题"), QStringLiteral("抢答题"), QStringLiteral("风险题")};
    r.subtotals.resize(3);
    // Needs an entry for each slot up to kSlotCount, since the loop below reads that far.
    const char* names[] = {"红队", "蓝队", "绿队", "黄队", "", "", "", "", "", ""};
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        r.names[size_t(slot - 1)] = QString::fromUtf8(names[slot - 1]);
        r.shown[size_t(slot)] = slot <= 4;
        r.scores[size_t(slot - 1)] = "100";
    }
    return r;
}

// Takes a round counted from 0 and a slot counted from 1. The change count rises even when points
// cancel out, which is what gives a round its column. The slot's score must still be numeric,
// because std::stoll throws on other text.
void give(ContestResults& r, size_t round, int slot, int64_t points) {
    r.subtotals[round].points[size_t(slot - 1)] += points;
    r.subtotals[round].changes += 1;
    r.scores[size_t(slot - 1)] = std::to_string(std::stoll(r.scores[size_t(slot - 1)]) + points);
}

std::string sheet(std::initializer_list<const char*> lines) {
    std::string bytes = "\xEF\xBB\xBF";
    for (const char* line : lines) bytes.append(line).append("\r\n");
    return bytes;
}

}  // namespace

// The totals are 100 plus both rounds: slot 2 has 100 + 10 + 30 = 140 and slot 3 has 100 + 20 - 10
// = 110. The middle round got no points, so its column is missing, and rows follow the total
// instead of the slot order.
TEST(ResultsSheet, RanksTeamsWithAColumnPerRoundThatHasAChange) {
    ContestResults r = contest();
    give(r, 0, 1, 10);
    give(r, 0, 2, 10);
    give(r, 0, 3, 20);
    give(r, 2, 2, 30);
    give(r, 2, 1, 20);
    give(r, 2, 3, -10);
    give(r, 2, 4, -30);
    EXPECT_EQ(ResultsSheetBytes(r), sheet({"知识竞赛决赛,2027-01-04", "名次,队名,必答题,风险题,总分",
                                           "1,蓝队,10,30,140", "2,红队,10,20,130", "3,绿队,20,-10,110",
                                           "4,黄队,0,-30,70"}));
}

TEST(ResultsSheet, TiesHiddenSlotsFormulasAndRoundsWithoutAChange) {
    const struct {
        const char* what;
        void (*change)(ContestResults&);
        std::string bytes;
    } cases[] = {
        {"no change at all",
         [](ContestResults&) {},
         sheet({"知识竞赛决赛,2027-01-04", "名次,队名,总分", "1,红队,100", "1,蓝队,100", "1,绿队,100",
                "1,黄队,100"})},
        {"ties share a rank, the next one skips",
         [](ContestResults& r) {
             give(r, 1, 1, 10);
             give(r, 1, 2, 5);
             give(r, 1, 3, 5);
         },
         sheet({"知识竞赛决赛,2027-01-04", "名次,队名,抢答题,总分", "1,红队,10,110", "2,蓝队,5,105",
                "2,绿队,5,105", "4,黄队,0,100"})},
        {"a round whose changes add to 0 still has its column",
         [](ContestResults& r) {
             give(r, 0, 4, 10);
             give(r, 0, 4, -10);
         },
         sheet({"知识竞赛决赛,2027-01-04", "名次,队名,必答题,总分", "1,红队,0,100", "1,蓝队,0,100",
                "1,绿队,0,100", "1,黄队,0,100"})},
        {"hidden slots are left out, with their points",
         [](ContestResults& r) {
             // Slot 2 gets 50 points while hidden, which would put it first at 150 if hiding were
             // ignored. Slot 7 leads with 105 instead, and ranks are counted among the shown teams
             // alone.
             r.shown[2] = r.shown[3] = false;
             r.shown[7] = true;
             r.names[6] = QStringLiteral("紫队");
             give(r, 0, 2, 50);
             give(r, 0, 7, 5);
         },
         sheet({"知识竞赛决赛,2027-01-04", "名次,队名,必答题,总分", "1,紫队,5,105", "2,红队,0,100",
                "2,黄队,0,100"})},
        {"names, title and rounds that could be formulas are text",
         [](ContestResults& r) {
             r.title = QStringLiteral("=cmd|' /C calc'!A0");
             r.names[0] = QStringLiteral("@SUM(1,2)");
             r.names[1] = QStringLiteral("-队");
             r.roundNames[0] = QStringLiteral("+1");
             r.shown[3] = r.shown[4] = false;
             // Brings the total to 100 - 120 = -20. Both negative numbers stay bare in the
             // expected row, while the team name -队 gets an apostrophe.
             give(r, 0, 1, -120);
         },
         sheet({"'=cmd|' /C calc'!A0,2027-01-04", "名次,队名,'+1,总分", "1,'-队,0,100",
                "2,\"'@SUM(1,2)\",-120,-20"})},
        {"a score that is no number comes last, as written",
         [](ContestResults& r) {
             r.scores[1] = "=\xB7\xD6";  // "=分" in cp936
             r.shown[3] = r.shown[4] = false;
         },
         sheet({"知识竞赛决赛,2027-01-04", "名次,队名,总分", "1,红队,100", "2,蓝队,'=分"})},
    };
    for (const auto& c : cases) {
        // A fresh contest for each case keeps one case's changes out of the next.
        ContestResults r = contest();
        c.change(r);
        EXPECT_EQ(ResultsSheetBytes(r), c.bytes) << c.what;
    }
}

TEST(ResultsSheet, FileNameOnThe24HourClock) {
    EXPECT_EQ(ResultsSheetFileName(QDateTime(QDate(2027, 1, 4), QTime(19, 5, 7))),
              QStringLiteral("2027-01-04 19时05分07秒比赛成绩.csv"));
    EXPECT_EQ(ResultsSheetFileName(QDateTime(QDate(2026, 12, 31), QTime(0, 0, 0))),
              QStringLiteral("2026-12-31 00时00分00秒比赛成绩.csv"));
}
