#pragma once
// Character lists name sets of characters, as the input filters use them:
// - a character stands for itself;
// - "\" takes the next character literally (also "-" or "\"); a "\" at the
//   very end names nothing;
// - "-" between two characters names every code after the one before it up
//   to the one after it; when the one after is not greater, only that one;
// - a "-" at the start or the end stands for itself.
// Codes above 255 name nothing.
#include <bitset>
#include <string_view>

namespace cvn {

using CharacterSet = std::bitset<256>;

// Calls `visit(code)` for every code the list names, in list order.
template <typename Visit>
void ForEachListedCharacter(std::wstring_view list, Visit visit) {
    auto emit = [&](unsigned code) {
        if (code <= 255) visit(static_cast<unsigned char>(code));
    };
    size_t i = 0;
    bool havePrevious = false;
    unsigned previous = 0;
    while (i < list.size()) {
        wchar_t c = list[i];
        if (c == L'\\') {
            if (i + 1 >= list.size()) break;
            previous = list[i + 1];
            havePrevious = true;
            emit(previous);
            i += 2;
            continue;
        }
        if (c == L'-' && havePrevious && i + 1 < list.size()) {
            size_t next = i + 1;
            unsigned to = list[next];
            if (to == L'\\') {
                if (next + 1 >= list.size()) break;
                to = list[next + 1];
                ++next;
            }
            if (to > previous) {
                for (unsigned code = previous + 1; code <= to; ++code) emit(code);
            } else {
                emit(to);
            }
            previous = to;
            i = next + 1;
            continue;
        }
        previous = c;
        havePrevious = true;
        emit(previous);
        ++i;
    }
}

inline CharacterSet ListedCharacters(std::wstring_view list) {
    CharacterSet set;
    ForEachListedCharacter(list, [&](unsigned char code) { set.set(code); });
    return set;
}

}  // namespace cvn
