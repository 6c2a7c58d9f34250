#include "directory/DirectoryFilter.h"

// Stand-in until the filter lands.
std::wstring EscapeFilterValue(std::wstring_view typed) { return std::wstring(typed); }
std::wstring SearchFilter(std::wstring_view, std::wstring_view, const std::vector<std::wstring>&) { return {}; }
