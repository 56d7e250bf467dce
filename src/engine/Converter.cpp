/*
 * Gives the core scanners, font table reader and paragraph decoder one object with plain fields as
 * their shared state. Whole conversions hand their inputs and the options on and leave the loaded
 * document alone. The stepwise path starts with LoadDocument, which borrows the caller's bytes, so
 * these must outlive the scanning. ReadFontTable then fills FontTags, and ReadParagraph decodes
 * from Pos through a cached route. LoadDocument leaves Pos at 0, so a caller that wants the body
 * first moves it to BodyStart.
 */
#include <parsetta/Converter.h>

#include <cstring>
#include <optional>
#include <tuple>

#include <parsetta/Files.h>

#include "core/ChunkedOutput.h"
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
// StyleTagsOf runs over the core table's size and indexes FontTags with it, so a larger core table
// would read past FontTags.
static_assert(std::tuple_size_v<core::TStyleTagTable> == TConverter::FontTagCount);

namespace {

core::TDocumentBytes Document(const TConverter& converter) {
    return {converter.Data, converter.DataSize};
}

// The view points into the field itself and stops at 25 bytes even when no NUL is there.
std::string_view TagText(const char (&field)[25]) {
    return {field, ::strnlen(field, sizeof field)};
}

// The text may have at most 24 bytes: the NUL then lands on field[24], the last one.
void StoreText(char (&field)[25], std::string_view text) {
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
}

} // namespace

// The cast wraps the code into 0 to 255, so 256 reads entry 0 and -1 reads entry 255.
std::string_view TCharMapView::operator[](int code) const {
    return core::HtmlChars(FarsiYeh)[static_cast<std::uint8_t>(code)].View();
}

TConverter::TConverter() {
    BuildCharMap();
}

void TConverter::SetFiles(const std::string& docPath, const std::string& templatePath) {
    DocFile = docPath;
    TemplateFile = templatePath;
    OutFile = OutputPathFor(DocFile);
}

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
    // The namespace must be named: inside this method the plain name finds the member, which hides
    // the free function.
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

// A negative start means Pos, while 0 is a real position: with Pos at 120, -1 looks at 120 and 0
// at the first byte.
std::uint16_t TConverter::ClassifyLine(std::int32_t start) const {
    core::TParagraphEnds ends;
    return core::ClassifyLine(Document(*this), start < 0 ? Pos : start, ends);
}

// The job's route for HTML into a paragraph's text: no separator, number or tag before it.
class TConverter::TParagraphRoute final : private core::TStreamedParagraphs {
public:
    // Fields are initialised in their declared order, and each step needs the one before: Tags
    // views this route's own FontTags, Looks comes from Tags, Rendering points at both, and
    // Decoder comes last.
    explicit TParagraphRoute(const TConverter& converter)
        : Data(converter.Data), DataSize(converter.DataSize), FarsiYeh(converter.CharMap.FarsiYeh),
          FontTags(converter.FontTags), Tags(StyleTagsOf(FontTags)),
          Looks(core::LooksOf(Tags)), Rendering{&core::HtmlChars(FarsiYeh), nullptr, &Looks, &Tags},
          Decoder(Document(converter), Rendering, *this) {}

    // Whether the converter still decodes with what this route was built for.
    bool Serves(const TConverter& converter) const {
        // Only the address and size of the document are compared, not its bytes. Another document
        // in the same buffer with the same size would pass, so LoadDocument has to drop the route
        // itself.
        return Data == converter.Data && DataSize == converter.DataSize &&
               FarsiYeh == converter.CharMap.FarsiYeh &&
               std::memcmp(FontTags.data(), converter.FontTags.data(), sizeof FontTags) == 0;
    }

    bool Read(core::TDecoderState& state, std::string& text) {
        Target = &text;
        const bool found = Decoder.Next(state);
        // Sink appends to Target, so what Out still holds must be passed on before the caller
        // looks at the text.
        Out.Flush();
        return found;
    }

private:
    // The result holds views into the argument, which therefore has to outlive it.
    static core::TStyleTagTable StyleTagsOf(const std::array<TFontTag, FontTagCount>& fontTags) {
        core::TStyleTagTable tags;
        for (std::size_t font = 0; font < tags.size(); ++font) {
            tags[font] = {TagText(fontTags[font].Open), TagText(fontTags[font].Close)};
        }
        return tags;
    }

    core::TChunkedOutput& Output() override { return Out; }
    core::TParagraphOpening Opening(bool) const override { return {}; }
    void End(bool) override {}

