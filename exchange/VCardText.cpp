#include "exchange/VCardText.h"

#include <algorithm>
#include <climits>

#include "exchange/Charsets.h"

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "=C3=BC" to its bytes; anything else, 8-bit bytes too, as it stands.
std::string QuotedPrintable(std::string_view value) {
    std::string bytes;
    bytes.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size() && Hex(value[i + 1]) >= 0 && Hex(value[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(Hex(value[i + 1]) * 16 + Hex(value[i + 2])));
            i += 2;
        } else {
            bytes.push_back(value[i]);
        }
    }
    return bytes;
}

int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Base64 to its bytes, up to the first "="; white space and other
// characters between the digits are passed over.
std::string Base64(std::string_view value) {
    std::string bytes;
    bytes.reserve(value.size() / 4 * 3 + 3);
    unsigned bits = 0;
    int count = 0;
    for (char c : value) {
        if (c == '=') break;
        const int digit = Base64Digit(c);
        if (digit < 0) continue;
        bits = (bits << 6) | static_cast<unsigned>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return bytes;
}

bool HasEightBitByte(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

// The bytes read in the code page; false when the system cannot (a page it
// does not have, or bytes the flags refuse).
bool Converted(std::string_view bytes, UINT codePage, DWORD flags, std::wstring& text) {
    if (bytes.size() > INT_MAX) return false;
    const int size = static_cast<int>(bytes.size());
    const int units = ::MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    if (units <= 0) return false;
    text.resize(static_cast<size_t>(units));
    return ::MultiByteToWideChar(codePage, flags, bytes.data(), size, text.data(), units) == units;
}

// UTF-8 only where every byte is: a label or a code page says otherwise.
bool StrictUtf8(std::string_view bytes, std::wstring& text) {
    return Converted(bytes, CP_UTF8, MB_ERR_INVALID_CHARS, text);
}

}  // namespace

std::wstring ValueText(const VCardProperty& property, UINT codePage, bool utf8Card) {
    std::string decoded;
    std::string_view bytes = property.value;
    if (property.encoding == ValueEncoding::kQuotedPrintable) bytes = decoded = QuotedPrintable(bytes);
    else if (property.encoding == ValueEncoding::kBase64) bytes = decoded = Base64(bytes);
    std::wstring text;
    if (bytes.empty()) return text;
    const bool eightBit = HasEightBitByte(bytes);
    const bool encoded = property.encoding != ValueEncoding::kNone;
    UINT labelled = property.charset.empty() ? 0 : CodePageOfCharset(property.charset);
    // Said to be ASCII and not: the label is wrong, not the bytes.
    if (labelled == 20127 && eightBit) labelled = 0;
    if (labelled != 0 && !encoded && eightBit && (codePage == CP_UTF8 || utf8Card) && StrictUtf8(bytes, text)) {
        return text;
    }
    if (labelled == CP_UTF8 ? StrictUtf8(bytes, text) : labelled != 0 && Converted(bytes, labelled, 0, text)) {
        return text;
    }
    if ((encoded || utf8Card) && eightBit && StrictUtf8(bytes, text)) return text;
    if (!Converted(bytes, codePage, 0, text)) text.clear();
    return text;
}

void Unescape(std::wstring& text) {
    // In place: what is written never overtakes what is read.
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const wchar_t next = i + 1 < text.size() ? text[i + 1] : L'\0';
        if (c == L'\\' && (next == L'\\' || next == L',' || next == L';' || next == L':')) {
            text[kept++] = next;
            ++i;
        } else if (c == L'\\' && (next == L'n' || next == L'N')) {
            text[kept++] = L' ';
            ++i;
        } else if (c == L'\r' || c == L'\n') {
            text[kept++] = L' ';
            if (c == L'\r' && next == L'\n') ++i;
        } else {
            text[kept++] = c;
        }
    }
    text.resize(kept);
}

std::wstring Escaped(std::wstring_view text) {
    std::wstring escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\\' || c == L',' || c == L';') {
            escaped.push_back(L'\\');
            escaped.push_back(c);
        } else if (c == L'\r' || c == L'\n') {
            escaped += L"\\n";
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else {
            escaped.push_back(c);
        }
    }
    return escaped;
}

bool ValueParts::Next(std::wstring_view& part) {
    if (done_) return false;
    size_t i = at_;
    while (i < text_.size() && text_[i] != separator_) i += text_[i] == L'\\' ? 2 : 1;
    i = std::min(i, text_.size());
    part = text_.substr(at_, i - at_);
    done_ = i == text_.size();
    at_ = i + 1;
    return true;
}
