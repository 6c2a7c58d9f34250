#include "exchange/SpreadsheetText.h"

bool StartsLikeFormula(std::wstring_view value) {
    if (value.empty()) return false;
    switch (value.front()) {
        case L'=': case L'+': case L'-': case L'@': case L'\t': case L'\r': return true;
        default: return false;
    }
}

std::wstring GuardedFromFormula(std::wstring_view value) {
    if (!StartsLikeFormula(value)) return std::wstring(value);
    std::wstring guarded = L"'";
    guarded += value;
    return guarded;
}

std::wstring UnguardedFromFormula(std::wstring_view value) {
    if (value.size() >= 2 && value.front() == L'\'' && StartsLikeFormula(value.substr(1))) {
        return std::wstring(value.substr(1));
    }
    return std::wstring(value);
}
