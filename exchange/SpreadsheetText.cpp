#include "exchange/SpreadsheetText.h"

namespace {

// How many apostrophes stand before what a spreadsheet would take for a
// formula, or -1 when the value does not start like one behind them.
int ApostrophesBeforeFormula(std::wstring_view value) {
    size_t at = 0;
    while (at < value.size() && value[at] == L'\'') ++at;
    return StartsLikeFormula(value.substr(at)) ? static_cast<int>(at) : -1;
}

}  // namespace

bool StartsLikeFormula(std::wstring_view value) {
    if (value.empty()) return false;
    switch (value.front()) {
        case L'=': case L'+': case L'-': case L'@': case L'\t': case L'\r': return true;
        default: return false;
    }
}

// One more apostrophe, also before a value that has some already: what is
// read back is then always what was written.
std::wstring GuardedFromFormula(std::wstring_view value) {
    if (ApostrophesBeforeFormula(value) < 0) return std::wstring(value);
    std::wstring guarded = L"'";
    guarded += value;
    return guarded;
}

std::wstring UnguardedFromFormula(std::wstring_view value) {
    if (ApostrophesBeforeFormula(value) > 0) return std::wstring(value.substr(1));
    return std::wstring(value);
}
