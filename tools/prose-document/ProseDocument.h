// Large TRD documents for measuring speed: Persian prose as a real archive holds it, written
// deterministically so that every run and every machine measures the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// How often the codes that end a stretch of characters come.
struct TProseShape {
    // A font code every `FontEvery` to `FontEvery` + 5 words.
    std::size_t FontEvery = 3;
    // A number in one word of `NumberOneIn`.
    std::size_t NumberOneIn = 10;
};
// Font codes about every 200 bytes and numbers in one word of 40: long stretches of letters.
constexpr TProseShape SparseCodes{30, 40};

// A document of about `size` bytes (a little more, at most one paragraph): a header with six
// font definitions, then paragraphs of 150 to 600 bytes of Farsi words with numbers, font
// codes as `shape` says, now and then a plain run, and the end byte. The same `seed` always
// gives the same bytes.
std::string MakeProseDocument(std::size_t size, std::uint64_t seed, TProseShape shape = {});
