// Fuzzes the whole conversion job in memory: document, template and options from one input.
//
// Besides the sanitizers' findings it checks what must hold for every input: the outcome is one
// an in-memory job can give, a refused write is reported as such, an HTML page wraps the
// paragraphs in the trimmed template's head and tail, text is whole lines, only a document that
// lost its end is reported cut short, an editable document is a whole zip file, and a second run
// of the same job gives the same bytes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <parsetta/Core.h>
#include <parsetta/Text.h>
#include <parsetta/Zip.h>

#include "FuzzInputs.h"

namespace {

using parsetta::TOutcome;

constexpr std::string_view Marker = "<!- farsi ->";

struct TFuzzResult {
    parsetta::TJobResult Job;
    std::string Output;
    bool Refused = false;
};

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

TFuzzResult RunJob(const TJobInput& input) {
    TFuzzResult result;
    int writeIndex = 0;
    // A full disk refuses every write from the first one that fails.
    const auto sink = [&](std::string_view bytes) {
        if (input.RefusesWrites() && writeIndex++ >= input.FirstRefusedWrite()) {
            result.Refused = true;
            return false;
        }
        result.Output += bytes;
        return true;
    };
    result.Job =
        parsetta::ConvertToBytes(input.Document, input.Template, input.ConvertOptions(), sink);
    return result;
}

// The template as the job reads it: up to its first 0 byte, trimmed.
std::string_view TemplateText(std::string_view templateBytes) {
    return parsetta::TrimText(templateBytes.substr(0, templateBytes.find('\0')));
}

std::string::size_type FindMarker(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded.find(Marker);
}

void CheckPage(const TFuzzResult& result, const TJobInput& input) {
    const std::string_view templateText = TemplateText(input.Template);
    const auto marker = FindMarker(templateText);
    if (result.Job.Outcome != TOutcome::NotTovarel) {
        Require((marker == std::string::npos) == (result.Job.Outcome == TOutcome::NoMarker),
                "the marker outcome follows the template");
    }
    if (result.Job.Outcome != TOutcome::Done) {
        return;
    }
    const std::string_view output = result.Output;
    const std::string head = std::string(templateText.substr(0, marker + Marker.size())) + "\r\n";
    const std::string tail =
        "\r\n" + std::string(templateText.substr(marker + Marker.size())) + "\r\n";
    Require(output.size() >= head.size() + tail.size(), "the output holds head and tail");
    Require(output.substr(0, head.size()) == head, "the output starts with the template's head");
    Require(output.substr(output.size() - tail.size()) == tail,
            "the output ends with the template's tail");
}

void CheckResult(const TFuzzResult& result, const TJobInput& input) {
    const TOutcome outcome = result.Job.Outcome;
    Require(outcome == TOutcome::Done || outcome == TOutcome::NotTovarel ||
                outcome == TOutcome::NoMarker || outcome == TOutcome::OutWriteFailed,
            "the outcome is one that a job in memory can give");
    Require(result.Refused == (outcome == TOutcome::OutWriteFailed),
            "a refused write, and only that, gives the write failure");
    if (outcome == TOutcome::NotTovarel || outcome == TOutcome::NoMarker) {
        Require(result.Output.empty(), "a refused job writes nothing");
    }
    const std::string_view document = input.Document;
    if (result.Job.CutShort) {
        Require(outcome == TOutcome::Done || outcome == TOutcome::OutWriteFailed,
                "only a converted document is cut short");
        Require(!document.ends_with('\x1F') && !document.ends_with(std::string_view("\0\6", 2)),
                "a document that ends with its end byte or a paragraph end is not cut short");
    }
    if (input.Office()) {
        Require(outcome != TOutcome::NoMarker, "an editable document needs no template");
        Require(outcome != TOutcome::Done ||
                    (result.Output.starts_with("PK\x03\x04") &&
                     result.Output.find("PK\x05\x06") == result.Output.size() - 22),
                "an editable document is a zip file, its directory's end last");
    } else if (input.Text) {
        Require(outcome != TOutcome::NoMarker, "text needs no template");
        Require(outcome != TOutcome::Done || result.Output.empty() || result.Output.ends_with('\n'),
                "text is whole lines");
    } else {
        CheckPage(result, input);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TJobInput input = TJobInput::Split({reinterpret_cast<const char*>(data), size});
    const TFuzzResult first = RunJob(input);
    CheckResult(first, input);
    const TFuzzResult second = RunJob(input);
    Require(second.Job.Outcome == first.Job.Outcome && second.Job.CutShort == first.Job.CutShort,
            "a second run gives the same result");
    Require(second.Output == first.Output, "a second run gives the same bytes");
    return 0;
}
