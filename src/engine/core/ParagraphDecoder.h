// Decoding the document body one paragraph at a time, into the bytes a writer asks for.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ByteRoom.h"
#include "CharTables.h"
#include "ChunkedOutput.h"
#include "FontTable.h"
#include "MapStretch.h"
#include "Scanning.h"
#include "XmlText.h"
#include "stretch/StretchPaths.h"

namespace parsetta::core {

// The texts a font code writes: `Close` of the style it ends, then `Open` of the new one.
struct TStyleTags {
    std::string_view Open;
    std::string_view Close;
};
using TStyleTagTable = std::array<TStyleTags, FontCount>;

// The looks of `tags`: fonts whose opening texts are equal look the same.
TFontLooks LooksOf(const TStyleTagTable& tags);
// The texts of `tags` as the decoder writes them; throws `std::length_error` when a text is
// longer than `MaxTagLength`.
TInlineTags InlineTagsOf(const TStyleTagTable& tags);

// What a writer wants the decoded bytes to be.
struct TRendering {
    // The output of each code of a Farsi run.
    const TCharTable* FarsiChars = nullptr;
    // The output of each byte of a plain run; none copies the bytes as they are.
    const TCharTable* PlainChars = nullptr;
    // How each font number looks.
    const TFontLooks* Looks = nullptr;
    // The texts of each font's style, written into the decoded bytes where the style switches
    // (each at most `MaxTagLength` bytes): a writer that takes paragraphs streamed gives them,
    // one that takes events gives none and is told of each switch (`TParagraphEvents::Style`).
    const TStyleTagTable* Tags = nullptr;
    // With no `PlainChars`: plain runs read as UTF-8 as the browser reads the page, each invalid
    // sequence one U+FFFD (a character split by codes that show nothing is put together, one cut
    // by a Farsi character, a style that shows or the paragraph's end is invalid), then their
    // controls left out as text wants them (see `TUtf8Cleaner`, which keeps U+FFFE and U+FFFF).
    bool PlainAsText = false;
    // With `PlainAsText`: the code page plain runs are written in; none reads them as UTF-8.
    const TUpperHalf* PlainCodePage = nullptr;
};

// What carries over from one paragraph to the next.
struct TDecoderState {
    std::int32_t Pos = 0;
    bool FarsiMode = true;
    // The font chosen last, and the font whose style is still to be closed: `NoFont` once a
    // paragraph end closed it.
    int ChosenFont = NoFont;
    int OpenFont = NoFont;
    // A paragraph ended at an end byte: the document's text is over, and bytes after it are
    // never taken for a document cut short.
    bool TextEnded = false;
    // The last paragraph ran to the document's end without an end byte or paragraph end.
    bool CutShort = false;
};

// What goes before a paragraph in a streamed output (its separator, its number or tag).
struct TParagraphOpening {
    std::array<char, 64> Bytes{};
    std::uint8_t Length = 0;

    std::string_view View() const { return {Bytes.data(), Length}; }
};

// A paragraph streamed into the output: the decoder writes its bytes, the style texts of the
// rendering's `Tags` (which such a writer gives) included, straight into `Output`, after the
// opening `Opening` gives. Most paragraphs are not blank, so that opening is written before the
// paragraph is known to be, and replaced when it turns out blank or holds codes alone: `Opening`
// only says (it is const), and the writer learns what the paragraph was at `End`.
class TStreamedParagraphs {
public:
    virtual TChunkedOutput& Output() = 0;
    virtual TParagraphOpening Opening(bool blank) const = 0;
    // The paragraph's bytes are in the output.
    virtual void End(bool blank) = 0;

protected:
    ~TStreamedParagraphs() = default;
};

// Style switches as events: `Begin` says whether the paragraph's text is blank (no byte above
// 32, or no text), then `Write` gets its bytes in order, one or more times, with the style
// switches and run changes between them, then `End`.
class TParagraphEvents {
public:
    virtual void Begin(bool blank) = 0;
    virtual void Write(std::string_view bytes) = 0;
    // A font code switched styles: `closeFont`'s style ends (none for `NoFont`), then
    // `openFont`'s begins (none for `NoFont`: a paragraph end closed the style).
    virtual void Style(int closeFont, int openFont) = 0;
    // Whether the bytes that follow are a Farsi run, at each paragraph's start and at each mode
    // code.
    virtual void Run(bool farsi) = 0;
    virtual void End() = 0;

protected:
    ~TParagraphEvents() = default;
};

// The two ways a writer takes paragraphs.
template <class T>
concept CParagraphSink =
    std::same_as<T, TStreamedParagraphs&> || std::same_as<T, TParagraphEvents&>;

class TParagraphDecoder {
public:
    // Paragraphs into `sink`, which must outlive the decoder; a streamed one with the
    // rendering's `Tags` (else `std::invalid_argument`).
    TParagraphDecoder(TDocumentBytes doc, const TRendering& rendering, TStreamedParagraphs& sink);
    TParagraphDecoder(TDocumentBytes doc, const TRendering& rendering, TParagraphEvents& sink);

    // Decodes the paragraph at `state.Pos` to the sink and moves `state.Pos` past it. Returns
    // false, giving the sink nothing, when the document has no further paragraph, or when an
    // end byte ends the document inside this paragraph (its text is dropped then).
    //
    // Bytes after the last paragraph end that reach the document's end without an end byte
    // are decoded as one last paragraph, and `state.CutShort` is set.
    bool Next(TDecoderState& state);
    // The style switches of paragraphs without characters (their font codes and the closing at
    // their ends) are owed to the next paragraph that is not blank: `Next` gives them to the
    // sink right after that paragraph's opening, before its text. Once the document's text is
    // over, the job gives those that no paragraph took to the sink with this, before the writer
    // closes what is left open.
    void WriteOwedSwitches();

