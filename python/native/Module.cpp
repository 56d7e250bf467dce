// The native half of the `parsetta` package: the byte core and the file layer on Python buffers
// and paths. The Python half (src/parsetta) turns the outcomes into exceptions and warnings.
#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/string_view.h>
#include <nanobind/stl/vector.h>

#include <parsetta/Batch.h>
#include <parsetta/BuiltInPage.h>
#include <parsetta/Core.h>
#include <parsetta/Files.h>
#include <parsetta/Outcome.h>
#include <parsetta/OutputName.h>
#include <parsetta/Report.h>

#include "ShownName.h"
#include <parsetta/TextChoices.h>
#include <parsetta/Zip.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "BufferView.h"
#include "FormatNames.h"

namespace nb = nanobind;
using namespace nb::literals;

namespace parsetta::python {

namespace {

TOutputFormat RequireFormat(std::string_view to) {
    if (const TFormatInfo* format = FormatNamed(to)) {
        return format->Format;
    }
    std::string known;
    for (const std::string& name : FormatNames()) {
        known += (known.empty() ? "'" : ", '") + name + "'";
    }
    throw nb::value_error(("unknown format '" + std::string(to) + "'; known: " + known).c_str());
}

TDigits RequireDigits(std::string_view name) {
    if (const std::optional<TDigits> digits = FindDigits(name)) {
        return *digits;
    }
    std::string known;
    for (const TDigitsName& digits : DigitsNames) {
        known += (known.empty() ? "'" : ", '") + std::string(digits.Name) + "'";
    }
    throw nb::value_error(("unknown digits '" + std::string(name) + "'; known: " + known).c_str());
}

TPlainEncoding RequirePlainEncoding(std::string_view name) {
    if (const std::optional<TPlainEncoding> encoding = FindPlainEncoding(name)) {
        return *encoding;
    }
    std::string known;
    for (const TPlainEncodingName& encoding : PlainEncodingNames) {
        known += (known.empty() ? "'" : ", '") + std::string(encoding.Name) + "'";
    }
    throw nb::value_error(
        ("unknown plain_encoding '" + std::string(name) + "'; known: " + known).c_str());
}

// `numbers` is None for the format's own default, `font` for the default font of editable
// documents, `plainEncoding` for plain runs' bytes as they are.
TConvertOptions MakeOptions(std::string_view to, std::optional<bool> numbers, bool farsiYeh,
                            bool fontSizes, bool escapePlain,
                            const std::optional<std::string>& font, std::string_view digits,
                            const std::optional<std::string>& plainEncoding) {
    TConvertOptions options;
    options.Format = RequireFormat(to);
    options.NumberParagraphs = numbers.value_or(FormatInfo(options.Format).NumbersByDefault);
    options.Digits = RequireDigits(digits);
    if (plainEncoding) {
        options.PlainEncoding = RequirePlainEncoding(*plainEncoding);
    }
    options.FarsiYeh = farsiYeh;
    options.FontSizes = fontSizes;
    options.EscapePlainRuns = escapePlain;
    if (font) {
        if (const std::string problem = FontNameProblem(*font); !problem.empty()) {
            throw nb::value_error(("font: " + problem).c_str());
        }
        options.Font = *font;
    }
    return options;
}

// UTF-8 output as str. Bytes that are not UTF-8 (a plain run or a template in another encoding)
// become lone surrogates, so that `.encode("utf-8", "surrogateescape")` gives the exact bytes.
nb::object DecodedText(const std::string& bytes) {
    PyObject* text = PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()),
                                          "surrogateescape");
    if (text == nullptr) {
        throw nb::python_error();
    }
    return nb::steal(text);
}

// A path for the system, which takes C strings: a NUL would end it early and name another file.
// The Python half refuses one before any work; this holds for any caller of the module.
std::string PathBytes(const nb::bytes& path) {
    const std::string_view bytes(path.c_str(), path.size());
    if (bytes.find('\0') != std::string_view::npos) {
        throw nb::value_error("embedded null byte");
    }
    return std::string(bytes);
}

