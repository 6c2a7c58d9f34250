#pragma once
// Values a spreadsheet would run as a formula when it opens an exported file:
// those that begin with = + - @, a tab or a carriage return. The export
// writes them behind an apostrophe, which makes a spreadsheet show the value
// as text, and the import takes that apostrophe off again. A value that has
// apostrophes before such a start gets one more, so that every value reads
// back as it was.
#include <string>
#include <string_view>

bool StartsLikeFormula(std::wstring_view value);
// The value as written: behind an apostrophe when it starts like a formula
// (behind apostrophes or not).
std::wstring GuardedFromFormula(std::wstring_view value);
// The value as read back: without the apostrophe the export put before it.
std::wstring UnguardedFromFormula(std::wstring_view value);
