#pragma once
// Conversions between the tool's wide texts, UTF-8 (files and output) and
// the ANSI code page (8-bit phonebooks).
#include <string>

namespace pbtool {

std::wstring FromUtf8(const std::string& text);
std::string ToUtf8(const std::wstring& text);
std::string ToAnsi(const std::wstring& text);
std::wstring FromAnsi(const std::string& text);
bool ReadWholeFile(const std::wstring& path, std::string* out);
// Writes UTF-8 to standard output.
void Print(const std::wstring& text);

}  // namespace pbtool
