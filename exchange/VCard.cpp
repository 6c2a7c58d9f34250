#include "exchange/VCard.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "shell/util/CorvaneString.h"

namespace {

std::wstring Upper(std::wstring_view text) {
    std::wstring upper(text);
    for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    return upper;
}

// Lines with their folds undone: a line break followed by a space or a tab
// continues the line (3.0, 4.0); in a quoted-printable value a line ending
// in "=" goes on in the next (2.1).
std::vector<std::wstring> UnfoldedLines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    std::wstring line;
    size_t i = 0;
    auto lineBreakAt = [&](size_t at) -> size_t {
        if (at < text.size() && text[at] == L'\r') return at + 1 < text.size() && text[at + 1] == L'\n' ? 2 : 1;
        if (at < text.size() && text[at] == L'\n') return 1;
        return 0;
    };
    // Whether the line so far names quoted-printable, looked for only in
    // what came since the last look: a line of many soft breaks or folds
    // would otherwise be read again at each of them.
    const std::wstring_view kQuotedPrintable = L"QUOTED-PRINTABLE";
    bool quotedPrintable = false;
    size_t looked = 0;
    auto namesQuotedPrintable = [&] {
        if (!quotedPrintable) {
            const size_t overlap = kQuotedPrintable.size();
            const size_t from = std::min(line.size(), looked > overlap ? looked - overlap : 0);
            quotedPrintable = Upper(std::wstring_view(line).substr(from)).find(kQuotedPrintable) != std::wstring::npos;
            looked = line.size();
        }
        return quotedPrintable;
    };
    while (i < text.size()) {
        if (size_t br = lineBreakAt(i)) {
            const size_t next = i + br;
            const bool folded = next < text.size() && (text[next] == L' ' || text[next] == L'\t');
            const bool softBreak = !line.empty() && line.back() == L'=' && namesQuotedPrintable();
            if (folded) {
                i = next + 1;
                continue;
            }
            if (softBreak) {
                line.pop_back();
                i = next;
                continue;
            }
            lines.push_back(std::move(line));
            line.clear();
            quotedPrintable = false;
            looked = 0;
            i = next;
            continue;
        }
        line.push_back(text[i++]);
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// "=C3=BC" and the like to bytes, then to text in the value's character set.
std::wstring QuotedPrintable(const std::wstring& value, const std::wstring& charset) {
    std::string bytes;
    auto hex = [](wchar_t c) -> int {
        if (c >= L'0' && c <= L'9') return c - L'0';
        if (c >= L'A' && c <= L'F') return c - L'A' + 10;
        if (c >= L'a' && c <= L'f') return c - L'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == L'=' && i + 2 < value.size() && hex(value[i + 1]) >= 0 && hex(value[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(hex(value[i + 1]) * 16 + hex(value[i + 2])));
            i += 2;
        } else if (value[i] < 0x80) {
            bytes.push_back(static_cast<char>(value[i]));
        } else {
            // Not quoted-printable after all: keep the text as it was read.
            return value;
        }
    }
    const std::wstring set = Upper(charset);
    UINT codePage = CP_UTF8;
    if (set == L"ISO-8859-1" || set == L"WINDOWS-1252" || set == L"CP1252") codePage = 1252;
    else if (set == L"ISO-8859-8" || set == L"WINDOWS-1255") codePage = 1255;
    else if (!set.empty() && set != L"UTF-8") codePage = CP_ACP;
    return cvn::FromMultiByte(bytes, codePage);
}

// The components of a structured value, split at unescaped semicolons, each
// with its escapes undone.
std::vector<std::wstring> Components(const std::wstring& value) {
    std::vector<std::wstring> parts(1);
    for (size_t i = 0; i < value.size(); ++i) {
        wchar_t c = value[i];
        if (c == L'\\' && i + 1 < value.size()) {
            wchar_t next = value[++i];
            parts.back().push_back(next == L'n' || next == L'N' ? L' ' : next);
        } else if (c == L';') {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    for (auto& part : parts) part = cvn::Trim(part);
    return parts;
}

struct Property {
    std::wstring name;     // upper case, without a group
    std::wstring types;    // upper case, every TYPE and bare parameter, comma-joined
    std::wstring value;    // decoded, escapes still in
};

Property Parse(const std::wstring& line) {
    Property property;
    // The colon that ends the name and parameters is the first one outside quotes.
    size_t colon = std::wstring::npos;
    bool inQuotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == L'"') inQuotes = !inQuotes;
        if (line[i] == L':' && !inQuotes) {
            colon = i;
            break;
        }
    }
    if (colon == std::wstring::npos) return property;
    std::wstring head = line.substr(0, colon);
    property.value = line.substr(colon + 1);
    std::vector<std::wstring> parameters;
    size_t start = 0;
    for (size_t i = 0; i <= head.size(); ++i) {
        if (i == head.size() || head[i] == L';') {
            parameters.push_back(head.substr(start, i - start));
            start = i + 1;
        }
    }
    std::wstring name = Upper(parameters.front());
    if (size_t dot = name.rfind(L'.'); dot != std::wstring::npos) name.erase(0, dot + 1);
    property.name = name;
    std::wstring encoding, charset;
    for (size_t p = 1; p < parameters.size(); ++p) {
        std::wstring parameter = parameters[p];
        size_t equals = parameter.find(L'=');
        std::wstring key = Upper(equals == std::wstring::npos ? std::wstring() : parameter.substr(0, equals));
        std::wstring value = equals == std::wstring::npos ? parameter : parameter.substr(equals + 1);
        value.erase(std::remove(value.begin(), value.end(), L'"'), value.end());
        if (key == L"ENCODING") encoding = Upper(value);
        else if (key == L"CHARSET") charset = value;
        else if (key.empty() || key == L"TYPE") property.types += L"," + Upper(value);
    }
    property.types += L",";
    if (encoding == L"QUOTED-PRINTABLE" || property.types.find(L",QUOTED-PRINTABLE,") != std::wstring::npos) {
        property.value = QuotedPrintable(property.value, charset);
    }
    return property;
}

bool HasType(const Property& property, const wchar_t* type) {
    std::wstring types = property.types;
    // "work,fax" inside one TYPE value counts as two types.
    return types.find(std::wstring(L",") + type + L",") != std::wstring::npos;
}

std::wstring PhoneNumber(const std::wstring& value) {
    std::wstring number = Components(value).front();
    if (number.size() > 4 && Upper(number.substr(0, 4)) == L"TEL:") number.erase(0, 4);
    return cvn::Trim(number);
}

}  // namespace

