// The status texts the tests expect, by the outcome that gives each.
#pragma once

#include <parsetta/Outcome.h>

namespace Status {
using parsetta::StatusText;
using parsetta::TOutcome;
// Being inline, each of these is one object shared by all test sources that include the header.
// They are views and own no characters, so the text behind `StatusText` must outlive them. New
// wording there reaches the tests through these names without an edit here.
inline const std::string_view Done = StatusText(TOutcome::Done);
inline const std::string_view TrdOpenFailed = StatusText(TOutcome::TrdOpenFailed);
inline const std::string_view NotTovarel = StatusText(TOutcome::NotTovarel);
inline const std::string_view HtmOpenFailed = StatusText(TOutcome::HtmOpenFailed);
inline const std::string_view OutOpenFailed = StatusText(TOutcome::OutOpenFailed);
inline const std::string_view OutWriteFailed = StatusText(TOutcome::OutWriteFailed);
inline const std::string_view NoMarker = StatusText(TOutcome::NoMarker);
inline const std::string_view ReplacesInput = StatusText(TOutcome::ReplacesInput);
inline const std::string_view TooLarge = StatusText(TOutcome::TooLarge);
inline const std::string_view Unexpected = StatusText(TOutcome::Unexpected);
} // namespace Status