// (outcome, cut short, output, detail): the output is None unless the outcome is Done; the
// detail is the format's limit when the job was refused for it, else "".
nb::tuple Convert(nb::handle data, nb::handle templateText, const TConvertOptions& options,
                  bool decode) {
    const TBufferView document(data.ptr());
    std::optional<TBufferView> givenTemplate;
    if (!templateText.is_none()) {
        givenTemplate.emplace(templateText.ptr());
    }
    const std::string_view page = givenTemplate ? givenTemplate->Bytes() : BuiltInPage();

    std::string output;
    TJobResult result;
    {
        nb::gil_scoped_release unlocked;
        result = ConvertToBytes(document.Bytes(), page, options, [&output](std::string_view bytes) {
            output.append(bytes);
            return true;
        });
    }
    nb::object converted = nb::none();
    if (result.Outcome == TOutcome::Done) {
        converted = decode ? DecodedText(output) : nb::bytes(output.data(), output.size());
    }
    return nb::make_tuple(result.Outcome, result.CutShort, converted,
                          std::string(result.FormatLimit));
}

// A job without its document and output: the template is `templateText` when given, else the
// file `templatePath` when given, else the built-in page (HTML only: the others have none).
TFileJob JobWithTemplate(nb::handle templateText, nb::handle templatePath,
                         const TConvertOptions& options) {
    TFileJob job;
    if (!templateText.is_none()) {
        job.TemplateText = std::string(TBufferView(templateText.ptr()).Bytes());
    } else if (!templatePath.is_none()) {
        job.Template = PathBytes(nb::cast<nb::bytes>(templatePath));
    } else if (FormatInfo(options.Format).TakesTemplate) {
        job.TemplateText = std::string(BuiltInPage());
    }
    return job;
}

// (outcome, cut short, detail, error number or None) of a job: what the Python half reports.
// Where the status says it all the engine gives no detail; a Python caller is given the
// system's reason all the same, as an OSError carries it.
nb::tuple JobOutcome(const TJobResult& job, const std::string& engineDetail, int error) {
    const std::string detail =
        engineDetail.empty() && error != 0 ? std::generic_category().message(error) : engineDetail;
    return nb::make_tuple(job.Outcome, job.CutShort,
                          nb::steal(PyUnicode_DecodeUTF8(
                              detail.data(), static_cast<Py_ssize_t>(detail.size()), "replace")),
                          error != 0 ? nb::cast(error) : nb::none());
}

nb::tuple FileOutcome(const TFileResult& result) {
    return JobOutcome(result, result.Detail, result.Error);
}

// (outcome, cut short, detail, error number or None).
nb::tuple ConvertFileAt(const nb::bytes& document, const nb::bytes& output, nb::handle templateText,
                        nb::handle templatePath, const TConvertOptions& options) {
    TFileJob job = JobWithTemplate(templateText, templatePath, options);
    job.Document = PathBytes(document);
    job.Output = PathBytes(output);
    TFileResult result;
    {
        nb::gil_scoped_release unlocked;
        result = ConvertFile(job, options);
    }
    return FileOutcome(result);
}

// Set by the caller's thread (on Ctrl-C) and read, without the GIL, by the threads of a batch,
// between one document and the next.
struct TStopRequest {
    std::atomic<bool> Requested{false};
};

