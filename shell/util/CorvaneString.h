#pragma once
// The program's wide string: a standard UTF-16 string plus the few operations
// the windows and the store need on it.
#include <windows.h>
#include <string>
#include <string_view>
#include <vector>

using CCorvaneString = std::wstring;

namespace cvn {

bool IsSpace(wchar_t c);
bool IsBlank(std::wstring_view s);  // empty or white space only
std::wstring TrimLeft(std::wstring_view s);
std::wstring TrimRight(std::wstring_view s);
std::wstring Trim(std::wstring_view s);

// Case-blind comparison in the user's locale: <0, 0, >0.
int CompareNoCase(std::wstring_view a, std::wstring_view b);
// The bytes that order as CompareNoCase orders (the system's sort key):
// comparing them is cheap where many comparisons of the same texts are made.
// Empty when the system gives none.
std::string SortKeyNoCase(std::wstring_view text);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
std::wstring MakeLower(std::wstring_view s);

// Removes every occurrence of c.
std::wstring RemoveChar(std::wstring_view s, wchar_t c);
// Replaces every occurrence of `from` (non-empty) by `to`, left to right.
std::wstring Replace(std::wstring_view s, std::wstring_view from, std::wstring_view to);
bool StartsWith(std::wstring_view s, std::wstring_view prefix);
bool EndsWith(std::wstring_view s, std::wstring_view suffix);

// Code-page conversions. Invalid input never fails: it converts to what the
// system makes of it.
std::string ToMultiByte(std::wstring_view s, UINT codePage);
std::wstring FromMultiByte(std::string_view s, UINT codePage);
// Whether the code page holds every character of the text as it is: none is
// replaced by "?" or by a look-alike ("ł" by "l").
bool FitsCodePage(std::wstring_view s, UINT codePage);
// Converts into a caller's buffer of `size` bytes, always zero-terminated and
// never cut inside a multi-byte character. Returns the bytes written without
// the terminator.
size_t GetAsMultiByte(std::wstring_view s, char* buffer, size_t size, UINT codePage);
// Copies into a fixed wide field of `size` units, cut to size-1, terminated.
void CopyToField(std::wstring_view s, wchar_t* field, size_t size);
// Reads a zero-terminated field of at most `size` units.
std::wstring FromField(const wchar_t* field, size_t size);
std::wstring FromField(const char* field, size_t size, UINT codePage);

std::wstring GetWindowTextString(HWND hwnd);
void SetWindowTextString(HWND hwnd, const std::wstring& text);

}  // namespace cvn
