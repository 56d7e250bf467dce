// Text between UTF-8 and the UTF-16 of the Windows API, both ways, and text that the other form
// cannot hold: a surrogate without its pair, which an NTFS name may hold (and Wine's file
// system cannot), is U+FFFD rather than an exception that would end a walk.
#include <gtest/gtest.h>

#include <string>

#include <parsetta/WideText.h>

namespace {

TEST(WideText, Utf8AndUtf16CarryTheSameText) {
    const struct {
        const char* Utf8;
        const wchar_t* Wide;
    } cases[] = {
        {"", L""},
        {"C:\\archive\\letter.trd", L"C:\\archive\\letter.trd"},
        {"نامه‌ها\\نوروز ۱۳۷۰.trd",
         L"\u0646\u0627\u0645\u0647\u200c\u0647\u0627\\"
         L"\u0646\u0648\u0631\u0648\u0632 \u06f1\u06f3\u06f7\u06f0.trd"},
        // Outside the first plane: a surrogate pair in UTF-16, four bytes in UTF-8.
        {"\xf0\x9f\x93\x9c.trd", L"\xd83d\xdcdc.trd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsetta::WideText(c.Utf8), c.Wide) << c.Utf8;
        EXPECT_EQ(parsetta::Utf8Text(c.Wide), c.Utf8) << c.Utf8;
    }
}

TEST(WideText, TextThatTheOtherFormCannotHold) {
    // Not UTF-8: no name at all, never another file's.
    EXPECT_EQ(parsetta::WideText("letter\xff.trd"), L"");
    EXPECT_EQ(parsetta::WideText("\xc3"), L"");
    // A surrogate without its pair: U+FFFD in its place.
    EXPECT_EQ(parsetta::Utf8Text(L"a\xd800.trd"), "a\xef\xbf\xbd.trd");
    EXPECT_EQ(parsetta::Utf8Text(L"\xdc00"), "\xef\xbf\xbd");
}

} // namespace
