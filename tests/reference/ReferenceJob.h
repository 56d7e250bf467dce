// The whole conversion job written a second time, plainly: byte by byte, with string appends,
// straight from the format's rules and the job's layout, for clarity instead of speed. The
// engine is compared with it (tests and a differential fuzzer); it shares no code with it.
#pragma once

#include <string>
#include <string_view>

#include <parsetta/Core.h>

struct TReferenceResult {
    parsetta::TOutcome Outcome = parsetta::TOutcome::Unexpected;
    bool CutShort = false;
    std::string Output;
};

TReferenceResult ReferenceConvert(std::string_view document, std::string_view templateText,
                                  const parsetta::TConvertOptions& options);
