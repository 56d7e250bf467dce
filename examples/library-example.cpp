// A document on standard input, its text on standard output: the engine's byte core used alone.
#include <parsetta/Core.h>

#include <iostream>
#include <iterator>
#include <string>

int main() {
    const std::string document{std::istreambuf_iterator<char>(std::cin), {}};

    parsetta::TConvertOptions options;
    options.Format = parsetta::TOutputFormat::Text;
    options.FarsiYeh = true;
    std::string text;
    const parsetta::TJobResult result =
        parsetta::ConvertBytes(document, "", options, [&text](std::string_view bytes) {
            text += bytes;
            return true;
        });
    if (result.Outcome != parsetta::TOutcome::Done) {
        std::cerr << parsetta::StatusText(result.Outcome);
        return 1;
    }
    std::cout << text;
}