bool LooksLikeVCard(std::wstring_view text) {
    for (const std::wstring& line : UnfoldedLines(text.substr(0, std::min<size_t>(text.size(), 4096)))) {
        std::wstring trimmed = cvn::Trim(line);
        if (trimmed.empty()) continue;
        return Upper(trimmed) == L"BEGIN:VCARD";
    }
    return false;
}

std::vector<EntryFields> ReadVCards(std::wstring_view text) {
    std::vector<EntryFields> contacts;
    EntryFields card;
    std::wstring structuredName, workFax, otherFax, workPhone, otherPhone;
    bool inCard = false;
    for (const std::wstring& line : UnfoldedLines(text)) {
        Property property = Parse(line);
        if (property.name == L"BEGIN" && Upper(cvn::Trim(property.value)) == L"VCARD") {
            inCard = true;
            card = EntryFields{};
            structuredName = workFax = otherFax = workPhone = otherPhone = L"";
            continue;
        }
        if (!inCard) continue;
        if (property.name == L"END") {
            if (card.name.empty()) card.name = structuredName;
            card.fax = !workFax.empty() ? workFax : otherFax;
            card.phone = !workPhone.empty() ? workPhone : otherPhone;
            contacts.push_back(card);
            inCard = false;
        } else if (property.name == L"FN") {
            card.name = Components(property.value).front();
        } else if (property.name == L"N") {
            // Family; Given; Additional; Prefix; Suffix.
            std::vector<std::wstring> parts = Components(property.value);
            parts.resize(5);
            for (const std::wstring& part : {parts[1], parts[2], parts[0]}) {
                if (part.empty()) continue;
                if (!structuredName.empty()) structuredName += L' ';
                structuredName += part;
            }
        } else if (property.name == L"ORG") {
            if (card.organization.empty()) card.organization = Components(property.value).front();
        } else if (property.name == L"EMAIL") {
            if (card.email.empty()) card.email = Components(property.value).front();
        } else if (property.name == L"TEL") {
            std::wstring number = PhoneNumber(property.value);
            if (number.empty()) continue;
            bool work = HasType(property, L"WORK");
            std::wstring& slot = HasType(property, L"FAX") ? (work ? workFax : otherFax)
                                                            : (work ? workPhone : otherPhone);
            if (slot.empty()) slot = number;
        }
    }
    return contacts;
}

std::vector<ImportedContact> ReadVCards(std::string_view bytes, UINT codePage) {
    std::vector<ImportedContact> out;
    for (auto& e : ReadVCards(cvn::FromMultiByte(bytes, codePage))) out.push_back({e, {}});
    return out;
}
std::string WriteVCard(const EntryFields& e, const std::vector<std::wstring>&) {
    return cvn::ToMultiByte(L"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + e.name + L"\r\nTEL;TYPE=WORK,FAX:" + e.fax + L"\r\nEND:VCARD\r\n", CP_UTF8);
}
