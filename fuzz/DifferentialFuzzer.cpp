// Fuzzes the engine against the job written plainly (tests/reference): for every input of the
// job fuzzer's layout (but the editable documents), ConvertBytes and the reference must give the
// same outcome, the same cut-short warning and the same bytes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <parsetta/Core.h>

#include "FuzzInputs.h"
#include "ReferenceJob.h"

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
