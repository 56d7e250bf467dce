#include "ParagraphDecoder.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace parsetta::core {
namespace {
constexpr std::uint8_t FarsiModeByte = 1;
// Three terminator bytes and the end pair.
constexpr std::int32_t TerminatorLength = 5;

// The bytes that end a stretch of characters: the codes and the end byte, and in a Farsi run
// also the digits, which wait to be written in reverse.
constexpr std::array<bool, 256> StopBytes(bool farsiRun) {
    std::array<bool, 256> stops{};
    stops[EndByte] = stops[FontCode] = stops[ModeCode] = true;
    for (int digit = '0'; digit <= '9'; ++digit) {
        stops[digit] = farsiRun;
    }
    return stops;
}
constexpr std::array<bool, 256> FarsiRunStops = StopBytes(true);
constexpr std::array<bool, 256> PlainRunStops = StopBytes(false);

// A stretch is decoded with room for all of it set aside first; this bounds that room.
constexpr std::int32_t MaxStretch = 4096;
// While the paragraph's end is sought, a stretch may run far past it: a shorter bound keeps the
// room set aside near what the paragraph takes.
constexpr std::int32_t SoughtStretch = 512;
// A paragraph longer than this is streamed instead of collected whole, so that memory stays
// bounded whatever its length.
constexpr std::int32_t StreamAbove = std::int32_t{1} << 20;
// How far a paragraph's end is sought while it is decoded; a longer paragraph, whose decoding
// up to here is dropped, is measured by a search first. What is dropped then (six bytes a code
// at most, but for style texts) fits in the room a page's output starts with, so that a long
// paragraph grows no buffer that the search alone would not.
constexpr std::int32_t SoughtUpTo = std::int32_t{16} << 10;
// While streaming, the decoded bytes are passed on in pieces of about this size.
constexpr std::size_t StreamPiece = std::size_t{1} << 20;

// Whether a stretch goes past font codes: where the decoder writes the style texts itself, or
// where every font looks the same (the text), so that no font code ever switches.
bool FontsInline(const TRendering& rendering) {
    return rendering.Tags != nullptr ||
           std::all_of(rendering.Looks->begin(), rendering.Looks->end(),
                       [](std::uint8_t look) { return look == 0; });
}

// How far ahead of a paragraph the document is asked into the cache, and how much of it: a
// paragraph's search for its end is the first to read its bytes, and asking ahead shortened its
// waits a little (bench/README.md, the fourth round).
constexpr std::int32_t PrefetchAhead = 4096;
constexpr std::int32_t PrefetchLines = 8;

bool IsBlank(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 32; });
}
} // namespace

// The decoder's writes into a room, from the paragraph's start on. When given somewhere to
// stream to, it passes its bytes on whenever a piece is full.
class TParagraphDecoder::TRoom {
public:
    using TStream = std::function<void(std::string_view)>;

    // Changes are collected in `changes` with their places; while streaming, they go to `live`
    // in turn with the bytes, or nowhere without it.
    TRoom(TByteRoom& room, std::vector<TChange>* changes)
        : Room(room), Start(room.Size()), Changes(changes) {}
    TRoom(TByteRoom& room, TStream stream, TParagraphEvents* live = nullptr)
        : Room(room), Start(room.Size()), Stream(std::move(stream)), Live(live) {}

    char* Reserve(std::size_t n) { return Room.Reserve(n); }
    void MoveTo(const char* at) {
        Room.MoveTo(at);
        PassOn(false);
    }
    void Append(std::string_view bytes) {
        Room.Append(bytes);
        PassOn(false);
    }
    // Passes on what is collected: a full piece, or with `all` everything.
    void PassOn(bool all) {
        if (Streams && Room.Size() > 0 && (all || Room.Size() >= StreamPiece)) {
            Stream(Room.Written());
            Room.Clear();
        }
    }
    // A style switch or run change after the bytes written so far.
    [[gnu::noinline]] void Change(TChange change) {
        if (!Streams) {
            change.At = Room.Size() - Start;
            Changes->push_back(change);
        } else if (Live != nullptr) {
            PassOn(true);
            Deliver({}, {change}, *Live);
        }
    }
    // Something was written that makes the paragraph not blank, whatever its bytes.
    void Show(bool shows) { Shown = Shown || shows; }
    // The paragraph's bytes written so far (all of them when collected).
    std::string_view Written() const { return Room.Written(Start); }
    // Whether a change that shows was met.
    bool ShownChange() const { return Shown; }

private:
    TByteRoom& Room;
    std::size_t Start;
    TStream Stream;
    bool Streams = static_cast<bool>(Stream);
    std::vector<TChange>* Changes = nullptr;
    TParagraphEvents* Live = nullptr;
    bool Shown = false;
};

