// What trd2html tells the user on standard error while a batch runs and when it ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <parsetta/Batch.h>

#include "TerminalText.h"

class TProgressReport {
public:
    // `total` documents, told by their place in the plan; `drawBar`: keep a progress bar on the
    // last line of `out`, a terminal that erases lines by `erasing`; `summary`: end with one
    // line of totals. Failures and warnings are
    // always written, one line each, names escaped, in the order of the plan whatever order the
    // documents finish in: a document's lines wait until those of the documents before it are
    // out. The bar counts the documents as they finish.
    TProgressReport(std::FILE* out, std::size_t total, bool drawBar, TLineErasing erasing,
                    bool summary);

    void DocumentDone(std::size_t index, const parsetta::TDocumentTask& task,
                      const parsetta::TDocumentResult& result);
    // Removes the bar and writes the summary.
    void Finish();

    std::size_t FailedCount() const { return Failed; }

private:
    // Writes the held lines of the documents that are next in the plan, as far as they go.
    void WriteReadyLines();
    void DrawBar();
    void ClearBar();

    std::FILE* Out;
    std::size_t Total;
    bool ShowsBar;
    TLineErasing Erasing;
    bool ShowsSummary;
    std::size_t Converted = 0;
    std::size_t CutShort = 0;
    std::size_t Failed = 0;
    std::size_t UpToDate = 0;
    // The lines of each finished document not yet written, by its place in the plan.
    std::vector<std::optional<std::string>> HeldLines;
    std::size_t NextToWrite = 0;
    bool BarOnScreen = false;
    // The characters of the bar as last drawn.
    std::size_t BarWidthOnScreen = 0;
    std::chrono::steady_clock::time_point Start;
    std::chrono::steady_clock::time_point LastDraw;
};
