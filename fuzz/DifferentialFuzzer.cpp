// Fuzzes the engine against the job written plainly (tests/reference): for every input of the
// job fuzzer's layout (but the editable documents), ConvertBytes and the reference must give the
// same outcome, the same cut-short warning and the same bytes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <parsetta/Core.h>

#include "FuzzInputs.h"
#include "ReferenceJob.h"
#include "stretch/StretchPaths.h"

// Says which of the decoder's paths this run covers. A path that PARSETTA_DECODER names must be
// the one that runs: a forcing that was not obeyed would fuzz the best path again, unseen.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace parsetta::core;
    const std::string_view running = StretchPathName(ChosenStretchPath());
    std::fprintf(stderr, "differential_fuzzer: the decoder's %.*s path\n",
                 static_cast<int>(running.size()), running.data());
    const char* forced = std::getenv("PARSETTA_DECODER");
    if (forced != nullptr && StretchPathNamed(forced) != ChosenStretchPath()) {
        std::fprintf(stderr, "differential_fuzzer: PARSETTA_DECODER=%s is not the path that runs\n",
                     forced);
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TJobInput input = TJobInput::Split({reinterpret_cast<const char*>(data), size});
    if (input.Office()) {
        return 0; // the reference writes HTML and text only
    }
    const parsetta::TConvertOptions options = input.ConvertOptions();
    std::string output;
    const parsetta::TJobResult engine = parsetta::ConvertBytes(
        input.Document, input.Template, options, [&output](std::string_view bytes) {
            output.append(bytes);
            return true;
        });
    const TReferenceResult reference = ReferenceConvert(input.Document, input.Template, options);
    if (engine.Outcome != reference.Outcome || engine.CutShort != reference.CutShort ||
        output != reference.Output) {
        std::fprintf(stderr, "the engine and the reference differ\n");
        std::abort();
    }
    return 0;
}