TParagraphDecoder::TParagraphDecoder(TDocumentBytes doc, const TRendering& rendering,
                                     TStreamedParagraphs& sink)
    : TParagraphDecoder(doc, rendering, &sink, nullptr) {
    if (rendering.Tags == nullptr) {
        throw std::invalid_argument("a streamed output takes the styles' texts");
    }
}

TParagraphDecoder::TParagraphDecoder(TDocumentBytes doc, const TRendering& rendering,
                                     TParagraphEvents& sink)
    : TParagraphDecoder(doc, rendering, nullptr, &sink) {}

TParagraphDecoder::TParagraphDecoder(TDocumentBytes doc, const TRendering& rendering,
                                     TStreamedParagraphs* streamed, TParagraphEvents* events)
    : Doc(doc), Rendering(rendering), Streamed(streamed), Events(events),
      InlineFonts(FontsInline(rendering)),
      FarsiStretch(MakeStretchTable(*rendering.FarsiChars, FarsiRunStops, InlineFonts)),
      PlainStretch(rendering.PlainChars != nullptr
                       ? MakeStretchTable(*rendering.PlainChars, PlainRunStops, InlineFonts)
                       : TStretchTable{}),
      Stretch(MapStretchOn(ChosenStretchPath())),
      Tags(rendering.Tags != nullptr ? std::optional(InlineTagsOf(*rendering.Tags)) : std::nullopt),
      TellsRuns(events != nullptr) {}

inline void TParagraphDecoder::SwitchStyle(TRoom& out, int closeFont, int openFont) {
    if (!Tags) {
        out.Change(TChange::Style(closeFont, openFont));
        return;
    }
    out.MoveTo(WriteTags(*Tags, closeFont, openFont, out.Reserve(2 * sizeof(TTagText))));
}

TInlineTags InlineTagsOf(const TStyleTagTable& tags) {
    TInlineTags texts;
    auto put = [](TTagText& text, std::string_view tag) {
        if (tag.size() > MaxTagLength) {
            throw std::length_error("a style's tag is longer than the decoder takes");
        }
        std::copy(tag.begin(), tag.end(), text.Bytes.begin());
        text.Length = static_cast<std::uint8_t>(tag.size());
    };
    for (std::size_t font = 0; font < tags.size(); ++font) {
        put(texts.Open[font + 1], tags[font].Open);
        put(texts.Close[font + 1], tags[font].Close);
    }
    return texts;
}

TFontLooks LooksOf(const TStyleTagTable& tags) {
    TFontLooks looks{};
    for (std::size_t font = 0; font < tags.size(); ++font) {
        if (tags[font].Open.empty()) {
            continue;
        }
        // The look of the first font that opens the same way.
        std::size_t first = 0;
        while (tags[first].Open != tags[font].Open) {
            ++first;
        }
        looks[font] = static_cast<std::uint8_t>(first + 1);
    }
    return looks;
}

inline void TParagraphDecoder::Prefetch(std::int32_t pos) const {
    if (Doc.Size - pos > PrefetchAhead + 64 * PrefetchLines) {
        for (int line = 0; line < PrefetchLines; ++line) {
            __builtin_prefetch(Doc.Data + pos + PrefetchAhead + 64 * line);
        }
    }
}

