#include "ProgressReport.h"

#include "ShownName.h"

#include <parsetta/Outcome.h>

namespace {

constexpr std::size_t BarWidth = 30;
// Redrawing for every one of thousands of small documents would cost more than converting them.
constexpr auto RedrawInterval = std::chrono::milliseconds(50);

} // namespace

TProgressReport::TProgressReport(std::FILE* out, std::size_t total, bool drawBar, bool summary)
    : Out(out), Total(total), ShowsBar(drawBar), ShowsSummary(summary),
      Start(std::chrono::steady_clock::now()) {
    if (ShowsBar) {
        DrawBar();
    }
}

void TProgressReport::DocumentDone(const parsetta::TDocumentTask& task,
                                   const parsetta::TDocumentResult& result) {
    const std::string& document = task.Document;
    if (result.Converted()) {
        ++Converted;
        if (result.Job.CutShort) {
            ClearBar();
            std::fprintf(Out,
                         "trd2html: warning: %s: the document was cut short; its last paragraph "
                         "ends where the file ends\n",
                         ShownName(document).c_str());
        }
        if (!result.FolderNotFlushed.empty()) {
            ClearBar();
            std::fprintf(Out,
                         "trd2html: warning: %s: the output is in place, but its folder could "
                         "not be flushed to the disk (%s)\n",
                         ShownName(document).c_str(), result.FolderNotFlushed.c_str());
        }
    } else {
        ++Failed;
        ClearBar();
        // A document whose output an earlier one already writes was never converted.
        std::string reason = result.Ran ? parsetta::StatusLine(result.Job.Outcome)
                                        : ShownName(task.OutFile) + " is already the output of " +
                                              ShownName(task.ConflictsWith);
        if (!result.Detail.empty()) {
            reason += " (" + result.Detail + ")";
        }
        std::fprintf(Out, "trd2html: %s: %s\n", ShownName(document).c_str(), reason.c_str());
    }
    if (ShowsBar &&
        (!BarOnScreen || std::chrono::steady_clock::now() - LastDraw >= RedrawInterval)) {
        DrawBar();
    }
}

void TProgressReport::Finish() {
    ClearBar();
    if (ShowsSummary) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - Start;
        std::fprintf(Out, "trd2html: %zu converted, %zu failed in %.2f s\n", Converted, Failed,
                     elapsed.count());
    }
    std::fflush(Out);
}

void TProgressReport::DrawBar() {
    const std::size_t done = Converted + Failed;
    const std::size_t filled = Total == 0 ? BarWidth : done * BarWidth / Total;
    const std::string bar = std::string(filled, '#') + std::string(BarWidth - filled, '.');
    std::fprintf(Out, "\r[%s] %zu/%zu", bar.c_str(), done, Total);
    if (Failed > 0) {
        std::fprintf(Out, " (%zu failed)", Failed);
    }
    std::fflush(Out);
    BarOnScreen = true;
    LastDraw = std::chrono::steady_clock::now();
}

void TProgressReport::ClearBar() {
    if (BarOnScreen) {
        // Back to the start of the line and erase it.
        std::fputs("\r\033[K", Out);
        BarOnScreen = false;
    }
}
