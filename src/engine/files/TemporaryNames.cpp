// The name form of temporary pages, the same on every system.
#include "TemporaryNames.h"

#include <random>

namespace parsetta::files {
namespace {

constexpr std::string_view Prefix = ".parsetta-";
constexpr std::string_view Letters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Long enough that no person types such a name, nor picks it for a file of their own.
constexpr std::size_t RandomLetters = 16;
constexpr std::string_view Suffix = ".tmp";

} // namespace

std::string NewTemporaryPath(const std::string& folder) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::string path = folder;
    path += Prefix;
    for (std::size_t i = 0; i < RandomLetters; ++i) {
        path += Letters[generator() % Letters.size()];
    }
    path += Suffix;
    return path;
}

std::string InOtherCase(const std::string& folder, const std::string& path) {
    std::string other = path;
    for (std::size_t i = folder.size(); i < other.size(); ++i) {
        char& c = other[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return other;
}

bool IsTemporaryName(std::string_view name) {
    if (name.size() != Prefix.size() + RandomLetters + Suffix.size() || !name.starts_with(Prefix) ||
        !name.ends_with(Suffix)) {
        return false;
    }
    const std::string_view token = name.substr(Prefix.size(), RandomLetters);
    return token.find_first_not_of(Letters) == std::string_view::npos;
}

} // namespace parsetta::files