bool TParagraphDecoder::Next(TDecoderState& state) {
    Prefetch(state.Pos);
    if (CanSeekEnd(state)) {
        // Most paragraphs: the end is found as the paragraph is decoded, in the same pass.
        const std::int32_t bound =
            Doc.Size - state.Pos > SoughtUpTo ? state.Pos + SoughtUpTo : Doc.Size;
        if (const std::optional<bool> decoded = DecodeWhole(state, {bound, 0, true})) {
            return *decoded;
        }
    }
    bool atEndByte = false;
    std::int32_t end = ParagraphEnds.Find(Doc, state.Pos, &atEndByte);
    TParagraphEnd known{end, TerminatorLength, false, atEndByte, false};
    if (end < 0) {
        if (state.Pos >= Doc.Size || state.TextEnded) {
            return false;
        }
        // Cut short: what is left is the last paragraph, ending at the document's end.
        end = Doc.Size;
        known = {end, 0, false, atEndByte, true};
    } else if (end == Doc.Size - 1) {
        known.Step = 1; // the end byte as the document's last byte closes the last paragraph alone
    }

    if (end - state.Pos <= StreamAbove) {
        return *DecodeWhole(state, known);
    }

    // A long paragraph: a first pass on a copy of the state learns whether it is written at all
    // and whether it is blank, so that the second pass can stream it.
    TDecoderState probe = state;
    bool visible = false;
    Decoded.Clear();
    TRoom look(Decoded,
               [&visible](std::string_view bytes) { visible = visible || !IsBlank(bytes); });
    const TParagraphStop stop = DecodeParagraph(probe, known, look);
    look.PassOn(true);
    visible = visible || look.ShownChange();
    if (stop.MetEndByte || !stop.SawCharacter) {
        state = probe;
        if (stop.MetEndByte) {
            return false;
        }
        Begin(true);
        End(true);
        return true;
    }
    Begin(!visible);
    Decoded.Clear();
    if (Streamed != nullptr) {
        TChunkedOutput& output = Streamed->Output();
        TRoom out(Decoded, [&output](std::string_view bytes) { output.Append(bytes); });
        DecodeParagraph(state, known, out);
        out.PassOn(true);
    } else {
        TRoom out(
            Decoded, [this](std::string_view bytes) { Events->Write(bytes); }, Events);
        DecodeParagraph(state, known, out);
        out.PassOn(true);
    }
    End(!visible);
    return true;
}

// Not where the document's text is over (what follows is the searched case), nor where the end
// pair begins within the paragraph's first bytes, so that its text ends before it begins.
bool TParagraphDecoder::CanSeekEnd(const TDecoderState& state) const {
    if (state.TextEnded || state.Pos < 0 || state.Pos >= Doc.Size) {
        return false;
    }
    for (std::int32_t pair = state.Pos; pair < state.Pos + TerminatorLead && pair + 2 <= Doc.Size;
         ++pair) {
        if (Doc.Data[pair] == EndPair[0] && Doc.Data[pair + 1] == EndPair[1]) {
            return false;
        }
    }
    return true;
}

inline bool TParagraphDecoder::TextEndsAt(std::int32_t pos, TParagraphEnd& end) const {
    if (EndsParagraphAt(Doc.Data + pos, Doc.Data + Doc.Size)) {
        end = {pos, TerminatorLength, false, false, false};
        return true;
    }
    if (Doc.Data[pos] == EndByte && !EndPairFollows(pos)) {
        // The end byte as the document's last byte closes the last paragraph alone.
        end = {pos, pos == Doc.Size - 1 ? 1 : TerminatorLength, false, true, false};
        return true;
    }
    return false;
}

bool TParagraphDecoder::EndPairFollows(std::int32_t pos) const {
    return FindBytes(Doc, EndPair, 2, pos + 1) >= 0;
}

std::optional<bool> TParagraphDecoder::DecodeWhole(TDecoderState& state, TParagraphEnd end) {
    if (Streamed != nullptr && Owed.empty()) {
        return DecodeInPlace(state, end);
    }
    Changes.clear();
    Decoded.Clear();
    TRoom out(Decoded, &Changes);
    const TParagraphStop stop = DecodeParagraph(state, end, out);
    if (stop.NotFound) {
        return std::nullopt;
    }
    if (stop.MetEndByte) {
        return false;
    }
    // A paragraph of codes alone writes nothing: its style switches are owed.
    const std::string_view text = stop.SawCharacter ? out.Written() : std::string_view();
    const bool blank = !stop.SawCharacter || (IsBlank(text) && !out.ShownChange());
    Begin(blank);
    if (Streamed != nullptr) {
        Streamed->Output().Append(text);
    } else if (stop.SawCharacter) {
        Deliver(text, Changes, *Events);
    }
    End(blank);
    return true;
}

