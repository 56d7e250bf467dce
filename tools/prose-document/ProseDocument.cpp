/*
 * Makes an artificial Persian document of at least a given size for a given seed.
 * `MakeProseDocument` writes a header with six fonts, adds paragraphs until the size is reached
 * and then ends the document. Each paragraph mixes words, numbers, Latin runs and font changes,
 * all drawn from one random generator. Every draw moves that generator on, so adding, removing or
 * reordering a draw changes the rest of the document for the same seed.
 */
#include "ProseDocument.h"

#include <string_view>

#include "TrdBuilder.h"

namespace {

// Common words of Persian prose, with the hamza forms, the ZWNJ and an Arabic word or two, so
// that most of the character map is in use.
constexpr std::string_view Words[] = {
    "و",       "در",      "به",     "از",      "که",
    "این",     "را",      "با",     "است",     "برای",
    "آن",      "یک",      "خود",    "تا",      "کرد",
    "بر",      "هم",      "نیز",    "شده",     "می‌شود",
    "کتاب",    "نامه",    "زبان",   "فارسی",   "ایران",
    "تهران",   "شیراز",   "اصفهان", "تبریز",   "مشهد",
    "دانشگاه", "دانشجو",  "استاد",  "شاعر",    "حافظ",
    "سعدی",    "فردوسی",  "مولوی",  "خیام",    "نظامی",
    "شاهنامه", "گلستان",  "بوستان", "دیوان",   "غزل",
    "قصیده",   "رباعی",   "مثنوی",  "تاریخ",   "فرهنگ",
    "ادبیات",  "پژوهش",   "گزارش",  "روزنامه", "مجله",
    "چاپ",     "نخستین",  "سال",    "ماه",     "روز",
    "هجری",    "خورشیدی", "قمری",   "مردم",    "شهر",
    "کشور",    "جهان",    "دوست",   "خانه",    "مدرسه",
    "آموزش",   "نوشتن",   "خواندن", "گفتار",   "ژرف",
    "پاییز",   "زمستان",  "بهار",   "تابستان", "آب",
    "باران",   "درخت",    "کوه",    "دریا",    "ستاره",
    "مؤلف",    "رئیس",    "مسئله",  "جزء",     "إسلام",
    "أدب",     "مدرسة",   "ضمیمه",  "ظهر",     "طبیعت",
    "صفحه",    "ذهن",     "ثبت",    "غلط",     "قلم",
    "چشم",     "گُل",      "مُحَمَّد",   "فی",
};

// Plain runs: what a Persian text quotes in Latin letters.
constexpr std::string_view PlainRuns[] = {
    "ISBN 964-5550-12-3", "Tehran", "(see p. 12)", "UNESCO",    "www.example.org",
    "Vol. 3, No. 2",      "Ibid.",  "A.D. 1921",   "pp. 45-67",
};

// Font numbers of the six definitions the header writes.
constexpr int FontCount = 6;

// SplitMix64: small, fast and the same everywhere, unlike the standard distributions.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : State(seed) {}

    std::uint64_t Next() {
        // The arithmetic relies on unsigned 64-bit values wrapping round, which is defined and
        // gives the same numbers on every platform.
        std::uint64_t z = (State += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // A number from 0 to `count` - 1.
    std::size_t Below(std::size_t count) { return static_cast<std::size_t>(Next() % count); }
    // True once in `n` times on average.
    bool OneIn(std::size_t n) { return Below(n) == 0; }

private:
    std::uint64_t State;
};

void WriteHeader(TrdBuilder& doc) {
    // The number of `Font` calls must match `FontCount`, or `AnyFont` would name fonts that are
    // not defined or leave some unused.
    doc.Markers()
        .Font(400, TrdStyle::Plain)
        .Font(400, TrdStyle::Bold)
        .Font(400, TrdStyle::Italic)
        .Font(700, TrdStyle::Underline)
        .Font(1200, TrdStyle::Plain)
        .Font(400, TrdStyle::StrikeThrough)
        .HeaderEnd();
}

std::uint8_t AnyFont(TRandom& random) {
    return static_cast<std::uint8_t>(TrdBuilder::FirstFontNumber + random.Below(FontCount));
}

void WriteNumber(TrdBuilder& doc, TRandom& random) {
    char digits[4];
    // Gives 1 to 4 digits; a number may start with zeros.
    const std::size_t length = 1 + random.Below(sizeof digits);
    for (std::size_t i = 0; i < length; ++i) {
        digits[i] = static_cast<char>('0' + random.Below(10));
    }
    // The array has no final zero, so the length must be passed along.
    doc.Digits(std::string_view(digits, length));
}

void WriteParagraph(TrdBuilder& doc, TRandom& random, TProseShape shape) {
    // Aims at 150 to 600 bytes. The size is tested only between items, so the last word and its
    // separator may go past it.
    const std::size_t end = doc.Size() + 150 + random.Below(451);
    if (random.OneIn(4)) {
        doc.FontCode(AnyFont(random)); // closes the previous paragraph's style
    }
    // The count is lowered before it is tested, so it must start at 1 or more: from 0 the unsigned
    // value would wrap round and practically no font change would follow. A `FontEvery` of 10
    // gives a change every 10 to 15 items.
    std::size_t wordsUntilFont = shape.FontEvery + random.Below(6);
    while (doc.Size() < end) {
        if (--wordsUntilFont == 0) {
            doc.FontCode(AnyFont(random));
            wordsUntilFont = shape.FontEvery + random.Below(6);
        }
        // `NumberOneIn` must not be 0, because `Below` divides by it; 1 would make every item a
        // number.
        if (random.OneIn(shape.NumberOneIn)) {
            WriteNumber(doc, random);
        } else if (random.OneIn(40)) {
            // Farsi is switched on again straight after the run, because the separator below and
            // the words that follow are written as Farsi codes.
            doc.FarsiOff().Plain(PlainRuns[random.Below(std::size(PlainRuns))]).FarsiOn();
        } else {
            doc.Farsi(Words[random.Below(std::size(Words))]);
        }
        // About one item in 12 is followed by a comma and one in 16 by a full stop, since the
        // second draw is made only when the first fails.
        doc.Farsi(random.OneIn(12) ? "، " : random.OneIn(15) ? ". " : " ");
    }
    doc.EndParagraph();
}

} // namespace

std::string MakeProseDocument(std::size_t size, std::uint64_t seed, TProseShape shape) {
    TRandom random(seed);
    TrdBuilder doc;
    // The last paragraph starts below `size` and adds little more than 600 bytes, so the extra
    // 1024 hold it and the end byte without the buffer growing.
    doc.Reserve(size + 1024);
    WriteHeader(doc);
    while (doc.Size() < size) {
        WriteParagraph(doc, random, shape);
    }
    doc.End();
    return doc.TakeBytes();
}
