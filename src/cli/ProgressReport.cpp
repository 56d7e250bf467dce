#include "ProgressReport.h"

#include "ShownName.h"

#include <parsetta/Outcome.h>

namespace {

constexpr std::size_t BarWidth = 30;
// Redrawing for every one of thousands of small documents would cost more than converting them.
constexpr auto RedrawInterval = std::chrono::milliseconds(50);

// The lines trd2html writes of one finished document: its failure, or its warnings.
std::string LinesOf(const parsetta::TDocumentTask& task, const parsetta::TDocumentResult& result) {
    // Most documents of a batch give no line: their name is shown only for one that does.
    if (result.UpToDate ||
        (result.Converted() && !result.Job.CutShort && result.FolderNotFlushed.empty())) {
        return {};
    }
    const std::string document = ShownName(task.Document);
    std::string lines;
    if (result.Converted()) {
        if (result.Job.CutShort) {
            lines += "trd2html: warning: " + document +
                     ": the document was cut short; its last paragraph ends where the file ends\n";
        }
        if (!result.FolderNotFlushed.empty()) {
            lines += "trd2html: warning: " + document +
                     ": the output is in place, but its folder could not be flushed to the disk (" +
                     result.FolderNotFlushed + ")\n";
        }
        return lines;
    }
    // A document whose output an earlier one already writes was never converted.
    std::string reason = result.Ran ? parsetta::StatusLine(result.Job.Outcome)
                                    : ShownName(task.OutFile) + " is already the output of " +
                                          ShownName(task.ConflictsWith);
    if (!result.Detail.empty()) {
        // The detail may name the output.
        reason += " (" + ShownName(result.Detail) + ")";
    }
    return "trd2html: " + document + ": " + reason + "\n";
}

} // namespace

TProgressReport::TProgressReport(std::FILE* out, std::size_t total, bool drawBar,
                                 TLineErasing erasing, bool summary)
    : Out(out), Total(total), ShowsBar(drawBar), Erasing(erasing), ShowsSummary(summary),
      HeldLines(total), Start(std::chrono::steady_clock::now()) {
    if (ShowsBar) {
        DrawBar();
    }
}

void TProgressReport::DocumentDone(std::size_t index, const parsetta::TDocumentTask& task,
                                   const parsetta::TDocumentResult& result) {
    if (result.UpToDate) {
        ++UpToDate;
    } else if (result.Converted()) {
        ++Converted;
        CutShort += result.Job.CutShort ? 1 : 0;
    } else {
        ++Failed;
    }
    HeldLines[index] = LinesOf(task, result);
    WriteReadyLines();
    if (ShowsBar &&
        (!BarOnScreen || std::chrono::steady_clock::now() - LastDraw >= RedrawInterval)) {
        DrawBar();
    }
}

void TProgressReport::WriteReadyLines() {
    for (; NextToWrite < HeldLines.size() && HeldLines[NextToWrite]; ++NextToWrite) {
        std::string& lines = *HeldLines[NextToWrite];
        if (!lines.empty()) {
            ClearBar();
            WriteText(Out, lines);
        }
        // Written lines are no longer held.
        lines = std::string();
    }
}

void TProgressReport::Finish() {
    // Documents a stopped batch never finished hold back no one's lines.
    for (; NextToWrite < HeldLines.size(); ++NextToWrite) {
        if (HeldLines[NextToWrite]) {
            ClearBar();
            WriteText(Out, *HeldLines[NextToWrite]);
        }
    }
    ClearBar();
    if (ShowsSummary) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - Start;
        const std::string cutShort =
            CutShort == 0 ? std::string() : " (" + std::to_string(CutShort) + " cut short)";
        const std::string upToDate =
            UpToDate == 0 ? std::string() : ", " + std::to_string(UpToDate) + " up to date";
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", elapsed.count());
        WriteText(Out, "trd2html: " + std::to_string(Converted) + " converted" + cutShort + ", " +
                           std::to_string(Failed) + " failed" + upToDate + " in " + seconds +
                           " s\n");
    }
    std::fflush(Out);
}

void TProgressReport::DrawBar() {
    const std::size_t done = Converted + Failed + UpToDate;
    const std::size_t filled = Total == 0 ? BarWidth : done * BarWidth / Total;
    std::string bar;
    bar.append("[").append(filled, '#').append(BarWidth - filled, '.').append("] ");
    bar += std::to_string(done) + "/" + std::to_string(Total);
    if (Failed > 0) {
        bar += " (" + std::to_string(Failed) + " failed)";
    }
    WriteText(Out, std::string("\r").append(bar));
    std::fflush(Out);
    BarOnScreen = true;
    BarWidthOnScreen = bar.size();
    LastDraw = std::chrono::steady_clock::now();
}

void TProgressReport::ClearBar() {
    if (!BarOnScreen) {
        return;
    }
    // Back to the start of the line and erase it. The bar only grows, so spaces over its last
    // drawing cover all of it.
    WriteText(Out, Erasing == TLineErasing::EscapeCode
                       ? std::string("\r\033[K")
                       : std::string("\r").append(BarWidthOnScreen, ' ').append("\r"));
    BarOnScreen = false;
}
