#pragma once
// Typed reading and writing of registry values. Values are outside input
// (anyone who can write the key wrote them): each is read only up to a
// bound, and a value of another type than expected counts as missing.
#include <windows.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cvn::reg {

// Whether the key holds any value.
bool HasValues(HKEY key);

// A REG_SZ or REG_EXPAND_SZ (not expanded).
std::optional<std::wstring> ReadString(HKEY key, const wchar_t* name);
// The non-empty strings of a REG_MULTI_SZ, in order.
std::optional<std::vector<std::wstring>> ReadStrings(HKEY key, const wchar_t* name);
std::optional<DWORD> ReadDword(HKEY key, const wchar_t* name);
std::optional<std::vector<uint8_t>> ReadBinary(HKEY key, const wchar_t* name);

LONG WriteString(HKEY key, const wchar_t* name, const std::wstring& value);
LONG WriteStrings(HKEY key, const wchar_t* name, const std::vector<std::wstring>& values);
LONG WriteDword(HKEY key, const wchar_t* name, DWORD value);
// An empty value deletes it.
LONG WriteBinary(HKEY key, const wchar_t* name, const std::vector<uint8_t>& value);

}  // namespace cvn::reg
