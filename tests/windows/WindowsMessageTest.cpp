// Names in messages on Windows: a path keeps its backslashes, which separate its folders there,
// and its control characters are still escaped.
#include <gtest/gtest.h>

#include "ShownName.h"

namespace {

TEST(WindowsMessages, PathsShowTheirBackslashesAndEscapeControls) {
    const struct {
        const char* Name;
        const char* Shown;
    } cases[] = {
        {"archive\\letters\\1370\\NOWRUZ.TRD", "archive\\letters\\1370\\NOWRUZ.TRD"},
        {"C:\\نامه‌ها\\نوروز.trd", "C:\\نامه‌ها\\نوروز.trd"},
        {"a\\line\nbreak.trd", "a\\line\\nbreak.trd"},
        {"\x1b[31mred.trd", "\\033[31mred.trd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownName(c.Name), c.Shown) << c.Name;
    }
}

} // namespace