// Plans and runs the batch of `arguments` as trd2html does (parsetta/Batch.h), with the GIL
// released, until its end or until `stop` is requested. Gives (problems, results, report written):
// (folder, what) for each folder of the arguments that gave no documents, and for each document
// (document, output, (outcome, cut short, detail, error number or None), the earlier document
// whose output it is or None, whether its output was up to date), in the plan's order; those
// not finished before a stop are left out. With `update`, outputs no older than their document
// and template are left as they are; with a `report` path, the batch's report is written there
// (ValueError for a name of no report format); the last item is false when it could not be.
nb::tuple ConvertBatch(const std::vector<nb::bytes>& arguments, nb::handle outputDir,
                       nb::handle outputFile, nb::handle templateText, nb::handle templatePath,
                       const TConvertOptions& options, std::size_t jobs, bool update,
                       nb::handle reportPath, const TStopRequest& stop) {
    TBatchOptions batch;
    batch.Convert = options;
    batch.Jobs = jobs;
    batch.Update = update;
    const std::string reportFile =
        reportPath.is_none() ? std::string() : PathBytes(nb::cast<nb::bytes>(reportPath));
    std::optional<TBatchReport> report;
    if (!reportFile.empty()) {
        const std::optional<TReportFormat> format = ReportFormatFor(reportFile);
        if (!format) {
            throw nb::value_error("the report's name must end in .jsonl, .json or .csv");
        }
        report.emplace(*format, 0);
    }
    batch.Stop = &stop.Requested;
    if (!outputDir.is_none()) {
        batch.OutputDir = PathBytes(nb::cast<nb::bytes>(outputDir));
    }
    if (!outputFile.is_none()) {
        batch.OutputFile = PathBytes(nb::cast<nb::bytes>(outputFile));
    }
    if (!templateText.is_none()) {
        batch.TemplateText = std::string(TBufferView(templateText.ptr()).Bytes());
    } else if (!templatePath.is_none()) {
        batch.TemplateFile = PathBytes(nb::cast<nb::bytes>(templatePath));
    }
    // Read once for the whole batch; a template that cannot serve fails each document as it did.
    static_cast<void>(LoadBatchTemplate(batch));
    std::vector<std::string> paths;
    paths.reserve(arguments.size());
    for (const nb::bytes& argument : arguments) {
        paths.push_back(PathBytes(argument));
    }
    TBatchPlan plan;
    std::vector<std::optional<TDocumentResult>> finished;
    {
        nb::gil_scoped_release unlocked;
        plan = PlanBatch(paths, batch);
        finished.resize(plan.Tasks.size());
        if (report) {
            report.emplace(*ReportFormatFor(reportFile), plan.Tasks.size());
        }
        RunBatch(plan.Tasks, batch,
                 [&finished, &report](std::size_t index, const TDocumentTask& task,
                                      const TDocumentResult& result) {
                     finished[index] = result;
                     if (report) {
                         report->Add(index, task, result);
                     }
                 });
    }
    const bool reportWritten = !report || report->Write(reportFile);
    const auto bytes = [](const std::string& text) { return nb::bytes(text.data(), text.size()); };
    nb::list problems;
    for (const TFolderProblem& problem : plan.FolderProblems) {
        problems.append(nb::make_tuple(
            bytes(problem.Folder),
            nb::steal(PyUnicode_DecodeUTF8(
                problem.What.data(), static_cast<Py_ssize_t>(problem.What.size()), "replace"))));
    }
    nb::list results;
    for (std::size_t i = 0; i < plan.Tasks.size(); ++i) {
        const TDocumentTask& task = plan.Tasks[i];
        if (!finished[i]) {
            continue;
        }
        const TDocumentResult& result = *finished[i];
        // An output that is up to date is in place, as if converted.
        const TJobResult job = result.UpToDate ? TJobResult{TOutcome::Done} : result.Job;
        results.append(nb::make_tuple(
            bytes(task.Document), bytes(task.OutFile), JobOutcome(job, result.Detail, result.Error),
            task.ConflictsWith.empty() ? nb::object(nb::none()) : bytes(task.ConflictsWith),
            result.UpToDate));
    }
    return nb::make_tuple(problems, results, reportWritten);
}

