// Fuzzes the whole conversion job in memory: document, template and options from one input.
//
// Besides the sanitizers' findings it checks what must hold for every input: the status is one
// an in-memory job can give, a refused write is reported as such, the output wraps the
// paragraphs in the trimmed template's head and tail, and a converter gives the same bytes on
// a second run of the same job.
#include "StatusTexts.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <parsetta/Converter.h>
#include "FuzzInputs.h"
#include <parsetta/Text.h>

namespace {

constexpr std::string_view Marker = "<!- farsi ->";

struct TJobResult {
    std::string Status;
    std::string Output;
    bool Refused = false;
};

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

TJobResult RunJob(TConverter& converter, const TJobInput& input) {
    TJobResult result;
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
    converter.SetYeh(input.FarsiYeh());
    converter.IgnoreFontSize = input.IgnoreFontSize();
    result.Status =
        converter.ConvertBytes(input.Document, input.Template, input.NumberParagraphs(), sink);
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

void CheckResult(const TJobResult& result, const TJobInput& input) {
    const std::string_view status = result.Status;
    Require(status == Status::Done || status == Status::NotTovarel || status == Status::NoMarker ||
                status == Status::OutWriteFailed,
            "the status is one that a job in memory can give");
    Require(result.Refused == (status == Status::OutWriteFailed),
            "a refused write, and only that, gives the write failure");

    const std::string_view templateText = TemplateText(input.Template);
    const auto marker = FindMarker(templateText);
    if (status != Status::NotTovarel) {
        Require((marker == std::string::npos) == (status == Status::NoMarker),
                "the marker status follows the template");
    }
    if (status == Status::NotTovarel || status == Status::NoMarker) {
        Require(result.Output.empty(), "a refused job writes nothing");
    }
    if (status != Status::Done) {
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TJobInput input = TJobInput::Split({reinterpret_cast<const char*>(data), size});
    TConverter converter;
    const TJobResult first = RunJob(converter, input);
    CheckResult(first, input);
    // The first job's decoder state and font tags must not reach the second.
    const TJobResult second = RunJob(converter, input);
    Require(second.Status == first.Status, "a second run gives the same status");
    Require(second.Output == first.Output, "a second run gives the same bytes");
    return 0;
}
