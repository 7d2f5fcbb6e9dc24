// Every byte sequence of cp936 against Windows' own table, so that each system's
// conversion is held to the same bytes.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>
#include <map>
#include <string_view>

#include "core/ansi.h"

using core::fromAnsi;
using core::isValidAnsi;
using core::toAnsiExact;
using namespace std::literals;

namespace {

// Lead byte to the hash of its pairs, as make_pairs.py writes them.
std::map<int, QByteArray> expectedPairs() {
    QFile file(SCOREBOARD_FIXTURES "/cp936/pairs.txt");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    std::map<int, QByteArray> table;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QList<QByteArray> fields = line.split(' ');
        table[fields[0].toInt(nullptr, 16)] = fields[1];
    }
    return table;
}

}  // namespace

TEST(AnsiTable, EveryPairBothWays) {
    const auto expected = expectedPairs();
    ASSERT_EQ(expected.size(), 126u);
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QStringList seen;  // what this lead byte gave, for the message
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string pair{char(lead), char(trail)};
            const QString text = fromAnsi(pair);
            const bool valid = isValidAnsi(pair);
            EXPECT_EQ(valid, text.size() == 1 && text[0] != QChar::ReplacementCharacter)
                << std::hex << lead << ' ' << trail;
            if (!valid) {
                EXPECT_TRUE(text.contains(QChar::ReplacementCharacter)) << std::hex << lead << ' ' << trail;
                hash.addData(QByteArray(4, '\0'));
                seen << "-";
                continue;
            }
            ++characters;
            const char16_t unit = text[0].unicode();
            const std::string back = toAnsiExact(text).value_or(std::string());
            char entry[4] = {char(unit & 0xFF), char(unit >> 8), 0, 0};
            if (back.size() == 2) entry[2] = back[0], entry[3] = back[1];
            hash.addData(QByteArrayView(entry, 4));
            seen << QString::number(unit, 16);
        }
        EXPECT_EQ(hash.result().toHex(), expected.at(lead))
            << "lead byte " << std::hex << lead << ": " << seen.join(' ').toStdString();
    }
    EXPECT_EQ(characters, 23940) << "every pair is a character";
}

TEST(AnsiTable, SingleBytesAndBytesThatAreNoCharacter) {
    for (int b = 0; b < 0x80; ++b) {
        const std::string byte(1, char(b));
        EXPECT_EQ(fromAnsi(byte), QString(QChar(b))) << b;
        EXPECT_EQ(toAnsiExact(QString(QChar(b))), byte) << b;
    }
    struct Case { std::string bytes; std::u16string_view text; bool valid; };
    const Case cases[] = {
        {"\x80", u"\u20AC"sv, true},                 // the euro sign
        {"a\r\nb\rc\n", u"a\r\nb\rc\n"sv, true},     // line ends stay as they are
        {"\xFF", u"\uF8F5"sv, true},               // as Windows' table has it
        {"ab\xCA", u"ab\uFFFD"sv, false},            // a lone lead byte at the end
        {"\xCA" "0", u"\uFFFD0"sv, false},           // a lead byte before a byte of no trail
        {"\xCA\x7F", u"\uFFFD\x7F"sv, false},
        {"\xCA\r\n", u"\uFFFD\r\n"sv, false},
        {"\xCA\xC7\xCA" "0\xB7\xF1", u"是\uFFFD0否"sv, false},
        {"\0\xCA\xC7"s, u"\0是"sv, true},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text.data(), qsizetype(c.text.size()));
        EXPECT_EQ(fromAnsi(c.bytes), text) << c.bytes;
        EXPECT_EQ(isValidAnsi(c.bytes), c.valid) << c.bytes;
        if (c.valid) {
            EXPECT_EQ(toAnsiExact(text), c.bytes) << c.bytes;
        }
    }
}

TEST(AnsiTable, CharactersWithoutAForm) {
    // No look-alike: an accented letter cp936 lacks, a lone surrogate, a character past the
    // basic plane.
    const QString missing[] = {QString(QChar(0x00C5)), QString(QChar(0xD800)), QString::fromUtf8("\xF0\x9F\x98\x80")};
    for (const QString& text : missing) {
        EXPECT_FALSE(toAnsiExact(text).has_value()) << std::hex << int(text[0].unicode());
        const std::string bytes = core::toAnsi("a" + text + "b");
        EXPECT_EQ(bytes.front(), 'a');
        EXPECT_EQ(bytes.back(), 'b');
        EXPECT_NE(bytes.find('?'), std::string::npos) << bytes;
    }
}
