#include "shell/util/RegistryValues.h"

#include <cstring>

namespace cvn::reg {
namespace {

// Far more than any setting of the program (a list of servers, a folder);
// a larger value is no setting anyone typed.
constexpr DWORD kMaxValueBytes = 64 * 1024;

// `alsoType`: a second type taken as the first (0: none).
std::optional<std::vector<uint8_t>> ReadRaw(HKEY key, const wchar_t* name, DWORD expectedType, DWORD alsoType = 0) {
    auto expected = [&](DWORD type) { return type == expectedType || (alsoType != 0 && type == alsoType); };
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || !expected(type) ||
        size > kMaxValueBytes) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(size);
    // The value may have changed in between: read no more than the buffer.
    if (::RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS || !expected(type) ||
        size > bytes.size()) {
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

std::wstring_view AsText(const std::vector<uint8_t>& bytes) {
    return std::wstring_view(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

LONG WriteRaw(HKEY key, const wchar_t* name, DWORD type, const void* data, size_t size) {
    return ::RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
}

}  // namespace

bool HasValues(HKEY key) {
    DWORD values = 0;
    return ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                              nullptr, nullptr) == ERROR_SUCCESS &&
           values > 0;
}

std::optional<std::wstring> ReadString(HKEY key, const wchar_t* name) {
    const auto bytes = ReadRaw(key, name, REG_SZ, REG_EXPAND_SZ);
    if (!bytes) return std::nullopt;
    std::wstring_view text = AsText(*bytes);
    // A stored string need not be terminated, and may hold its terminator.
    text = text.substr(0, text.find(L'\0'));
    return std::wstring(text);
}

std::optional<std::vector<std::wstring>> ReadStrings(HKEY key, const wchar_t* name) {
    const auto bytes = ReadRaw(key, name, REG_MULTI_SZ);
    if (!bytes) return std::nullopt;
    std::vector<std::wstring> strings;
    const std::wstring_view text = AsText(*bytes);
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find(L'\0', begin);
        if (end == std::wstring_view::npos) end = text.size();
        if (end > begin) strings.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return strings;
}

std::optional<DWORD> ReadDword(HKEY key, const wchar_t* name) {
    const auto bytes = ReadRaw(key, name, REG_DWORD);
    if (!bytes || bytes->size() != sizeof(DWORD)) return std::nullopt;
    DWORD value = 0;
    memcpy(&value, bytes->data(), sizeof value);
    return value;
}

std::optional<std::vector<uint8_t>> ReadBinary(HKEY key, const wchar_t* name) {
    return ReadRaw(key, name, REG_BINARY);
}

LONG WriteString(HKEY key, const wchar_t* name, const std::wstring& value) {
    return WriteRaw(key, name, REG_SZ, value.c_str(), (value.size() + 1) * sizeof(wchar_t));
}

LONG WriteStrings(HKEY key, const wchar_t* name, const std::vector<std::wstring>& values) {
    std::wstring joined;
    for (const std::wstring& value : values) {
        // An empty string would end the list early.
        if (value.empty()) continue;
        joined += value;
        joined.push_back(L'\0');
    }
    joined.push_back(L'\0');
    if (joined.size() == 1) joined.push_back(L'\0');  // an empty list is two terminators
    return WriteRaw(key, name, REG_MULTI_SZ, joined.data(), joined.size() * sizeof(wchar_t));
}

LONG WriteDword(HKEY key, const wchar_t* name, DWORD value) {
    return WriteRaw(key, name, REG_DWORD, &value, sizeof value);
}

LONG WriteBinary(HKEY key, const wchar_t* name, const std::vector<uint8_t>& value) {
    if (value.empty()) {
        const LONG rc = ::RegDeleteValueW(key, name);
        return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
    }
    return WriteRaw(key, name, REG_BINARY, value.data(), value.size());
}

}  // namespace cvn::reg
