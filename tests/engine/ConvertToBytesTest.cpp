// The call for every format: streamed formats to the byte sink, editable ones to the caller's
// package, which is finished once; and the zip writer, which keeps its own sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <parsetta/ConvertToBytes.h>
#include <parsetta/Zip.h>

#include "TrdBuilder.h"

namespace {

using parsetta::TConvertOptions;
using parsetta::TOutcome;
using parsetta::TOutputFormat;

class TNamedParts final : public parsetta::TPackage {
public:
    bool Begin(std::string_view name, bool) override {
        Names.emplace_back(name);
        return true;
    }
    bool Write(std::string_view) override { return true; }
    bool End() override { return true; }
    bool Finish() override {
        ++Finished;
        return FinishSucceeds;
    }

    std::vector<std::string> Names;
    int Finished = 0;
    bool FinishSucceeds = true;
};

std::string Letter() {
    TrdBuilder builder;
    return builder.Markers().HeaderEnd().Farsi("سلام").EndParagraph().End().TakeBytes();
}

TEST(ConvertToBytes, StreamedFormatsGoToTheSinkAndEditableOnesToThePackage) {
    for (const TOutputFormat format :
         {TOutputFormat::Html, TOutputFormat::Text, TOutputFormat::Odt, TOutputFormat::Docx}) {
        TConvertOptions options;
        options.Format = format;
        std::string bytes;
        TNamedParts package;
        const parsetta::TJobResult result = parsetta::ConvertToBytes(
            Letter(), "<!- farsi ->", options,
            [&bytes](std::string_view piece) {
                bytes += piece;
                return true;
            },
            package);
        EXPECT_EQ(result.Outcome, TOutcome::Done);
        const bool parts = format == TOutputFormat::Odt || format == TOutputFormat::Docx;
        EXPECT_EQ(bytes.empty(), parts) << static_cast<int>(format);
        EXPECT_EQ(package.Names.empty(), !parts);
        EXPECT_EQ(package.Finished, parts ? 1 : 0);
    }
}

TEST(ConvertToBytes, APackageThatCannotFinishFailsTheJob) {
    TConvertOptions options;
    options.Format = TOutputFormat::Docx;
    TNamedParts package;
    package.FinishSucceeds = false;
    EXPECT_EQ(parsetta::ConvertToBytes(
                  Letter(), "", options, [](std::string_view) { return true; }, package)
                  .Outcome,
              TOutcome::OutWriteFailed);
}

// A writer made from a lambda that dies with the statement keeps a copy of it (the sanitizer
// build would report a reference to it).
TEST(ConvertToBytes, TheZipWriterKeepsItsOwnSink) {
    std::string zip;
    parsetta::TZipWriter writer([&zip](auto bytes) {
        zip.append(bytes);
        return true;
    });
    ASSERT_TRUE(writer.Begin("a.txt", true));
    ASSERT_TRUE(writer.Write("words"));
    ASSERT_TRUE(writer.End());
    ASSERT_TRUE(writer.Finish());
    EXPECT_EQ(zip.substr(0, 4), "PK\x03\x04");
    EXPECT_EQ(zip.substr(zip.size() - 22, 4), "PK\x05\x06");
}

} // namespace
