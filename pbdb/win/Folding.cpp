#include "pbdb/win/Folding.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace pbdb {
namespace {

constexpr uint32_t kKnown = 1u << 17;
constexpr uint32_t kWordChar = 1u << 16;

// Letters that carry their mark in the letter itself, so no decomposition
// takes it off.
wchar_t BaseOfUndecomposable(wchar_t c) {
    switch (c) {
    case L'\u00F8': return L'o';  // ø
    case L'\u0142': return L'l';  // ł
    case L'\u0111': return L'd';  // đ
    case L'\u0127': return L'h';  // ħ
    case L'\u0131': return L'i';  // dotless i
    case L'\u0167': return L't';  // ŧ
    case L'\u00F0': return L'd';  // ð
    default: return c;
    }
}

uint32_t Compute(wchar_t c) {
    wchar_t lower = c;
    ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, &c, 1, &lower, 1, nullptr, nullptr, 0);
    wchar_t parts[8] = {};
    int n = ::FoldStringW(MAP_COMPOSITE, &lower, 1, parts, 8);
    wchar_t base = n >= 1 ? parts[0] : lower;
    // A decomposition that starts with a mark is no base letter.
    WORD type = 0;
    if (::GetStringTypeW(CT_CTYPE3, &base, 1, &type) && (type & C3_NONSPACING)) base = lower;
    base = BaseOfUndecomposable(base);
    WORD ctype = 0;
    ::GetStringTypeW(CT_CTYPE1, &c, 1, &ctype);
    const bool word = (ctype & (C1_ALPHA | C1_DIGIT)) != 0;
    return kKnown | (word ? kWordChar : 0) | base;
}

// Computed on first sight of each character; searches meet few of them.
uint32_t Lookup(wchar_t c) {
    static std::vector<uint32_t> table(65536, 0);
    uint32_t& slot = table[static_cast<uint16_t>(c)];
    if (!(slot & kKnown)) slot = Compute(c);
    return slot;
}

}  // namespace

wchar_t FoldChar(wchar_t c) { return static_cast<wchar_t>(Lookup(c) & 0xFFFF); }

std::wstring FoldText(const std::wstring& text) {
    std::wstring out(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i) out[i] = FoldChar(text[i]);
    return out;
}

Folded FoldWords(const std::wstring& text) {
    Folded out{FoldText(text), std::wstring(text.size(), L'\0')};
    bool previousWord = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool word = (Lookup(text[i]) & kWordChar) != 0;
        out.wordStart[i] = word && !previousWord;
        previousWord = word;
    }
    return out;
}

}  // namespace pbdb
