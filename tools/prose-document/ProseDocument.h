// Large TRD documents for measuring speed: Persian prose as a real archive holds it, written
// deterministically so that every run and every machine measures the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A document of about `size` bytes (a little more, at most one paragraph): a header with six
// font definitions, then paragraphs of 150 to 600 bytes of Farsi words with numbers, a font
// code every few words, now and then a plain run, and the end byte. The same `seed` always
// gives the same bytes.
std::string MakeProseDocument(std::size_t size, std::uint64_t seed);
