// What trd2html tells the user on standard error while a batch runs and when it ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

#include <parsetta/Batch.h>

class TProgressReport {
public:
    // `drawBar`: keep a progress bar on the last line of `out`; `summary`: end with one line
    // of totals. Failures and warnings are always written, one line each, names escaped.
    TProgressReport(std::FILE* out, std::size_t total, bool drawBar, bool summary);

    void DocumentDone(const parsetta::TDocumentTask& task, const parsetta::TDocumentResult& result);
    // Removes the bar and writes the summary.
    void Finish();

    std::size_t FailedCount() const { return Failed; }

private:
    void DrawBar();
    void ClearBar();

    std::FILE* Out;
    std::size_t Total;
    bool ShowsBar;
    bool ShowsSummary;
    std::size_t Converted = 0;
    std::size_t Failed = 0;
    bool BarOnScreen = false;
    std::chrono::steady_clock::time_point Start;
    std::chrono::steady_clock::time_point LastDraw;
};
