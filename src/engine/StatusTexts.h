// The texts a conversion job returns, byte for byte.
#pragma once

#include <string_view>

namespace Status {
// RunFileJob commits the output file only if WriteHtml returned exactly this text.
inline constexpr std::string_view Done = "   DONE!";
inline constexpr std::string_view TrdOpenFailed = "Failed to open TRD-file!\r\n";
inline constexpr std::string_view NotTovarel = "Input file is not Tovarel file!";
// Appended to the status, so if the output then fails to open too, OutOpenFailed follows on its
// own line.
inline constexpr std::string_view HtmOpenFailed = "Failed to open HTM-file!\r\n";
inline constexpr std::string_view OutOpenFailed = "Failed to open OUT-file!\r\n";
// Covers both a sink that refuses bytes and a failed commit.
inline constexpr std::string_view OutWriteFailed = "Failed to write OUT-file!\r\n";
inline constexpr std::string_view NoMarker = "HTM-file has no <!- farsi -> marker!\r\n";
inline constexpr std::string_view ReplacesInput = "OUT-file would replace an input file!\r\n";
// LoadDocument already returns this at exactly MaxDocumentSize bytes.
inline constexpr std::string_view TooLarge = "TRD-file is too large!\r\n";
inline constexpr std::string_view Unexpected = "Unexpected error!";
} // namespace Status