// The paragraph's opening, then the switches owed to it when it is not blank.
void TParagraphDecoder::Begin(bool blank) {
    if (Streamed != nullptr) {
        Streamed->Output().Append(Streamed->Opening(blank).View());
    } else {
        Events->Begin(blank);
    }
    if (!blank) {
        WriteOwedSwitches();
    }
}

void TParagraphDecoder::End(bool blank) {
    if (Streamed != nullptr) {
        Streamed->End(blank);
    } else {
        Events->End();
    }
}

std::optional<bool> TParagraphDecoder::DecodeInPlace(TDecoderState& state, TParagraphEnd end) {
    TChunkedOutput& output = Streamed->Output();
    output.PassOnFull();
    TByteRoom& room = output.Room();
    const std::size_t mark = room.Size();
    // Most paragraphs are not blank: the opening goes first, and is replaced when it was not.
    output.Append(Streamed->Opening(false).View());
    TRoom out(room, &Changes); // no changes come: the style texts are in the bytes
    const TParagraphStop stop = DecodeParagraph(state, end, out);
    if (stop.NotFound || stop.MetEndByte) {
        room.CutTo(mark);
        return stop.NotFound ? std::nullopt : std::optional(false);
    }
    const bool blank = !stop.SawCharacter || (IsBlank(out.Written()) && !out.ShownChange());
    if (blank) {
        // A paragraph of codes alone writes nothing: its style switches are owed.
        const std::string_view text = stop.SawCharacter ? out.Written() : std::string_view();
        const std::size_t textAt = room.Size() - out.Written().size();
        room.CutTo(mark);
        output.Append(Streamed->Opening(true).View());
        room.AppendFrom(textAt, text.size());
    }
    Streamed->End(blank);
    return true;
}

