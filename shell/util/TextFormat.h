#pragma once
// printf-style formatting of the texts from the language library. The texts
// are data, not code: a directive without its argument, or one this formatter
// does not know, comes out as empty or as literal text, never as a read of
// memory that was not passed.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace cvn {

class FormatArg {
public:
    FormatArg(const std::wstring& s) : v_(std::wstring_view(s)) {}
    FormatArg(std::wstring_view s) : v_(s) {}
    FormatArg(const wchar_t* s) : v_(std::wstring_view(s ? s : L"")) {}
    FormatArg(int v) : v_(static_cast<int64_t>(v)) {}
    FormatArg(long v) : v_(static_cast<int64_t>(v)) {}
    FormatArg(long long v) : v_(static_cast<int64_t>(v)) {}
    FormatArg(unsigned v) : v_(static_cast<uint64_t>(v)) {}
    FormatArg(unsigned long v) : v_(static_cast<uint64_t>(v)) {}
    FormatArg(unsigned long long v) : v_(static_cast<uint64_t>(v)) {}

    const std::variant<std::wstring_view, int64_t, uint64_t>& value() const { return v_; }

private:
    std::variant<std::wstring_view, int64_t, uint64_t> v_;
};

// Supports %% and %[-0+ #][width][.precision][h|l|ll|I64]{s,S,c,d,i,u,x,X}.
// Arguments are used in order; a number given for %s prints as a number and
// a text given for %d prints as the text.
std::wstring FormatText(std::wstring_view format, std::initializer_list<FormatArg> args);
std::wstring FormatText(std::wstring_view format, std::span<const FormatArg> args);

}  // namespace cvn
