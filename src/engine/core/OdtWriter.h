// The OpenDocument text (ODT): its parts, paragraphs and spans.
#pragma once

#include <array>
#include <string>

#include <parsetta/Options.h>

#include "OfficeWriter.h"
#include "PackageParts.h"

namespace parsetta::core {

class TOdtFormat final : public TOfficeFormat {
public:
    TOdtFormat(const TConvertOptions& options, TPackageParts& parts);

    void BeginParagraph(bool number) override;
    void Text(TLook look, bool farsi, std::string_view text) override;
    void EndParagraph() override;
    void Finish() override;

    static const TPartCosts MainPartCosts;
    static constexpr std::string_view TooLarge =
        "the document's text is too large for ODT: its part would pass 4 GiB";

private:
    void CloseSpan();
    std::string Styles() const;

    std::string Font;
    TPackageParts& Parts;
    // The span's markup collected before it goes to the part.
    std::string Span;
    bool InSpan = false;
    int SpanLook = 0;
    // The last character written was white space (or none yet): a space now needs its element,
    // since the reader would fold it into the one before.
    bool AfterSpace = true;
    std::array<bool, LookCount> UsedLooks{};
};

} // namespace parsetta::core
