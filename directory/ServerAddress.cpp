#include "directory/ServerAddress.h"

namespace {

bool ParsePort(std::wstring_view text, unsigned short& port) {
    if (text.empty() || text.size() > 5) return false;
    unsigned value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + (c - L'0');
    }
    if (value == 0 || value > 65535) return false;
    port = static_cast<unsigned short>(value);
    return true;
}

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

bool ParseServerAddress(std::wstring_view text, unsigned short defaultPort, ServerAddress& address) {
    text = Trimmed(text);
    address.port = defaultPort;
    if (!text.empty() && text.front() == L'[') {
        const size_t close = text.find(L']');
        if (close == std::wstring_view::npos) return false;
        address.host = std::wstring(text.substr(1, close - 1));
        const std::wstring_view rest = text.substr(close + 1);
        if (!rest.empty() && (rest.front() != L':' || !ParsePort(rest.substr(1), address.port))) return false;
        return !address.host.empty();
    }
    const size_t colon = text.find(L':');
    if (colon != std::wstring_view::npos && text.find(L':', colon + 1) == std::wstring_view::npos) {
        if (!ParsePort(text.substr(colon + 1), address.port)) return false;
        text = text.substr(0, colon);
    }
    address.host = std::wstring(text);
    return !address.host.empty() && address.host.find_first_of(L" \t/") == std::wstring::npos;
}
