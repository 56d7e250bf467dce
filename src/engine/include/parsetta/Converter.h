// TConverter: the window's converter, with the fields and operations the window and the
// engine's own tests know it by. A thin facade: the work is done by the byte core
// (<parsetta/Core.h>) and the file layer (<parsetta/Files.h>), which other callers use directly.
//
// A converter runs one job at a time and may run any number of jobs one after another.
// Independent converters share nothing, so each thread may own one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Core.h"

namespace parsetta {

// One entry of the style-tag table: NUL-terminated texts of at most 24 characters each.
struct TFontTag {
    char Open[25] = {};
    char Close[25] = {};
};

// The character map as the decoder uses it for HTML: read-only, 256 texts by code.
class TCharMapView {
public:
    std::string_view operator[](int code) const;
    static constexpr std::size_t size() { return 256; }

private:
    friend class TConverter;
    bool FarsiYeh = false;
};

class TConverter {
public:
    // Flags of `ClassifyLine`.
    static constexpr std::uint16_t ModeCodeFirst = 1;
    static constexpr std::uint16_t FontCodeFirst = 2;
    static constexpr std::uint16_t MoreThanCodes = 4;

    static constexpr int FontTagCount = 64;
    static constexpr std::int64_t MaxDocumentSize = parsetta::MaxDocumentSize;

    TConverter();

    // Takes the two input paths and derives `OutFile` from the document's file name.
    void SetFiles(const std::string& docPath, const std::string& templatePath);

    // The file job: reads `DocFile` and `TemplateFile` and replaces `OutFile` atomically.
    TOutcome ConvertFiles(bool numberParagraphs);
    // The same job, giving its status text.
    std::string Convert(bool numberParagraphs);

    // The job on bytes in memory: `templateText` is the template file's whole content.
    std::string ConvertBytes(std::string_view document, std::string_view templateText,
                             bool numberParagraphs, const TByteSink& sink);

    // Scanning (positions are 0-based indices into `Data`; -1 means not found).
    std::int32_t FindBytes(const std::uint8_t* pattern, std::int32_t length, std::int32_t start,
                           std::int32_t end = -1) const;
    std::int32_t FindBodyStart() const;
    std::int32_t FindParagraphEnd(std::int32_t start) const;
    std::uint16_t ClassifyLine(std::int32_t start = -1) const;

    // Decodes the paragraph at `Pos` into `text` and moves `Pos` past it. Returns false, with
    // `text` empty, when the document has no further paragraph.
    bool ReadParagraph(std::string& text);

    // Character map.
    void BuildCharMap();
    void SetYeh(bool farsiYeh);
    static std::string EncodeUtf8(std::int32_t codePoint);

    // Fills `FontTags` from the document's font definition records.
    void ReadFontTable();

    // Makes `document` the converter's data: sets `Data`, `DataSize`, `Pos` and `BodyStart`
    // and the decoder's state for a fresh job. Returns an empty text, or the status that
    // ends the job.
    std::string LoadDocument(std::string_view document);

    std::string DocFile;
    std::string TemplateFile;
    std::string OutFile;
    bool FarsiMode = true;
    std::string CloseTag;
    std::string OpenTag;
    const std::uint8_t* Data = nullptr;
    std::int32_t DataSize = 0;
    std::int32_t Pos = 0;
    std::int32_t BodyStart = 0;
    TCharMapView CharMap;
    bool IgnoreFontSize = false;
    std::array<TFontTag, FontTagCount> FontTags{};

private:
    TConvertOptions Options(bool numberParagraphs) const;

    // The decoder behind `ReadParagraph`: the job's own route, kept from one call to the next
    // while the document, the YEH and `FontTags` stay as they are (the style switches owed by
    // paragraphs of codes alone carry over in it). A copy of the converter builds its own.
    class TParagraphRoute;
    struct TRouteHolder {
        std::unique_ptr<TParagraphRoute> Route;

        TRouteHolder();
        TRouteHolder(const TRouteHolder&);
        TRouteHolder& operator=(const TRouteHolder&);
        ~TRouteHolder();
    };
    TRouteHolder ParagraphRoute;
    // A paragraph of the loaded document ended at its end byte.
    bool TextEnded = false;
    // The fonts behind `OpenTag` and `CloseTag` (-1 for none).
    int ChosenFont = -1;
    int OpenFont = -1;
};

} // namespace parsetta

// The window and the engine's tests know these by their own names.
using parsetta::TConverter;
using parsetta::TFontTag;