    TParagraphEnds& Ends() { return ParagraphEnds; }

private:
    // How the decoding of a paragraph ended.
    struct TParagraphStop {
        bool MetEndByte = false;
        bool SawCharacter = false;
        // The end was sought and not found before the place it was sought up to: nothing of the
        // decoding counts.
        bool NotFound = false;
    };
    // Where a paragraph's text ends, how far after it the next paragraph begins, and how it
    // ended. While `Sought`, the end is found as the paragraph is decoded, up to `At`.
    struct TParagraphEnd {
        std::int32_t At = 0;
        std::int32_t Step = 0;
        bool Sought = false;
        // At an end byte, which ends the document's text; or at the document's end without one.
        bool AtEndByte = false;
        bool CutShort = false;
    };
    class TRoom;

    // A style switch of a paragraph without characters, owed to the next paragraph that shows:
    // font numbers, with fonts past the table (no texts, no look) kept as `NoOwedFont`.
    struct TOwedSwitch {
        std::uint8_t CloseFont;
        std::uint8_t OpenFont;
    };
    static constexpr std::uint8_t NoOwedFont = 0xFF;

    // A style switch or a run change, at a place of the decoded text.
    struct TChange {
        enum class TKind : std::uint8_t { Style, Run };

        static TChange Style(int closeFont, int openFont) {
            return {0, TKind::Style, closeFont, openFont, false};
        }
        static TChange Run(bool farsi) { return {0, TKind::Run, NoFont, NoFont, farsi}; }

        std::size_t At;
        TKind Kind;
        int CloseFont;
        int OpenFont;
        // For a run change: whether the run that begins is Farsi.
        bool Farsi;
    };

    // Asks for the document's bytes some way past `pos` to be brought into the cache.
    void Prefetch(std::int32_t pos) const;
    TParagraphDecoder(TDocumentBytes doc, const TRendering& rendering,
                      TStreamedParagraphs* streamed, TParagraphEvents* events);
    // Whether the paragraph at `state.Pos` can have its end found as it is decoded.
    bool CanSeekEnd(const TDecoderState& state) const;
    // `Next` for a paragraph collected whole, in the streamed output or in `Decoded`; none when
    // its end was sought and not found.
    std::optional<bool> DecodeWhole(TDecoderState& state, TParagraphEnd end);
    std::optional<bool> DecodeInPlace(TDecoderState& state, TParagraphEnd end);
    // A paragraph begins in the sink, and ends: nothing is collected any more.
    void Begin(bool blank);
    void End(bool blank);
    TParagraphStop DecodeParagraph(TDecoderState& state, TParagraphEnd end, TRoom& out);
    // While the end is sought: whether the paragraph's text ends at `pos`, whatever its byte (the
    // end pair follows its terminator, or it is an end byte that no end pair follows); if so,
    // `end` says so.
    bool TextEndsAt(std::int32_t pos, TParagraphEnd& end) const;
    // Whether an end pair begins after `pos`: a search through the rest of the document.
    [[gnu::noinline]] bool EndPairFollows(std::int32_t pos) const;
    void WriteDigits(TRoom& out);
    // A plain run's bytes `from` to `to` as `PlainAsText` reads them.
    void WritePlainText(TRoom& out, const std::uint8_t* from, const std::uint8_t* to);
    // Something the page shows comes: a plain run's unfinished character is invalid.
    void EndPlainCharacter(TRoom& out);
    // The entries of the document's bytes `from` to `to`, last byte first.
    void WriteReversed(TRoom& out, std::int32_t from, std::int32_t to);
    // `closeFont`'s style ends and `openFont`'s begins.
    void SwitchStyle(TRoom& out, int closeFont, int openFont);
    static void Deliver(std::string_view text, const std::vector<TChange>& changes,
                        TParagraphEvents& events);
    // Keeps a switch met before any character of the paragraph, in case it has none.
    void Owe(int closeFont, int openFont);

    TDocumentBytes Doc;
    TRendering Rendering;
    // The sink: one of the two.
    TStreamedParagraphs* Streamed;
    TParagraphEvents* Events;
    // Whether a stretch goes past font codes (see `FontsInline`).
    bool InlineFonts;
    // The rendering's tables with the codes that end a stretch of each run marked.
    TStretchTable FarsiStretch;
    TStretchTable PlainStretch;
    // The inner loop on this processor.
    TMapStretch Stretch;
    TParagraphEnds ParagraphEnds;
    // The rendering's tags, when it has them.
    std::optional<TInlineTags> Tags;
    // The digits of a Farsi number met since it was last written, as stretches of the
    // document: they are written in reverse, and a number as long as the document costs no
    // more room than one stretch.
    std::vector<std::pair<std::int32_t, std::int32_t>> DigitRun;
    // Room to decode into, for the writers that take events, and for long paragraphs.
    TByteRoom Decoded;
    // The changes met in the paragraph collected in `Decoded`.
    std::vector<TChange> Changes;
    // Whether the sink takes run changes: it takes events.
    bool TellsRuns;
    // For `PlainAsText`: the reading of the paragraph's plain runs, and its characters.
    TUtf8Cleaner PlainText{false};
    std::string PlainCharacters;
    // The switches of paragraphs without characters since the last paragraph that showed, in
    // order: two bytes each, so that they never take more room than the document.
    std::vector<TOwedSwitch> Owed;
};

} // namespace parsetta::core
