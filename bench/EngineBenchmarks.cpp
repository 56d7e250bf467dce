// Microbenchmarks of the engine's hot paths on a generated document held in memory. Each
// reports the document bytes it went through per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include <parsetta/Converter.h>
#include "ProseDocument.h"

namespace {

constexpr std::size_t DocumentSize = std::size_t{16} << 20;
constexpr std::string_view Template = "<html><body>\r\n<!- farsi ->\r\n</body></html>";

const std::string& Document() {
    static const std::string document = MakeProseDocument(DocumentSize, 1);
    return document;
}

void SetDocumentBytesProcessed(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Document().size()));
}

// The decoder alone: every paragraph of the body, loading the document outside the clock.
void BM_ReadParagraph(benchmark::State& state) {
    TConverter converter;
    std::string text;
    for (auto _ : state) {
        state.PauseTiming();
        converter.LoadDocument(Document());
        converter.ReadFontTable();
        converter.Pos = converter.BodyStart;
        state.ResumeTiming();
        while (converter.ReadParagraph(text)) {
            benchmark::DoNotOptimize(text.data());
        }
    }
    SetDocumentBytesProcessed(state);
}
BENCHMARK(BM_ReadParagraph)->Unit(benchmark::kMillisecond);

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

// The whole job in memory, numbered paragraphs, into a sink that only counts the bytes.
void BM_ConvertBytes(benchmark::State& state) {
    TConverter converter;
    converter.IgnoreFontSize = true;
    std::size_t outputSize = 0;
    const parsetta::TByteSink countBytes = [&outputSize](std::string_view bytes) {
        outputSize += bytes.size();
        return true;
    };
    for (auto _ : state) {
        outputSize = 0;
        benchmark::DoNotOptimize(converter.ConvertBytes(Document(), Template, true, countBytes));
    }
    SetDocumentBytesProcessed(state);
    state.counters["output/input"] =
        static_cast<double>(outputSize) / static_cast<double>(Document().size());
}
BENCHMARK(BM_ConvertBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