TParagraphDecoder::TParagraphStop
TParagraphDecoder::DecodeParagraph(TDecoderState& state, TParagraphEnd end, TRoom& out) {
    TParagraphStop stop;
    DigitRun.clear();
    const std::uint8_t* const docEnd = Doc.Data + Doc.Size;
    const std::int32_t longestStretch = end.Sought ? SoughtStretch : MaxStretch;
    // The switches owed before this paragraph: those it adds stay owed only if it has no
    // character.
    const std::size_t owedBefore = Owed.size();
    const std::uint8_t* const data = Doc.Data;
    std::int32_t pos = state.Pos;
    // The run's mode in a local, which the bytes written cannot alias: it is read at every stop.
    bool farsi = state.FarsiMode;
    TFontSwitch fonts{Rendering.Looks, Tags ? &*Tags : nullptr, state.ChosenFont, state.OpenFont};
    if (TellsRuns) {
        out.Change(TChange::Run(farsi));
    }
    // With `PlainAsText`: whether a switch before the last plain stretch showed; `fonts.Shown`
    // then tells of those since, which end an unfinished character.
    bool shownBefore = false;
    if (Rendering.PlainAsText) {
        PlainText = TUtf8Cleaner(false, Rendering.PlainCodePage);
    }

    while (pos < end.At) {
        if (end.Sought && TextEndsAt(pos, end)) {
            break;
        }
        const std::array<bool, 256>& stops = farsi ? FarsiRunStops : PlainRunStops;
        const std::uint8_t first = data[pos];
        if (!stops[first]) {
            // A stretch of characters, most of a document: each byte is looked at once.
            stop.SawCharacter = true;
            const std::uint8_t* next = data + pos;
            const std::uint8_t* const last =
                data + (end.At - pos > longestStretch ? pos + longestStretch : end.At);
            if (farsi && PlainText.Waiting()) {
                // Codes that write nothing leave a plain run's character waiting, one at a time.
                if ((*Rendering.FarsiChars)[first].Length == 0 && DigitRun.empty()) {
                    ++pos;
                    continue;
                }
                EndPlainCharacter(out);
            }
            if (farsi && !DigitRun.empty()) {
                WriteDigits(out);
            }
            if (farsi || Rendering.PlainChars != nullptr) {
                const TStretchTable& table = farsi ? FarsiStretch : PlainStretch;
                char* at = out.Reserve(static_cast<std::size_t>(last - next) * table.RoomPerCode);
                next = Stretch(next, last, docEnd, table, fonts, at);
                if (next == data + pos) {
                    // A stretch stops where an end pair follows; a paragraph whose own end would
                    // lie before the document's start runs to its end through them, and there the
                    // code is one like any other.
                    const TCharEntry& entry = table.Entries[*next++];
                    std::memcpy(at, &entry, sizeof entry);
                    at += entry.Length;
                }
                out.MoveTo(at);
            } else {
                const std::uint8_t* const from = next;
                do {
                    ++next;
                } while (next < last && !stops[*next] &&
                         !(end.Sought && EndsParagraphAt(next, docEnd)));
                if (Rendering.PlainAsText) {
                    if (fonts.Shown) {
                        EndPlainCharacter(out); // a style's tag came between
                    }
                    shownBefore = shownBefore || fonts.Shown;
                    fonts.Shown = false;
                    WritePlainText(out, from, next);
                } else {
                    out.Append({reinterpret_cast<const char*>(from),
                                static_cast<std::size_t>(next - from)});
                }
            }
            pos = static_cast<std::int32_t>(next - data);
            continue;
        }
        if (first == EndByte) {
            // The document's text ends inside this paragraph: nothing of it is written.
            state.Pos = pos + 1;
            state.FarsiMode = farsi;
            state.ChosenFont = fonts.ChosenFont;
            state.OpenFont = fonts.OpenFont;
            stop.MetEndByte = true;
            DigitRun.clear();
            Owed.resize(owedBefore);
            return stop;
        }
        if (first == FontCode || first == ModeCode) {
            if (++pos == end.At || (end.Sought && TextEndsAt(pos, end))) {
                break; // a code cut off by the paragraph end has no argument byte
            }
            const std::uint8_t argument = data[pos++];
            if (first == ModeCode) {
                farsi = argument == FarsiModeByte;
                if (TellsRuns) {
                    out.Change(TChange::Run(farsi));
                }
                continue;
            }
            int closeFont = NoFont;
            if (fonts.Choose(argument, closeFont)) {
                if (!stop.SawCharacter) {
                    Owe(closeFont, argument);
                }
                SwitchStyle(out, closeFont, argument);
            }
            continue;
        }
        // The only other byte that ends a stretch: the digits of a Farsi number.
        stop.SawCharacter = true;
        const std::int32_t digitsFrom = pos;
        while (++pos < end.At && IsDigit(data[pos]) &&
               !(end.Sought && EndsParagraphAt(data + pos, docEnd))) {
        }
        if (DigitRun.empty() && pos < end.At && !FarsiRunStops[data[pos]] &&
            !(end.Sought && EndsParagraphAt(data + pos, docEnd))) {
            // A number alone between characters, most numbers: the characters after it would
            // write it first, so it is written now, without keeping its place.
            EndPlainCharacter(out);
            WriteReversed(out, digitsFrom, pos);
        } else {
            DigitRun.emplace_back(digitsFrom, pos);
        }
    }

    if (end.Sought) {
        // No end before the place it was sought up to: unless that is the document's end, the
        // paragraph is longer, and its end is searched for instead.
        if (end.At != Doc.Size) {
            Owed.resize(owedBefore);
            DigitRun.clear();
            stop.NotFound = true;
            return stop;
        }
        end = {Doc.Size, 0, false, true, true};
    }
    state.FarsiMode = farsi;
    state.ChosenFont = fonts.ChosenFont;
    state.OpenFont = fonts.OpenFont;
    state.Pos = end.At + end.Step;
    state.TextEnded = state.TextEnded || end.AtEndByte;
    state.CutShort = state.CutShort || end.CutShort;
    // A style stays open into the next paragraph unless that one starts by choosing a font.
    int closing = NoFont;
    if (OpensWithFontCode(Doc, state.Pos)) {
        closing = std::exchange(state.OpenFont, NoFont);
    }
    if (stop.SawCharacter) {
        Owed.resize(owedBefore);
        EndPlainCharacter(out);
        if (TellsRuns && !farsi && !DigitRun.empty()) {
            // A Farsi number still pending when a plain run ends the paragraph is Farsi text.
            out.Change(TChange::Run(true));
        }
        WriteDigits(out);
        if (closing != NoFont) {
            SwitchStyle(out, closing, NoFont);
            out.Show(fonts.LookOf(closing) != 0);
        }
    } else if (closing != NoFont) {
        Owe(closing, NoFont);
    }
    out.Show(fonts.Shown || shownBefore);
    DigitRun.clear();
    return stop;
}

