// The conversion engine: a TRD document of the Tovarel word processor to UTF-8 HTML.
//
// A `TConverter` runs one job at a time and may run any number of jobs one after another.
// Independent converters share nothing, so each thread may own one. The engine never raises
// to its caller: every outcome of a job is one of the status texts below.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "StatusTexts.h"

// Receives the output bytes of a job in order; returns false when they could not be stored.
using TByteSink = std::function<bool(std::string_view bytes)>;

// One entry of the style-tag table: NUL-terminated texts of at most 24 characters each.
struct TFontTag {
    char Open[25] = {};
    char Close[25] = {};
};

class TConverter {
public:
    // Flags of `ClassifyLine`.
    static constexpr std::uint16_t ModeCodeFirst = 1;
    static constexpr std::uint16_t FontCodeFirst = 2;
    static constexpr std::uint16_t MoreThanCodes = 4;

    static constexpr int FontTagCount = 64;
    // Documents this large or larger would overflow the 32-bit positions.
    static constexpr std::int64_t MaxDocumentSize = (std::int64_t{1} << 31) - 2;

    TConverter();

    // Takes the two input paths and derives `OutFile` from the document's file name.
    void SetFiles(const std::string& docPath, const std::string& templatePath);

    // Makes the next jobs take the template from memory instead of reading `TemplateFile`;
    // `SetFiles` goes back to the file. The bytes are used exactly as a file holding them.
    void SetTemplateText(std::string templateText);

    // The file job: reads `DocFile` and `TemplateFile` and replaces `OutFile` atomically.
    std::string Convert(bool numberParagraphs);

    // The same job with the output going to `sink` instead of `OutFile` (nothing is created).
    std::string ConvertToSink(bool numberParagraphs, const TByteSink& sink);

    // The job's core on bytes in memory: `templateText` is the template file's whole content.
    // Gives exactly the bytes and statuses that `Convert` gives for files holding these bytes.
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

    // Makes `document` the job's data: sets `Data`, `DataSize`, `Pos` and `BodyStart` and the
    // decoder's state for a fresh job. Returns an empty text, or the status that ends the job.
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
    std::array<std::string, 256> CharMap;
    bool IgnoreFontSize = false;
    std::array<TFontTag, FontTagCount> FontTags{};

private:
    // A remembered search: the first match at or after `From` is `Result` (-1 for none).
    struct TSearchMemo {
        std::int32_t From = -1;
        std::int32_t Result = -1;
    };

    // The byte at `i`, or -1 when `i` lies outside the document.
    int ByteAt(std::int32_t i) const { return i >= 0 && i < DataSize ? Data[i] : -1; }
    std::int32_t FindMemoised(TSearchMemo& memo, const std::uint8_t* pattern, std::int32_t length,
                              std::int32_t start) const;
    void RebuildFastMap();
    // `ReadParagraph` without the copy: `text` shows the decoded bytes until the next call.
    bool DecodeParagraph(std::string_view& text);
    std::string WriteHtml(std::string_view templateText, bool numberParagraphs,
                          const TByteSink& sink);
    // The file job; without a sink the output goes to `OutFile`.
    std::string RunFileJob(bool numberParagraphs, const TByteSink* sink);
    std::string GuardedFileJob(bool numberParagraphs, const TByteSink* sink);

    // Set by `SetTemplateText`, cleared by `SetFiles`.
    bool HasTemplateText = false;
    std::string TemplateText;

    // `CharMap` laid out for the decoder's inner loop: eight bytes, the text (at most six bytes)
    // and its length, so that one move copies an entry.
    struct TFastEntry {
        char Bytes[7] = {};
        std::uint8_t Length = 0;
    };
    std::array<TFastEntry, 256> FastMap{};

    // The document bytes while a file job holds them.
    std::string DataBuffer;
    mutable TSearchMemo PairMemo;
    mutable TSearchMemo EndByteMemo;
    // Working texts of `ReadParagraph`, kept to reuse their storage. `Decoded` is room to
    // decode into: its size is its capacity, the decoder tracks how much of it is written.
    std::string DigitRun;
    std::string Decoded;
};
