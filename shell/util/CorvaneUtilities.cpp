#include "shell/util/CorvaneUtilities.h"

#include <string_view>
#include <vector>

namespace CorvaneUtilities {

namespace {

bool IsAsciiAlnum(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

bool LocalPartValid(std::wstring_view local) {
    if (local.empty() || local.size() > 64) return false;
    if (local.front() == L'.' || local.back() == L'.') return false;
    const std::wstring_view specials = L"!#$%&'*+/=?^_`{|}~.-";
    wchar_t previous = 0;
    for (wchar_t c : local) {
        bool ok = IsAsciiAlnum(c) || c > 0x7F || specials.find(c) != std::wstring_view::npos;
        if (!ok) return false;
        if (c == L'.' && previous == L'.') return false;
        previous = c;
    }
    return true;
}

bool AddressLiteralValid(std::wstring_view domain) {
    // [a.b.c.d] with each part 0..255
    std::wstring_view inner = domain.substr(1, domain.size() - 2);
    int parts = 0;
    size_t start = 0;
    while (start <= inner.size()) {
        size_t dot = inner.find(L'.', start);
        std::wstring_view part = inner.substr(start, dot == std::wstring_view::npos ? std::wstring_view::npos : dot - start);
        if (part.empty() || part.size() > 3) return false;
        int value = 0;
        for (wchar_t c : part) {
            if (c < L'0' || c > L'9') return false;
            value = value * 10 + (c - L'0');
        }
        if (value > 255) return false;
        ++parts;
        if (dot == std::wstring_view::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

bool DomainValid(std::wstring_view domain) {
    if (domain.empty() || domain.size() > 253) return false;
    if (domain.front() == L'[') return domain.back() == L']' && AddressLiteralValid(domain);
    std::vector<std::wstring_view> labels;
    size_t start = 0;
    for (;;) {
        size_t dot = domain.find(L'.', start);
        labels.push_back(domain.substr(start, dot == std::wstring_view::npos ? std::wstring_view::npos : dot - start));
        if (dot == std::wstring_view::npos) break;
        start = dot + 1;
    }
    if (labels.size() < 2) return false;
    for (std::wstring_view label : labels) {
        if (label.empty() || label.size() > 63) return false;
        if (label.front() == L'-' || label.back() == L'-') return false;
        for (wchar_t c : label) {
            if (!(IsAsciiAlnum(c) || c == L'-' || c > 0x7F)) return false;
        }
    }
    bool allDigits = true;
    for (wchar_t c : labels.back()) allDigits = allDigits && c >= L'0' && c <= L'9';
    return !allDigits;
}

}  // namespace

bool IsEmailAddressValid(const std::wstring& address) {
    if (address.empty() || address.size() > 254) return false;
    for (wchar_t c : address) {
        if (c <= 0x20 || c == 0x7F || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x3000) return false;
    }
    size_t at = address.rfind(L'@');
    if (at == std::wstring::npos || address.find(L'@') != at) return false;
    std::wstring_view view(address);
    return LocalPartValid(view.substr(0, at)) && DomainValid(view.substr(at + 1));
}

}  // namespace CorvaneUtilities
