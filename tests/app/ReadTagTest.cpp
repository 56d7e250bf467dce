/*
 * Runs `ReadTag` over a table of texts and compares the value it returns for one tag. The function
 * is static, so no window or settings file is involved.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConvertUnit1.h"

namespace {

using namespace std::string_literals;

// The texts are `std::string`, not `const char*`, so that the case with an inner NUL keeps the
// bytes after it.
struct TReadTagCase {
    const char* Name;
    std::string Text;
    std::string Tag;
    std::string Value;
};

TEST(ReadTag, FindsTheTrimmedValueBetweenTheFirstMarkers) {
    // Worked example for a missing opening marker: with "TRD" the value starts at byte 3 + 2 = 5,
    // so "01234567</TRD>" gives "4567". In "012</TRD>" the closing marker begins at byte 4, before
    // that start, and the value is empty.
    const TReadTagCase cases[] = {
        {"written layout", "<TRD>/docs/letter.trd</TRD>\r\n<HTM>/web/page.htm</HTM>\r\n", "HTM",
         "/web/page.htm"},
        {"any order, any line ends", "junk <CBS>101</CBS>\n<TRD>a.trd</TRD>", "CBS", "101"},
        {"blanks and controls around", "<TRD> \t\r\n/a b/c d.trd \x01\r\n</TRD>", "TRD",
         "/a b/c d.trd"},
        {"bytes above 127 stay", "<TRD>\xA0/\xD9\x86.trd\xA0</TRD>", "TRD",
         "\xA0/\xD9\x86.trd\xA0"},
        {"empty entry", "<TRD></TRD>", "TRD", ""},
        {"blank entry", "<TRD> \r\n </TRD>", "TRD", ""},
        {"first entry wins", "<TRD>first</TRD><TRD>second</TRD>", "TRD", "first"},
        {"markers are case-sensitive", "<trd>x</trd><Trd>y</Trd>", "TRD", ""},
        {"no closing marker", "<TRD>/a.trd", "TRD", ""},
        {"closing marker first", "</TRD><TRD>/a.trd", "TRD", ""},
        {"inner NUL is kept", "<TRD>a\0b</TRD>"s, "TRD", "a\0b"s},
        // Without the opening marker the value starts at the (length of tag + 2)th byte.
        {"no opening marker", "01234567</TRD>", "TRD", "4567"},
        {"no opening marker, closing marker early", "012</TRD>", "TRD", ""},
        {"empty text", "", "TRD", ""},
    };
    for (const TReadTagCase& c : cases) {
        EXPECT_EQ(TForm1::ReadTag(c.Text, c.Tag), c.Value) << c.Name;
    }
}

} // namespace