// The digits of a Farsi number are stored last digit first: they are written in reverse.
void TParagraphDecoder::WriteDigits(TRoom& out) {
    if (!DigitRun.empty()) {
        EndPlainCharacter(out);
    }
    for (auto stretch = DigitRun.rbegin(); stretch != DigitRun.rend(); ++stretch) {
        WriteReversed(out, stretch->first, stretch->second);
    }
    DigitRun.clear();
}

inline void TParagraphDecoder::WriteReversed(TRoom& out, std::int32_t from, std::int32_t to) {
    const std::uint8_t* const data = Doc.Data;
    while (to > from) {
        const std::int32_t count = std::min(to - from, MaxStretch);
        char* at = out.Reserve(static_cast<std::size_t>(count) * sizeof(TCharEntry));
        out.MoveTo(core::WriteReversed(data + to - count, data + to, *Rendering.FarsiChars, at));
        to -= count;
    }
}

void TParagraphDecoder::WritePlainText(TRoom& out, const std::uint8_t* from,
                                       const std::uint8_t* to) {
    const std::string_view bytes(reinterpret_cast<const char*>(from),
                                 static_cast<std::size_t>(to - from));
    // Most plain runs are printable ASCII, which is text as it is.
    if (!PlainText.Waiting() &&
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
        out.Append(bytes);
        return;
    }
    PlainText.Clean(bytes, PlainCharacters);
    out.Append(PlainCharacters);
    PlainCharacters.clear();
}

inline void TParagraphDecoder::EndPlainCharacter(TRoom& out) {
    if (PlainText.Waiting()) {
        PlainText.Interrupt(PlainCharacters);
        out.Append(PlainCharacters);
        PlainCharacters.clear();
    }
}

void TParagraphDecoder::Owe(int closeFont, int openFont) {
    auto owed = [](int font) {
        return font >= 0 && font < FontCount ? static_cast<std::uint8_t>(font) : NoOwedFont;
    };
    Owed.push_back({owed(closeFont), owed(openFont)});
}

void TParagraphDecoder::WriteOwedSwitches() {
    auto font = [](std::uint8_t owed) { return owed == NoOwedFont ? NoFont : int{owed}; };
    if (Streamed == nullptr) {
        for (const TOwedSwitch& owed : Owed) {
            Events->Style(font(owed.CloseFont), font(owed.OpenFont));
        }
        Owed.clear();
        return;
    }
    TChunkedOutput& output = Streamed->Output();
    // The texts, passed on a few thousand bytes at a time.
    std::array<char, 4096> texts;
    char* at = texts.data();
    for (const TOwedSwitch& owed : Owed) {
        if (texts.data() + texts.size() - at < static_cast<std::ptrdiff_t>(2 * sizeof(TTagText))) {
            output.Append({texts.data(), static_cast<std::size_t>(at - texts.data())});
            at = texts.data();
        }
        at = WriteTags(*Tags, font(owed.CloseFont), font(owed.OpenFont), at);
    }
    output.Append({texts.data(), static_cast<std::size_t>(at - texts.data())});
    Owed.clear();
}

void TParagraphDecoder::Deliver(std::string_view text, const std::vector<TChange>& changes,
                                TParagraphEvents& events) {
    std::size_t from = 0;
    for (const TChange& change : changes) {
        if (change.At > from) {
            events.Write(text.substr(from, change.At - from));
            from = change.At;
        }
        if (change.Kind == TChange::TKind::Style) {
            events.Style(change.CloseFont, change.OpenFont);
        } else {
            events.Run(change.Farsi);
        }
    }
    if (text.size() > from) {
        events.Write(text.substr(from));
    }
}

} // namespace parsetta::core
