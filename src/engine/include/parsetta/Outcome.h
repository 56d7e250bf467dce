// How a conversion job ended, and the exact status text of each outcome.
#pragma once

#include <string_view>

namespace parsetta {

enum class TOutcome {
    Done,
    TrdOpenFailed,
    NotTovarel,
    TooLarge,
    HtmOpenFailed,
    OutOpenFailed,
    // The template could not be read and the output could not be created.
    HtmAndOutOpenFailed,
    NoMarker,
    ReplacesInput,
    OutWriteFailed,
    Unexpected,
};

// The status text of `outcome`, byte for byte as the window and trd2html report it.
std::string_view StatusText(TOutcome outcome);

} // namespace parsetta
