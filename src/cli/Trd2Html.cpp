/*
 * Runs one batch from parsed options to exit status. The plan comes first, and its folder problems
 * are told before any document is converted. Each result then goes to the progress report and to
 * the optional record under the document's index in the plan, and both are closed once the batch
 * returns.
 */
#include "Trd2Html.h"

#include "ProcessStart.h"
#include "ProgressReport.h"
#include "ShownName.h"
#include "TerminalText.h"

#include <parsetta/Batch.h>
#include <parsetta/Report.h>

#include <optional>
#include <string>

#include <cstdio>

namespace {

void ReportUnmadeFolder(const parsetta::TFolderProblem& problem) {
    WriteText(stderr, "trd2html: cannot create output folder " + ShownName(problem.Folder) + ": " +
                          problem.What + "\n");
}

parsetta::TBatchOptions BatchOptionsOf(const TCliOptions& options) {
    parsetta::TBatchOptions batch;
    batch.Convert = options.Convert;
    batch.TemplateFile = options.TemplateFile;
    batch.TemplateText = options.TemplateText;
    batch.OutputFile = options.OutputFile;
    batch.OutputDir = options.OutputDir;
    batch.Jobs = options.Jobs;
    batch.Update = options.Update;
    return batch;
}

// The record of the run, when one was asked for.
class TRunReport {
public:
    TRunReport(const TCliOptions& options, std::size_t documents) : File(options.ReportFile) {
        if (!File.empty()) {
            // `ReportFormatFor` must know a format for the name, as its result is dereferenced
            // here.
            Report.emplace(*parsetta::ReportFormatFor(File), documents);
        }
    }

    void Add(std::size_t index, const parsetta::TDocumentTask& task,
             const parsetta::TDocumentResult& result) {
        if (Report) {
            Report->Add(index, task, result);
        }
    }

    // False when the report could not be written, which is said.
    bool Write() const {
        // Having no report to write counts as success, so a run without one keeps its exit status.
        if (!Report || Report->Write(File)) {
            return true;
        }
        WriteText(stderr, "trd2html: " + ShownName(File) + ": cannot write the report\n");
        return false;
    }

private:
    std::string File;
    std::optional<parsetta::TBatchReport> Report;
};

} // namespace

TExitStatus RunTrd2Html(const TCliOptions& options) {
    RaiseOpenFileLimit();
    const parsetta::TBatchOptions batch = BatchOptionsOf(options);
    const parsetta::TBatchPlan plan = parsetta::PlanBatch(options.Documents, batch);
    TRunReport record(options, plan.Tasks.size());
    // Without the output folder nothing is converted, but the record is still written; its result
    // cannot change a status that is already a failure.
    if (plan.NoOutputDir) {
        ReportUnmadeFolder(*plan.NoOutputDir);
        record.Write();
        return ExitSomeFailed;
    }
    for (const parsetta::TFolderProblem& problem : plan.FolderProblems) {
        WriteText(stderr, "trd2html: " + ShownName(problem.Folder) + ": " + problem.What + "\n");
    }
    for (const parsetta::TFolderProblem& problem : plan.UnmadeFolders) {
        ReportUnmadeFolder(problem);
    }

    if (options.ToStandardOutput()) {
        PassBytesThroughStandardOutput();
    }
    const std::vector<parsetta::TDocumentTask>& tasks = plan.Tasks;
    // Quiet drops the bar and the summary, while failures and warnings are still written.
    const bool drawBar = !options.Quiet && tasks.size() > 1 && IsTerminal(stderr);
    TProgressReport report(stderr, tasks.size(), drawBar, LineErasingOnTerminals(), !options.Quiet);
    // A run that is ended by a signal leaves no temporary page behind.
    parsetta::RemoveTemporariesOnSignals();
    // The callback holds references to two locals, which outlive the call. Both were made for
    // `tasks.size()` documents, so an index below that fits the report's held lines.
    parsetta::RunBatch(tasks, batch,
                       [&report, &record](std::size_t index, const parsetta::TDocumentTask& task,
                                          const parsetta::TDocumentResult& result) {
                           report.DocumentDone(index, task, result);
                           record.Add(index, task, result);
                       });
    const bool recorded = record.Write();
    report.Finish();
    // A folder problem fails the run even when each document found was converted: three pages
    // written and one folder unreadable still give `ExitSomeFailed`.
    return recorded && report.FailedCount() == 0 && plan.FolderProblems.empty() ? ExitAllConverted
                                                                                : ExitSomeFailed;
}
