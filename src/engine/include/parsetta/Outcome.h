// How a conversion job ended, and the exact status text of each outcome.
#pragma once

#include <cstdint>
#include <string>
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

// The name of `outcome` for programs and records: "DONE", "TRD_OPEN_FAILED", ... (Python's
// `Outcome` members, a report's `outcome` field).
std::string_view OutcomeName(TOutcome outcome);

// The status text of `outcome`, byte for byte as the window and trd2html report it.
std::string_view StatusText(TOutcome outcome);

// The status text of `outcome` as a message: each of its lines trimmed, blank ones dropped, and
// the rest joined by `between`. "Failed to open HTM-file! Failed to open OUT-file!" for one line
// of a log; the window gives "\n" to show the lines as they are.
std::string StatusLine(TOutcome outcome, std::string_view between = " ");

// What a document's size says of its failure beyond the status: "empty file" for a document of
// 0 bytes, which is no Tovarel document; empty otherwise.
std::string_view DocumentDetail(TOutcome outcome, std::uint64_t documentSize);

} // namespace parsetta
