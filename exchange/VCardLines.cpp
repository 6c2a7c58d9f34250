#include "exchange/VCardLines.h"

#include <algorithm>

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text, std::string_view also = {}) {
    auto cut = [&](char c) { return Blank(c) || also.find(c) != std::string_view::npos; };
    while (!text.empty() && cut(text.front())) text.remove_prefix(1);
    while (!text.empty() && cut(text.back())) text.remove_suffix(1);
    return text;
}

bool Is(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i]) return false;
    }
    return true;
}

// PREF=n: 1 to 100, 1 the most preferred; a value that is no such number
// still prefers the property to one without PREF.
unsigned Rank(std::string_view value) {
    unsigned n = 0;
    size_t digits = 0;
    for (char c : value) {
        if (c < '0' || c > '9' || ++digits > 3) return kNoPreference - 1;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return digits > 0 && n >= 1 && n < kNoPreference ? n : kNoPreference - 1;
}

// One of a TYPE list, or a bare parameter (2.1).
void Type(VCardProperty& property, std::string_view type, bool bare) {
    if (Is(type, "WORK")) property.work = true;
    else if (Is(type, "FAX")) property.fax = true;
    else if (Is(type, "PREF")) property.preference = 1;
    else if (Is(type, "QUOTED-PRINTABLE")) property.encoding = ValueEncoding::kQuotedPrintable;
    else if (bare && Is(type, "BASE64")) property.encoding = ValueEncoding::kBase64;
}

void Parameter(VCardProperty& property, std::string_view parameter) {
    const size_t equals = parameter.find('=');
    const bool bare = equals == std::string_view::npos;
    const std::string_view key = bare ? std::string_view() : Trimmed(parameter.substr(0, equals));
    const std::string_view value = Trimmed(bare ? parameter : parameter.substr(equals + 1), "\"");
    if (key.empty() || Is(key, "TYPE")) {
        // TYPE=work,fax and TYPE="work,fax" alike.
        size_t start = 0;
        for (size_t i = 0; i <= value.size(); ++i) {
            if (i < value.size() && value[i] != ',') continue;
            Type(property, Trimmed(value.substr(start, i - start), "\""), key.empty());
            start = i + 1;
        }
    } else if (Is(key, "ENCODING")) {
        if (Is(value, "QUOTED-PRINTABLE")) property.encoding = ValueEncoding::kQuotedPrintable;
        else if (Is(value, "B") || Is(value, "BASE64")) property.encoding = ValueEncoding::kBase64;
    } else if (Is(key, "CHARSET")) {
        property.charset.assign(value);
    } else if (Is(key, "VALUE")) {
        property.uri = Is(value, "URI");
    } else if (Is(key, "PREF")) {
        property.preference = std::min(property.preference, Rank(value));
    }
}

void Reset(VCardProperty& property) {
    property.name.clear();
    property.work = property.fax = property.uri = false;
    property.preference = kNoPreference;
    property.encoding = ValueEncoding::kNone;
    property.charset.clear();
    property.value.clear();
    property.valueBytes = 0;
}

}  // namespace

VCardLines::VCardLines(std::string_view bytes, bool (*wanted)(std::string_view name))
    : bytes_(bytes), wanted_(wanted) {}

void VCardLines::ReadHead(VCardProperty& property) {
    // Parameters end at semicolons outside quotes (a 4.0 value in quotes
    // may hold one).
    const std::string_view head = head_;
    bool inQuotes = false, first = true;
    size_t start = 0;
    for (size_t i = 0; i <= head.size(); ++i) {
        if (i < head.size()) {
            if (head[i] == '"') inQuotes = !inQuotes;
            if (head[i] != ';' || inQuotes) continue;
        }
        const std::string_view part = Trimmed(head.substr(start, i - start));
        start = i + 1;
        if (first) {
            first = false;
            const std::string_view name = part.substr(std::min(part.size(), part.rfind('.') + 1));
            property.name.assign(name);
            for (char& c : property.name) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            }
        } else {
            Parameter(property, part);
        }
    }
}

bool VCardLines::Next(VCardProperty& property) {
    const size_t size = bytes_.size();
    while (at_ < size) {
        Reset(property);
        head_.clear();
        bool headRead = false, inQuotes = false, wanted = false;
        char last = 0;  // the value's last byte so far
        for (;;) {
            // One line of the file, up to its line break (CR LF, LF or CR).
            const size_t end = std::min(size, bytes_.find_first_of("\r\n", at_));
            std::string_view piece = bytes_.substr(at_, end - at_);
            if (!headRead) {
                // The name and parameters end at the first colon outside quotes.
                size_t colon = std::string_view::npos;
                for (size_t i = 0; i < piece.size() && colon == std::string_view::npos; ++i) {
                    if (piece[i] == '"') inQuotes = !inQuotes;
                    else if (piece[i] == ':' && !inQuotes) colon = i;
                }
                head_.append(piece.substr(0, colon));
                piece.remove_prefix(colon == std::string_view::npos ? piece.size() : colon + 1);
                if (colon != std::string_view::npos) {
                    headRead = true;
                    ReadHead(property);
                    wanted = wanted_(property.name);
                }
            }
            if (!piece.empty()) {
                if (wanted) property.value.append(piece);
                property.valueBytes += piece.size();
                last = piece.back();
            }
            at_ = end;
            if (at_ == size) break;
            const size_t next = at_ + (bytes_[at_] == '\r' && at_ + 1 < size && bytes_[at_ + 1] == '\n' ? 2 : 1);
            // A soft line break: the next line goes on with the value as it
            // stands, white space and all. Only once: an empty line after it
            // ends the value.
            if (property.encoding == ValueEncoding::kQuotedPrintable && last == '=') {
                if (wanted) property.value.pop_back();
                --property.valueBytes;
                last = 0;
                at_ = next;
                continue;
            }
            if (next < size && Blank(bytes_[next])) {
                at_ = next + 1;  // a fold: the line break and one blank go
                continue;
            }
            at_ = next;
            break;
        }
        if (headRead) return true;
    }
    return false;
}
