/*
 * Checks how the bytes of a contest file become rounds, buzzer keys and a list of keys whose
 * values could not be read. Most cases pass text straight to the parser and compare the result
 * with rounds built by small helpers; the last two tests go through files on disk. A bad value
 * costs only its own round, and when no round is left the free round stands in, so there is a
 * round to play in each of these cases.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/contestfile.h"

using namespace core;

namespace core {
// Lies in namespace core so that googletest finds it by argument-dependent lookup. It prints how
// many stakes there are, not their values, so two rounds differing only in a stake look alike in a
// failure message.
void PrintTo(const Round& r, std::ostream* out) {
    *out << r.name.toStdString() << " " << r.right << "/" << r.wrong << " " << r.seconds << "s"
         << (r.buzzer ? " buzzer " : " ") << r.foul << " stakes " << r.stakes.size() << (r.free ? " free" : "");
}
}  // namespace core

namespace {

// The numbers are the ones expected after parsing, so a wrong answer that takes points is passed
// as negative here even where the file writes it positive.
Round plain(const char* name, int32_t right, int32_t wrong, int seconds = 0) {
    Round r;
    r.name = QString::fromUtf8(name);
    r.right = right;
    r.wrong = wrong;
    r.seconds = seconds;
    return r;
}

// Takes the round by value and returns it, so it can wrap a call of plain() inside a table row.
Round buzzer(Round r, int32_t foul) {
    r.buzzer = true;
    r.foul = foul;
    return r;
}

// A round with stakes is expected to have 0 for right and wrong unless the file sets them.
Round wager(const char* name, std::vector<int32_t> stakes, int seconds = 0) {
    Round r = plain(name, 0, 0, seconds);
    r.stakes = std::move(stakes);
    return r;
}

// Also builds the expected message texts, since both are lists of QString.
std::vector<QString> keys(std::initializer_list<const char*> k) {
    std::vector<QString> out;
    for (const char* s : k) out.push_back(QString::fromUtf8(s));
    return out;
}

}  // namespace

TEST(ContestFile, ReadsRoundsAsATable) {
    const struct {
        const char* what;
        // Raw bytes, as they would come from disk: UTF-8 with or without a byte order mark, or
        // cp936 in the last row. That row splits its literal before the 1 because a hex escape
        // would otherwise swallow the digit.
        std::string file;
        // Numbers are held in 32 bits and negated by size: -2147483648 has the size 2147483648,
        // one more than fits, so it is taken as -2147483647. A right answer of 2147483648 is
        // refused instead, and its round dropped.
        std::vector<Round> rounds;
        // Each key stands here once, however many rounds have it wrong. The order is not that of
        // the lines: 违规 comes before 答对 in one file, yet 答对 is listed first.
        std::vector<QString> unreadable;
    } cases[] = {
        {"no file", "", {FreeRound()}, {}},
        {"no round section", "[抢答]\n按键=Q,W\n[other]\n名称=x\n", {FreeRound()}, {}},
        {"one plain round",
         "\xEF\xBB\xBF[环节1]\r\n名称=必答题\r\n答对=10\r\n答错=0\r\n限时=30\r\n",
         {plain("必答题", 10, 0, 30)}, {}},
        {"keys absent are 0, a name absent is the section's",
         "[环节1]\n答对=5\n[环节2]\n名称=  \n",
         {plain("环节1", 5, 0), plain("环节2", 0, 0)}, {}},
        {"blanks, signs and comments",
         "; comment\n  [ 环节1 ]  \n 名称 = 第一轮 \n答对= +20 \n答错 = -5\n# 答对=1\n",
         {plain("第一轮", 20, -5)}, {}},
        {"wrong and foul written positive take points",
         "[环节1]\n答错=10\n抢答=1\n违规=15\n", {buzzer(plain("环节1", 0, -10), -15)}, {}},
        {"order of the numbers, gaps pass",
         "[环节10]\n名称=c\n[环节2]\n名称=a\n[环节7]\n名称=b\n",
         {plain("a", 0, 0), plain("b", 0, 0), plain("c", 0, 0)}, {}},
        {"a section named again goes on, the later value counts",
         "[环节1]\n名称=a\n答对=1\n[环节2]\n名称=b\n[环节1]\n答对=2\n",
         {plain("a", 2, 0), plain("b", 0, 0)}, {}},
        {"sections that are no round",
         "[环节]\n名称=x\n[环节0]\n名称=y\n[环节1a]\n名称=z\n[第环节1]\n名称=w\n[环节-1]\n名称=v\n",
         {FreeRound()}, {}},
        {"a bad value leaves its round out, the others stay",
         "[环节1]\n名称=a\n答对=十\n[环节2]\n名称=b\n答对=3\n[环节3]\n名称=c\n限时=1.5\n",
         {plain("b", 3, 0)}, keys({"答对", "限时"})},
        {"an empty value is no whole number", "[环节1]\n答错=\n", {FreeRound()}, keys({"答错"})},
        {"beyond 32 bits", "[环节1]\n答对=2147483648\n[环节2]\n答对=2147483647\n",
         {plain("环节2", 2147483647, 0)}, keys({"答对"})},
        {"the lowest value taken holds at the highest size", "[环节1]\n答错=-2147483648\n",
         {plain("环节1", 0, -2147483647)}, {}},
        {"no hex, no doubled sign", "[环节1]\n答对=0x10\n[环节2]\n答对=+-1\n[环节3]\n答对=--1\n",
         {FreeRound()}, keys({"答对"})},
        {"each key once, by the rounds' order",
         "[环节1]\n违规=a\n答对=b\n[环节2]\n答对=c\n", {FreeRound()}, keys({"答对", "违规"})},
        {"抢答 is 0 or 1", "[环节1]\n抢答=0\n[环节2]\n抢答=1\n[环节3]\n抢答=是\n[环节4]\n抢答=2\n",
         {plain("环节1", 0, 0), buzzer(plain("环节2", 0, 0), 0)}, keys({"抢答"})},
        {"限时 0 or less keeps the countdown", "[环节1]\n限时=0\n[环节2]\n限时=-5\n",
         {plain("环节1", 0, 0), plain("环节2", 0, 0)}, {}},
        {"stakes with three kinds of commas, their size counting",
         "[环节1]\n名称=风险题\n分值=10, 20，30、-40\n限时=60\n", {wager("风险题", {10, 20, 30, 40}, 60)}, {}},
        {"a bad stake leaves the round out", "[环节1]\n分值=10,,30\n[环节2]\n分值=10,x\n[环节3]\n分值=\n",
         {FreeRound()}, keys({"分值"})},
        {"a value before any section and unknown keys pass", "答对=5\n[环节1]\n未知=1\n答对=2\n",
         {plain("环节1", 2, 0)}, {}},
        {"a line without = passes", "[环节1]\n答对\n答错=-1\n", {plain("环节1", 0, -1)}, {}},
        {"a section without its bracket is no round", "[环节1\n答对=1\n", {FreeRound()}, {}},
        {"saved in cp936", "[\xBB\xB7\xBD\xDA" "1]\r\n\xC3\xFB\xB3\xC6=\xBE\xF6\xC8\xFC\r\n\xB4\xF0\xB6\xD4=20\r\n",
         {plain("决赛", 20, 0)}, {}},
    };
    for (const auto& c : cases) {
        const ContestSettings s = ParseContestSettings(c.file);
        EXPECT_EQ(s.rounds, c.rounds) << c.what;
        EXPECT_EQ(s.unreadableKeys, c.unreadable) << c.what;
    }
}

TEST(ContestFile, NamesEachUnreadableKeyInTheMessage) {
    const ContestSettings s = ParseContestSettings("[环节1]\n答对=x\n[环节2]\n分值=1,a\n");
    // The full wording is compared, so a change to the message text has to be made here as well.
    EXPECT_EQ(ContestFileMessages(s),
              keys({"opt/contest.ini 中“答对”的值无法读取。", "opt/contest.ini 中“分值”的值无法读取。"}));
    EXPECT_TRUE(ContestFileMessages(ParseContestSettings("[环节1]\n答对=1\n")).empty());
}

TEST(ContestFile, BuzzKeysOnePerSlot) {
    using K = std::optional<Qt::Key>;
    // An empty optional marks a slot that has no key.
    const K none;
    const struct {
        const char* what;
        std::string file;
        // Position decides the slot, so an unusable entry leaves a gap instead of moving later
        // keys up: in A,,Enter,键,a,B the a repeats A and B still belongs to slot 6. A missing 按键
        // gives the default row, while an empty one gives no keys.
        BuzzKeys keys;
    } cases[] = {
        {"default", "",
         {Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F, Qt::Key_G, Qt::Key_H, Qt::Key_J, Qt::Key_K, Qt::Key_L,
          Qt::Key_Semicolon}},
        {"default beside rounds", "[环节1]\n抢答=1\n",
         {Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F, Qt::Key_G, Qt::Key_H, Qt::Key_J, Qt::Key_K, Qt::Key_L,
          Qt::Key_Semicolon}},
        {"fewer, either case, digits and signs", "[抢答]\n按键=q, w，1,/\n",
         {Qt::Key_Q, Qt::Key_W, Qt::Key_1, Qt::Key_Slash, none, none, none, none, none, none}},
        {"blank, long or non-ASCII keys and repeats leave their slot without", "[抢答]\n按键=A,,Enter,键,a,B\n",
         {Qt::Key_A, none, none, none, none, Qt::Key_B, none, none, none, none}},
        {"beyond ten", "[抢答]\n按键=1,2,3,4,5,6,7,8,9,0,Z\n",
         {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9,
          Qt::Key_0}},
        {"empty", "[抢答]\n按键=\n", {}},
        {"按键 in a round is no buzzer key", "[环节1]\n按键=Z\n",
         {Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F, Qt::Key_G, Qt::Key_H, Qt::Key_J, Qt::Key_K, Qt::Key_L,
          Qt::Key_Semicolon}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseContestSettings(c.file).buzzKeys, c.keys) << c.what;
}

TEST(ContestFile, LoadsTheShippedFile) {
    // SCOREBOARD_FIXTURES has to be a string literal, since it is joined to the path at compile
    // time. Editing the shipped contest.ini means editing the rounds expected below.
    const ContestSettings s = LoadContestSettings(QStringLiteral(SCOREBOARD_FIXTURES "/../../resources/contest/contest.ini"));
    EXPECT_EQ(s.rounds, (std::vector<Round>{plain("必答题", 10, 0, 30), buzzer(plain("抢答题", 10, -10, 20), -10),
                                            wager("风险题", {10, 20, 30}, 60)}));
    EXPECT_TRUE(s.unreadableKeys.empty());
    EXPECT_EQ(s.buzzKeys, ParseContestSettings("").buzzKeys);
}

TEST(ContestFile, NoFileOrNoRegularFileIsTheFreeRound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(LoadContestSettings(dir.filePath("contest.ini")).rounds, std::vector<Round>{FreeRound()});
    EXPECT_EQ(LoadContestSettings(dir.path()).rounds, std::vector<Round>{FreeRound()}) << "a folder";
    QFile file(dir.filePath("contest.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[环节1]\r\n名称=决赛\r\n答对=50\r\n");
    // Closing flushes QFile's buffer; without it the load below could read an empty file.
    file.close();
    EXPECT_EQ(LoadContestSettings(dir.filePath("contest.ini")).rounds, std::vector<Round>{plain("决赛", 50, 0)});
}
