// Microbenchmarks of the engine's hot paths on a generated document held in memory, and glibc's
// iconv(3) on the same bytes for comparison. Each reports the document bytes it went through
// per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iconv.h>
#include <string>
#include <string_view>

#include <parsetta/Converter.h>
#include <parsetta/Core.h>

#include "ProseDocument.h"

namespace {

constexpr std::size_t DocumentSize = std::size_t{16} << 20;
constexpr std::string_view Template = "<html><body>\r\n<!- farsi ->\r\n</body></html>";

const std::string& Document() {
    static const std::string document = MakeProseDocument(DocumentSize, 1);
    return document;
}

// The same prose with font codes and numbers rare: long stretches of letters.
const std::string& SparseDocument() {
    static const std::string document = MakeProseDocument(DocumentSize, 1, SparseCodes);
    return document;
}

void SetDocumentBytesProcessed(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Document().size()));
}

// Every match of a two-byte pattern, one search after the other from the body's start: the
// paragraph end pairs as the decoder meets them, and a pattern the body does not hold (one
// search through the whole body, as the font table's search after its last record).
constexpr std::uint8_t EndPair[] = {0x00, 0x06};
constexpr std::uint8_t Absent[] = {0x1B, 0x5A};

void BM_FindBytes(benchmark::State& state, const std::uint8_t* pattern) {
    TConverter converter;
    converter.LoadDocument(Document());
    for (auto _ : state) {
        std::int32_t found = converter.BodyStart;
        while ((found = converter.FindBytes(pattern, 2, found)) >= 0) {
            found += 2;
        }
        benchmark::DoNotOptimize(found);
    }
    SetDocumentBytesProcessed(state);
}
BENCHMARK_CAPTURE(BM_FindBytes, paragraph_ends, EndPair)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindBytes, absent, Absent)->Unit(benchmark::kMillisecond);

// The whole job in memory, into a sink that only counts the bytes: HTML with numbered
// paragraphs, and plain text; and HTML of the prose with rare codes.
void BM_ConvertBytes(benchmark::State& state, parsetta::TOutputFormat format,
                     const std::string& (*document)()) {
    parsetta::TConvertOptions options;
    options.Format = format;
    std::size_t outputSize = 0;
    const parsetta::TByteSink countBytes = [&outputSize](std::string_view bytes) {
        outputSize += bytes.size();
        return true;
    };
    for (auto _ : state) {
        outputSize = 0;
        benchmark::DoNotOptimize(
            parsetta::ConvertBytes(document(), Template, options, countBytes).Outcome);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(document().size()));
    state.counters["output/input"] =
        static_cast<double>(outputSize) / static_cast<double>(document().size());
}
BENCHMARK_CAPTURE(BM_ConvertBytes, html, parsetta::TOutputFormat::Html, Document)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertBytes, text, parsetta::TOutputFormat::Text, Document)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertBytes, html_sparse, parsetta::TOutputFormat::Html, SparseDocument)
    ->Unit(benchmark::kMillisecond);

// glibc's converter of the nearest 8-bit code page to UTF-8, the same bytes into room for its
// output: the yardstick of an 8-bit to UTF-8 conversion in memory.
void BM_Iconv(benchmark::State& state) {
    const iconv_t converter = iconv_open("UTF-8", "CP1256");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv has no CP1256");
        return;
    }
    std::string output(Document().size() * 3, '\0');
    for (auto _ : state) {
        char* in = const_cast<char*>(Document().data());
        std::size_t inLeft = Document().size();
        char* out = output.data();
        std::size_t outLeft = output.size();
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0 &&
               iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
            // A byte the code page does not define: skip it, as a lenient converter would.
            ++in;
            --inLeft;
        }
        benchmark::DoNotOptimize(out);
    }
    iconv_close(converter);
    SetDocumentBytesProcessed(state);
}
BENCHMARK(BM_Iconv)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
