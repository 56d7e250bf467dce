#include "OfficeLook.h"

#include <algorithm>

namespace parsetta::core {
namespace {
// The legacy size of `<font size=+N>`: the medium size 3 plus N, at most 7.
std::uint8_t LegacySize(int step) {
    return static_cast<std::uint8_t>(std::min(3 + step, 7));
}
} // namespace

int LookNumber(TLook look) {
    return (look.Bold ? 1 : 0) | (look.Italic ? 2 : 0) | (look.Underline ? 4 : 0) |
           (look.Strike ? 8 : 0) | (look.Size << 4);
}

TLook LookOfNumber(int number) {
    return {(number & 1) != 0, (number & 2) != 0, (number & 4) != 0, (number & 8) != 0,
            static_cast<std::uint8_t>(number >> 4)};
}

std::string LookStyleName(int number) {
    // Appended, not "L" + ...: GCC 12 takes that insert for an overlapping copy at -O3.
    std::string name(1, 'L');
    name += std::to_string(number);
    return name;
}

int SizeInTenthPoints(int size) {
    static constexpr int tenths[] = {120, 75, 100, 120, 135, 180, 240, 360};
    return tenths[size >= 0 && size <= 7 ? size : 0];
}

bool TTagLooks::TagOf(TStyleKind kind, TTag& tag) {
    switch (kind) {
    case TStyleKind::Bold:
        tag = TTag::B;
        return true;
    case TStyleKind::Italic:
        tag = TTag::I;
        return true;
    case TStyleKind::Underline:
        tag = TTag::U;
        return true;
    case TStyleKind::Strike:
        tag = TTag::S;
        return true;
    default:
        return false;
    }
}

void TTagLooks::Open(TStyle style) {
    if (style.Kind == TStyleKind::None) {
        return;
    }
    if (style.SizeStep != 0) {
        OpenTag(TTag::Font, LegacySize(style.SizeStep));
    }
    if (TTag tag{}; TagOf(style.Kind, tag)) {
        OpenTag(tag);
    }
}

void TTagLooks::Close(TStyle style) {
    if (TTag tag{}; TagOf(style.Kind, tag)) {
        CloseTag(tag);
    }
    if (style.Kind != TStyleKind::None && style.SizeStep != 0) {
        CloseTag(TTag::Font);
    }
}

TLook TTagLooks::Look() {
    Reconstruct();
    TLook look;
    for (const TElement& element : Stack) {
        switch (element.Tag) {
        case TTag::Font:
            look.Size = element.Size;
            break; // the innermost size wins
        case TTag::B:
            look.Bold = true;
            break;
        case TTag::I:
            look.Italic = true;
            break;
        case TTag::U:
            look.Underline = true;
            break;
        case TTag::S:
            look.Strike = true;
            break;
        }
    }
    return look;
}

void TTagLooks::OpenTag(TTag tag, std::uint8_t size) {
    Reconstruct();
    const TElement element{tag, size, NextId++};
    Stack.push_back(element);
    // A fourth equal element pushes the earliest of the three out of the list (it stays open).
    const auto equal = [&element](const TElement& e) {
        return e.Tag == element.Tag && e.Size == element.Size;
    };
    if (std::count_if(Active.begin(), Active.end(), equal) >= 3) {
        Active.erase(std::find_if(Active.begin(), Active.end(), equal));
    }
    Active.push_back(element);
}

void TTagLooks::CloseTag(TTag tag) {
    const auto sameTag = [tag](const TElement& e) { return e.Tag == tag; };
    const auto listed = std::find_if(Active.rbegin(), Active.rend(), sameTag);
    if (listed != Active.rend()) {
        // The adoption agency: the element and everything opened inside it are closed; those
        // still listed are opened again at the next text.
        const unsigned id = listed->Id;
        Active.erase(std::next(listed).base());
        const auto open = std::find_if(Stack.begin(), Stack.end(),
                                       [id](const TElement& e) { return e.Id == id; });
        Stack.erase(open, Stack.end());
        return;
    }
    // Not listed: the innermost open element of that name is closed, if any.
    const auto open = std::find_if(Stack.rbegin(), Stack.rend(), sameTag);
    if (open != Stack.rend()) {
        Stack.erase(std::prev(open.base()), Stack.end());
    }
}

void TTagLooks::Reconstruct() {
    for (TElement& element : Active) {
        const bool open = std::any_of(Stack.begin(), Stack.end(),
                                      [&element](const TElement& e) { return e.Id == element.Id; });
        if (!open) {
            element.Id = NextId++;
            Stack.push_back(element);
        }
    }
}

} // namespace parsetta::core