nb::bytes OutputPath(const nb::bytes& document, std::string_view to) {
    const std::string path = OutputPathFor(PathBytes(document), RequireFormat(to));
    return nb::bytes(path.data(), path.size());
}

std::string Status(TOutcome outcome) {
    return std::string(StatusText(outcome));
}

std::string OneLineStatus(TOutcome outcome) {
    return StatusLine(outcome);
}

} // namespace

} // namespace parsetta::python

NB_MODULE(_parsetta, module) {
    using namespace parsetta;
    using namespace parsetta::python;

    module.doc() = "The native half of parsetta; use the functions of the parsetta package.";
    module.attr("__version__") = PARSETTA_VERSION;
    module.attr("FORMATS") = nb::tuple(nb::cast(FormatNames()));
    std::vector<std::string> digitsNames;
    for (const TDigitsName& digits : DigitsNames) {
        digitsNames.emplace_back(digits.Name);
    }
    module.attr("DIGITS") = nb::tuple(nb::cast(digitsNames));
    std::vector<std::string> encodingNames;
    for (const TPlainEncodingName& encoding : PlainEncodingNames) {
        encodingNames.emplace_back(encoding.Name);
    }
    module.attr("PLAIN_ENCODINGS") = nb::tuple(nb::cast(encodingNames));
    // The engine's defaults, which the package's signatures give (tests/test_defaults.py);
    // font None is `DefaultOfficeFont`.
    const TConvertOptions defaults;
    nb::dict defaultOptions;
    defaultOptions["to"] = std::string(FormatInfo(defaults.Format).Name);
    // None: each format's own (numbers in HTML, none in the editable documents).
    defaultOptions["numbers"] = nb::none();
    defaultOptions["farsi_yeh"] = defaults.FarsiYeh;
    defaultOptions["font_sizes"] = defaults.FontSizes;
    defaultOptions["escape_plain"] = defaults.EscapePlainRuns;
    defaultOptions["font"] =
        defaults.Font == DefaultOfficeFont ? nb::none() : nb::cast(defaults.Font);
    defaultOptions["digits"] =
        std::string(DigitsNames[static_cast<std::size_t>(defaults.Digits)].Name);
    // None: plain runs' bytes as they are.
    defaultOptions["plain_encoding"] =
        defaults.PlainEncoding == TPlainEncoding::AsIs
            ? nb::none()
            : nb::cast(std::string(PlainEncodingName(defaults.PlainEncoding)));
    module.attr("DEFAULTS") = defaultOptions;
    // The options that only some formats take, each with the names of those formats.
    nb::dict formatsUsing;
    formatsUsing["template"] = nb::tuple(
        nb::cast(FormatNames([](const TFormatInfo& format) { return format.TakesTemplate; })));
    formatsUsing["escape_plain"] = nb::tuple(nb::cast(FormatNames(
        [](const TFormatInfo& format) { return format.Uses(TFormatOption::EscapePlainRuns); })));
    formatsUsing["font"] = nb::tuple(nb::cast(
        FormatNames([](const TFormatInfo& format) { return format.Uses(TFormatOption::Font); })));
    module.attr("FORMATS_USING") = formatsUsing;
    // The details of a job refused for its format's limit, one per format that has one.
    std::vector<std::string> limits;
    for (const TFormatInfo& format : OutputFormats) {
        if (const std::string_view limit = FormatLimitText(format.Format); !limit.empty()) {
            limits.emplace_back(limit);
        }
    }
    module.attr("FORMAT_LIMITS") = nb::tuple(nb::cast(limits));

    nb::enum_<TOutcome>(module, "Outcome", "How a conversion ended.")
        .value(OutcomeName(TOutcome::Done).data(), TOutcome::Done, "converted")
        .value(OutcomeName(TOutcome::TrdOpenFailed).data(), TOutcome::TrdOpenFailed,
               "the document cannot be read")
        .value(OutcomeName(TOutcome::NotTovarel).data(), TOutcome::NotTovarel,
               "the bytes are not a Tovarel document")
        .value(OutcomeName(TOutcome::TooLarge).data(), TOutcome::TooLarge,
               "the document has 2**31 - 2 bytes or more")
        .value(OutcomeName(TOutcome::HtmOpenFailed).data(), TOutcome::HtmOpenFailed,
               "the template cannot be read")
        .value(OutcomeName(TOutcome::OutOpenFailed).data(), TOutcome::OutOpenFailed,
               "the output cannot be created")
        .value(OutcomeName(TOutcome::HtmAndOutOpenFailed).data(), TOutcome::HtmAndOutOpenFailed,
               "neither the template read nor the output created")
        .value(OutcomeName(TOutcome::NoMarker).data(), TOutcome::NoMarker,
               "the template has no <!- farsi -> marker")
        .value(OutcomeName(TOutcome::ReplacesInput).data(), TOutcome::ReplacesInput,
               "the output would replace the document or the template")
        .value(OutcomeName(TOutcome::OutWriteFailed).data(), TOutcome::OutWriteFailed,
               "the output could not be written or put in place")
        .value(OutcomeName(TOutcome::Unexpected).data(), TOutcome::Unexpected,
               "anything else (out of memory)");

    module.def("status_text", &Status, "outcome"_a,
               "The exact status text of an outcome, as trd2html reports it.");
    module.def("status_line", &OneLineStatus, "outcome"_a,
               "The status text of an outcome on one line, as a message.");
    nb::class_<TConvertOptions>(module, "Options",
                                "A conversion's options, made by options() and passed whole.");
    module.def("options", &MakeOptions, "to"_a, "numbers"_a.none(), "farsi_yeh"_a, "font_sizes"_a,
               "escape_plain"_a, "font"_a.none(), "digits"_a, "plain_encoding"_a.none(),
               "The options of a conversion; ValueError for an unknown format or a font name that "
               "cannot be used.");
    module.def("convert", &Convert, "data"_a, "template"_a.none(), "options"_a, "decode"_a,
               "Converts a document held in a buffer; the GIL is released meanwhile.");
    module.def("convert_file", &ConvertFileAt, "document"_a, "output"_a, "template_text"_a.none(),
               "template_path"_a.none(), "options"_a,
               "Converts a file, replacing the output atomically; the GIL is released meanwhile.");
    nb::class_<TStopRequest>(module, "StopRequest",
                             "Asks the groups of a batch to stop after the page each is on.")
        .def(nb::init<>())
        .def(
            "set", [](TStopRequest& stop) { stop.Requested = true; },
            "No document starts any more; the pages not yet put in place are discarded.")
        .def(
            "is_set", [](const TStopRequest& stop) { return stop.Requested.load(); },
            "Whether the stop was asked for.");
    module.def("convert_batch", &ConvertBatch, "arguments"_a, "output_dir"_a.none(),
               "output_file"_a.none(), "template_text"_a.none(), "template_path"_a.none(),
               "options"_a, "jobs"_a, "update"_a, "report"_a.none(), "stop"_a,
               "Plans and converts the batch of DOCUMENT and FOLDER arguments as trd2html does, "
               "until its end or until `stop` is set; the GIL is released meanwhile.");
    module.def(
        "has_marker",
        [](nb::handle templateText) {
            return TemplateHasMarker(TBufferView(templateText.ptr()).Bytes());
        },
        "templateText"_a, "Whether a template's bytes hold the marker, as a page looks for it.");
    module.def(
        "shown_name",
        [](const nb::bytes& name) {
            const std::string shown = ShownName(std::string_view(name.c_str(), name.size()));
            return nb::bytes(shown.data(), shown.size());
        },
        "name"_a, "A name as trd2html shows it in messages: its control characters escaped.");
    module.def("output_path_for", &OutputPath, "document"_a, "to"_a,
               "The output path trd2html gives a document's path (as bytes).");
}