    const std::uint8_t* Data;
    std::int32_t DataSize;
    bool FarsiYeh;
    std::array<TFontTag, FontTagCount> FontTags;
    core::TStyleTagTable Tags;
    core::TFontLooks Looks;
    core::TRendering Rendering;
    std::string* Target = nullptr;
    // Captures this and looks up Target at each call, so one sink serves successive texts but the
    // route must stay at its address.
    TByteSink Sink = [this](std::string_view bytes) {
        Target->append(bytes);
        return true;
    };
    core::TChunkedOutput Out{Sink};
    core::TParagraphDecoder Decoder;
};

TConverter::TRouteHolder::TRouteHolder() = default;
// A route points into its own fields and cannot be copied with the converter. The copy starts
// without one, and its first ReadParagraph builds it.
TConverter::TRouteHolder::TRouteHolder(const TRouteHolder&) {}
TConverter::TRouteHolder& TConverter::TRouteHolder::operator=(const TRouteHolder&) {
    Route.reset();
    return *this;
}
// Defined down here because unique_ptr can only destroy a route whose class is complete.
TConverter::TRouteHolder::~TRouteHolder() = default;

bool TConverter::ReadParagraph(std::string& text) {
    text.clear();
    std::unique_ptr<TParagraphRoute>& route = ParagraphRoute.Route;
    // Changed settings take effect at the next paragraph: after SetYeh switches the flag, Serves
    // fails and a new route is built.
    if (!route || !route->Serves(*this)) {
        route = std::make_unique<TParagraphRoute>(*this);
    }
    // The position and font state live in the converter's fields, not in the route, so they
    // survive a rebuild and a caller may move Pos between calls.
    core::TDecoderState state{Pos, FarsiMode, ChosenFont, OpenFont, TextEnded, false};
    const bool found = route->Read(state, text);
    Pos = state.Pos;
    FarsiMode = state.FarsiMode;
    ChosenFont = state.ChosenFont;
    OpenFont = state.OpenFont;
    // Font numbers outside the table, such as the -1 of a fresh document, give empty tags.
    auto tagsOf = [this](int font) {
        return font >= 0 && font < FontTagCount ? FontTags[font] : TFontTag{};
    };
    // The view is into a temporary TFontTag that lives until the end of this statement; the
    // assignment copies the text in time.
    OpenTag = TagText(tagsOf(ChosenFont).Open);
    CloseTag = TagText(tagsOf(OpenFont).Close);
    TextEnded = state.TextEnded;
    return found;
}

void TConverter::BuildCharMap() {
    CharMap.FarsiYeh = false;
}

void TConverter::SetYeh(bool farsiYeh) {
    CharMap.FarsiYeh = farsiYeh;
}

// Four bytes hold the longest UTF-8 sequence, and the core's return value says how many count:
// 0x6CC gives the two bytes DB 8C.
std::string TConverter::EncodeUtf8(std::int32_t codePoint) {
    char bytes[4];
    return {bytes, static_cast<std::size_t>(core::EncodeUtf8(codePoint, bytes))};
}

void TConverter::ReadFontTable() {
    core::TFontStyles styles{};
    const int written = core::ReadFontTable(Document(*this), !IgnoreFontSize, styles);
    // Only the entries just written are stored. The others keep their tags, so clearing an earlier
    // document's tags is left to LoadDocument.
    for (int entry = core::FirstRecordEntry; entry < core::FirstRecordEntry + written; ++entry) {
        const core::TStyleTags tags = core::HtmlStyleTags(styles[entry]);
        StoreText(FontTags[entry].Open, tags.Open);
        StoreText(FontTags[entry].Close, tags.Close);
    }
}

std::string TConverter::LoadDocument(std::string_view document) {
    // Every job starts fresh, whatever an earlier one left behind.
    FarsiMode = true;
    OpenTag.clear();
    CloseTag.clear();
    ChosenFont = OpenFont = -1;
    FontTags = {};
    ParagraphRoute.Route.reset();
    TextEnded = false;
    Data = nullptr;
    DataSize = 0;
    Pos = 0;
    BodyStart = 0;
    const std::optional<TOutcome> problem = DocumentProblem(document);
    // Returning here leaves Data null and DataSize 0, and keeps such a size from reaching the
    // 32-bit cast below.
    if (problem == TOutcome::TooLarge) {
        return std::string(StatusText(*problem));
    }
    // A document without a body is loaded all the same: the scanners work on any bytes.
    Data = reinterpret_cast<const std::uint8_t*>(document.data());
    DataSize = static_cast<std::int32_t>(document.size());
    // The search reads Data and DataSize, so both must be set first.
    BodyStart = FindBodyStart();
    return problem ? std::string(StatusText(*problem)) : std::string();
}

} // namespace parsetta
