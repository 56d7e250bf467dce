/*
 * Implements TConverter as a thin layer over `core` and the job functions. Whole jobs pass the
 * paths or bytes and the options on to ConvertFile and parsetta::ConvertBytes, and leave the
 * loaded document alone. For work step by step, LoadDocument resets the state and points Data at a
 * document, ReadFontTable fills FontTags, and each ReadParagraph decodes one paragraph and carries
 * Pos and the font state over to the next call.
 */
#include <parsetta/Converter.h>

#include <cstring>
#include <optional>
#include <tuple>

#include <parsetta/Files.h>

#include "core/FontTable.h"
#include "core/HtmlWriter.h"
#include "core/ParagraphDecoder.h"
#include "core/Scanning.h"

namespace parsetta {

// The facade repeats these for the window and the tests: they must stay the core's.
static_assert(TConverter::ModeCodeFirst == core::ModeCodeFirst);
static_assert(TConverter::FontCodeFirst == core::FontCodeFirst);
static_assert(TConverter::MoreThanCodes == core::MoreThanCodes);
static_assert(TConverter::FontTagCount == core::FontCount);
// ReadParagraph walks FontTags by the size of the core's table, so the two must be equally long.
static_assert(std::tuple_size_v<core::TStyleTagTable> == TConverter::FontTagCount);

namespace {

core::TDocumentBytes Document(const TConverter& converter) {
    return {converter.Data, converter.DataSize};
}

// strnlen stops at the field's end, so a text without a NUL gives 25 characters instead of reading
// on. The view points into the field and changes with it.
std::string_view TagText(const char (&field)[25]) {
    return {field, ::strnlen(field, sizeof field)};
}

// `text` may have at most 24 characters, since the NUL goes right after it; the length is not
// checked here.
void StoreText(char (&field)[25], std::string_view text) {
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
}

} // namespace

// The cast keeps the low eight bits, so any int picks an entry from 0 to 255: -1 gives 255 and 256
// gives 0.
std::string_view TCharMapView::operator[](int code) const {
    return core::HtmlChars(FarsiYeh)[static_cast<std::uint8_t>(code)].View();
}

TConverter::TConverter() {
    BuildCharMap();
}

// OutFile is overwritten here, so a different output path has to be set after this call.
void TConverter::SetFiles(const std::string& docPath, const std::string& templatePath) {
    DocFile = docPath;
    TemplateFile = templatePath;
    OutFile = OutputPathFor(DocFile);
}

// IgnoreFontSize has the opposite sense of FontSizes, hence the negation.
TConvertOptions TConverter::Options(bool numberParagraphs) const {
    TConvertOptions options;
    options.NumberParagraphs = numberParagraphs;
    options.FarsiYeh = CharMap.FarsiYeh;
    options.FontSizes = !IgnoreFontSize;
    return options;
}

TOutcome TConverter::ConvertFiles(bool numberParagraphs) {
    return ConvertFile({DocFile, TemplateFile, std::nullopt, OutFile}, Options(numberParagraphs))
        .Outcome;
}

std::string TConverter::Convert(bool numberParagraphs) {
    return std::string(StatusText(ConvertFiles(numberParagraphs)));
}

std::string TConverter::ConvertBytes(std::string_view document, std::string_view templateText,
                                     bool numberParagraphs, const TByteSink& sink) {
    // The qualified name is needed: inside the class, plain ConvertBytes would find this method.
    const TJobResult result =
        parsetta::ConvertBytes(document, templateText, Options(numberParagraphs), sink);
    return std::string(StatusText(result.Outcome));
}

std::int32_t TConverter::FindBytes(const std::uint8_t* pattern, std::int32_t length,
                                   std::int32_t start, std::int32_t end) const {
    return core::FindBytes(Document(*this), pattern, length, start, end);
}

std::int32_t TConverter::FindBodyStart() const {
    return core::FindBodyStart(Document(*this));
}

std::int32_t TConverter::FindParagraphEnd(std::int32_t start) const {
    core::TParagraphEnds ends;
    return ends.Find(Document(*this), start);
}

// A negative `start` means the current Pos, the place where ReadParagraph goes on.
std::uint16_t TConverter::ClassifyLine(std::int32_t start) const {
    core::TParagraphEnds ends;
    return core::ClassifyLine(Document(*this), start < 0 ? Pos : start, ends);
}

bool TConverter::ReadParagraph(std::string& text) {
    text.clear();
    core::TStyleTagTable tags;
    // The tags are taken afresh from FontTags on every call, so changes made to the table between
    // two calls take effect.
    for (std::size_t font = 0; font < tags.size(); ++font) {
        tags[font] = {TagText(FontTags[font].Open), TagText(FontTags[font].Close)};
    }
    const core::TFontLooks looks = core::LooksOf(tags);
    // LoadDocument starts the font numbers at -1; that, like any number outside the table, gives
    // empty tags. A change from -1 to 5 therefore appends only the opening tag of font 5.
    auto tagsOf = [&tags](int font) {
        return font >= 0 && font < core::FontCount ? tags[font] : core::TStyleTags{};
    };
    core::TParagraphDecoder decoder(Document(*this),
                                    {&core::HtmlChars(CharMap.FarsiYeh), nullptr, &looks});
    core::TDecoderState state{Pos, FarsiMode, ChosenFont, OpenFont, TextEnded, false};
    const bool found =
        decoder.Next(state, {[](bool) {}, [&text](std::string_view bytes) { text.append(bytes); },
                             [&text, &tagsOf](int closeFont, int openFont) {
                                 text.append(tagsOf(closeFont).Close);
                                 text.append(tagsOf(openFont).Open);
                             },
                             [] {}});
    // The state is copied back even when no paragraph was found. OpenTag follows ChosenFont and
    // CloseTag follows OpenFont, so the two may belong to different fonts.
    Pos = state.Pos;
    FarsiMode = state.FarsiMode;
    ChosenFont = state.ChosenFont;
    OpenFont = state.OpenFont;
    OpenTag = tagsOf(ChosenFont).Open;
    CloseTag = tagsOf(OpenFont).Close;
    TextEnded = state.TextEnded;
    return found;
}

// Goes back to the Arabic forms of YEH, undoing an earlier SetYeh(true). LoadDocument does not
// touch this choice.
void TConverter::BuildCharMap() {
    CharMap.FarsiYeh = false;
}

void TConverter::SetYeh(bool farsiYeh) {
    CharMap.FarsiYeh = farsiYeh;
}

std::string TConverter::EncodeUtf8(std::int32_t codePoint) {
    char bytes[4];
    return {bytes, static_cast<std::size_t>(core::EncodeUtf8(codePoint, bytes))};
}

// Call this after LoadDocument, which empties FontTags, and with IgnoreFontSize already set, since
// it is passed on when the styles are read. Only the `written` entries from FirstRecordEntry on
// are replaced.
void TConverter::ReadFontTable() {
    core::TFontStyles styles{};
    const int written = core::ReadFontTable(Document(*this), !IgnoreFontSize, styles);
    for (int entry = core::FirstRecordEntry; entry < core::FirstRecordEntry + written; ++entry) {
        const core::TStyleTags tags = core::HtmlStyleTags(styles[entry]);
        StoreText(FontTags[entry].Open, tags.Open);
        StoreText(FontTags[entry].Close, tags.Close);
    }
}

// Only a pointer to the bytes is kept, so the caller must keep `document` alive and unchanged
// while the converter works on it.
std::string TConverter::LoadDocument(std::string_view document) {
    // Every job starts fresh, whatever an earlier one left behind.
    FarsiMode = true;
    OpenTag.clear();
    CloseTag.clear();
    ChosenFont = OpenFont = -1;
    FontTags = {};
    TextEnded = false;
    // Cleared before the size check, so a document that is too large leaves the converter empty
    // rather than on the previous one.
    Data = nullptr;
    DataSize = 0;
    Pos = 0;
    BodyStart = 0;
    const std::optional<TOutcome> problem = DocumentProblem(document);
    if (problem == TOutcome::TooLarge) {
        return std::string(StatusText(*problem));
    }
    // A document without a body is loaded all the same: the scanners work on any bytes.
    Data = reinterpret_cast<const std::uint8_t*>(document.data());
    // The cast to 32 bits relies on the TooLarge return above.
    DataSize = static_cast<std::int32_t>(document.size());
    // FindBodyStart reads Data and DataSize, so both must be set by now. Pos stays at 0; it is not
    // moved to the body.
    BodyStart = FindBodyStart();
    return problem ? std::string(StatusText(*problem)) : std::string();
}

} // namespace parsetta
