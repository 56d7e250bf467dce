// The Word document (DOCX, Office Open XML): its parts, paragraphs and runs.
#pragma once

#include <array>
#include <string>

#include <parsetta/Options.h>

#include "OfficeWriter.h"
#include "PackageParts.h"

namespace parsetta::core {

class TDocxFormat final : public TOfficeFormat {
public:
    TDocxFormat(const TConvertOptions& options, TPackageParts& parts);

    void BeginParagraph(bool number) override;
    void Text(TLook look, bool farsi, std::string_view text) override;
    void EndParagraph() override;
    void Finish() override;

    static const TPartCosts MainPartCosts;
    static constexpr std::string_view TooLarge =
        "the document's text is too large for DOCX: its part would pass 4 GiB";

private:
    void CloseRun();
    std::string Styles() const;

    std::string Font;
    TPackageParts& Parts;
    // The run's markup collected before it goes to the part.
    std::string Run;
    bool InRun = false;
    bool InText = false;
    int RunLook = 0;
    bool RunFarsi = false;
    std::array<bool, LookCount> UsedLooks{};
};

} // namespace parsetta::core
