// Reading entries from a delimited text file, one record at a time.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ImportExportDlg.h"
#include "exchange/Utf8.h"
#include "model/Phonebook.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/TextFormat.h"
#include "shell/util/UiSeams.h"

namespace {

enum class Encoding { kAnsi, kUtf8, kUtf16Le, kUtf16Be };

// What the first bytes of the file say about its encoding, and how many of
// them are a byte-order mark. Without a mark, zero bytes where text should be
// mean UTF-16 (of mostly Latin text): the file is read as such rather than as
// garbage. Otherwise the user's choice holds.
Encoding DetectEncoding(const std::vector<char>& head, Encoding chosen, size_t* bomLength) {
    auto byte = [&](size_t i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0x100u; };
    *bomLength = 0;
    if (byte(0) == 0xFF && byte(1) == 0xFE) {
        *bomLength = 2;
        return Encoding::kUtf16Le;
    }
    if (byte(0) == 0xFE && byte(1) == 0xFF) {
        *bomLength = 2;
        return Encoding::kUtf16Be;
    }
    if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        *bomLength = 3;
        return chosen;
    }
    size_t evenZeros = 0, oddZeros = 0, pairs = head.size() / 2;
    for (size_t i = 0; i + 1 < head.size(); i += 2) {
        if (head[i] == 0) ++evenZeros;
        if (head[i + 1] == 0) ++oddZeros;
    }
    if (pairs >= 2 && oddZeros * 2 > pairs && evenZeros * 8 < pairs) return Encoding::kUtf16Le;
    if (pairs >= 2 && evenZeros * 2 > pairs && oddZeros * 8 < pairs) return Encoding::kUtf16Be;
    return chosen;
}

// Text of the code page or UTF-16 bytes (UTF-8 is read record by record).
std::wstring Decode(const char* bytes, size_t length, Encoding encoding) {
    if (encoding == Encoding::kAnsi) return cvn::FromMultiByte(std::string_view(bytes, length), CP_ACP);
    std::wstring text;
    for (size_t i = 0; i + 1 < length; i += 2) {
        unsigned a = static_cast<unsigned char>(bytes[i]);
        unsigned b = static_cast<unsigned char>(bytes[i + 1]);
        wchar_t c = static_cast<wchar_t>(encoding == Encoding::kUtf16Le ? (a | (b << 8)) : ((a << 8) | b));
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

// Bytes of `text` in the file's encoding (the code page's or UTF-16).
size_t EncodedLength(const std::wstring& text, Encoding encoding) {
    return encoding == Encoding::kAnsi ? cvn::ToMultiByte(text, CP_ACP).size() : text.size() * 2;
}

// Where the first record of `text` ends: at the record delimiter, or, when
// the two delimiters are the same, at its n-th occurrence.
template <typename Char>
size_t RecordEnd(std::basic_string_view<Char> text, std::basic_string_view<Char> recordDelimiter,
                 std::basic_string_view<Char> fieldDelimiter, int fields) {
    constexpr size_t kNone = std::basic_string_view<Char>::npos;
    if (recordDelimiter.empty()) return kNone;
    if (recordDelimiter != fieldDelimiter) return text.find(recordDelimiter);
    size_t at = kNone;
    size_t from = 0;
    for (int i = 0; i < fields; ++i) {
        at = text.find(recordDelimiter, from);
        if (at == kNone) return at;
        from = at + recordDelimiter.size();
    }
    return at;
}

// `bytes` without a last UTF-8 character that the end of the chunk cut short.
std::string_view WithoutCutCharacter(std::string_view bytes) {
    for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const unsigned char c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? bytes.substr(0, bytes.size() - back) : bytes;
    }
    return bytes;
}

// The first record of a chunk: its text, whether its bytes could be read as
// text, and the bytes it takes with its delimiter (npos: it is the last one).
struct FirstRecord {
    std::wstring text;
    bool readable = true;
    size_t bytes = std::wstring::npos;
};

// UTF-8 is cut into records as bytes and each record is decoded on its own.
// Bytes that are not UTF-8 make only their record unreadable; decoded as
// replacement characters they were stored as text, and since those take
// other byte counts than the bytes they replace, the next record was read
// from its middle.
FirstRecord FirstUtf8Record(std::string_view bytes, bool chunkIsCut, const std::wstring& recordDelimiter,
                            const std::wstring& fieldDelimiter, int fields) {
    const std::string recordEnd = cvn::ToMultiByte(recordDelimiter, CP_UTF8);
    const std::string fieldEnd = cvn::ToMultiByte(fieldDelimiter, CP_UTF8);
    FirstRecord first;
    const size_t end = RecordEnd<char>(bytes, recordEnd, fieldEnd, fields);
    std::string raw(end != std::string_view::npos ? bytes.substr(0, end)
                    : chunkIsCut                   ? WithoutCutCharacter(bytes)
                                                   : bytes);
    const cvn::ByteBuffer text = Utf8ToWide(raw.c_str());
    first.readable = !text.empty();
    if (first.readable) first.text = text.getAsStringValue();
    if (end != std::string_view::npos) first.bytes = end + recordEnd.size();
    return first;
}

FirstRecord FirstDecodedRecord(const char* bytes, size_t length, Encoding encoding,
                               const std::wstring& recordDelimiter, const std::wstring& fieldDelimiter, int fields) {
    const std::wstring text = Decode(bytes, length, encoding);
    const size_t end = RecordEnd<wchar_t>(text, recordDelimiter, fieldDelimiter, fields);
    FirstRecord first;
    first.text = end == std::wstring::npos ? text : text.substr(0, end);
    if (end != std::wstring::npos) {
        first.bytes = EncodedLength(first.text, encoding) + EncodedLength(recordDelimiter, encoding);
    }
    return first;
}

}  // namespace

bool CImportExportDlg::ImportFile(const std::wstring& path) {
    recordsRead = recordsImported = recordsInvalid = recordsDuplicate = recordsOverLimit = 0;
    refused_ = false;
    model_->store().TakeFileRefusal();
    cvn::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        ui::Beep(MB_ICONEXCLAMATION);
        ui::ShowMessageBox(hwnd_, app::Text(txt::FileCannotBeUsed), app::Text(txt::ImportTitle),
                           MB_ICONEXCLAMATION | app::MessageBoxReading());
        return false;
    }
    ListViewUIControl* main = model_->primaryList();
    {
        cvn::WaitCursor wait;
        if (main) main->SetRedraw(false);

        int fields = 0;
        int count = static_cast<int>(::SendMessageW(list_, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) fields += checkList_.GetItemCheck(i) == 1 ? 1 : 0;
        LARGE_INTEGER size{};
        ::GetFileSizeEx(file.get(), &size);

        // The encoding: the user's choice, unless the file says otherwise.
        std::vector<char> head(64);
        DWORD got = 0;
        ::ReadFile(file.get(), head.data(), static_cast<DWORD>(head.size()), &got, nullptr);
        head.resize(got);
        size_t bom = 0;
        Encoding encoding = DetectEncoding(head, Utf8() ? Encoding::kUtf8 : Encoding::kAnsi, &bom);
        bool wide = encoding == Encoding::kUtf16Le || encoding == Encoding::kUtf16Be;

        // One chunk holds 120 units per field; UTF-16 units take two bytes.
        const size_t chunk = static_cast<size_t>(120) * static_cast<size_t>(fields) * (wide ? 2 : 1);
        std::vector<char> buffer(chunk + 3, '\0');
        LONGLONG position = static_cast<LONGLONG>(bom);
        bool goOn = true;
        // One wait for the disk at the end instead of one an entry.
        PhonebookDB::ChangesInOneGo inOneGo(model_->store());
        while (position < size.QuadPart && goOn && chunk > 0) {
            LARGE_INTEGER at{};
            at.QuadPart = position;
            ::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN);
            DWORD read = 0;
            ::ReadFile(file.get(), buffer.data(), static_cast<DWORD>(chunk), &read, nullptr);
            size_t length = wide ? read : strnlen(buffer.data(), read);
            const bool cut = length == read && position + static_cast<LONGLONG>(read) < size.QuadPart;
            const FirstRecord record =
                encoding == Encoding::kUtf8
                    ? FirstUtf8Record(std::string_view(buffer.data(), length), cut, recordDelimiter, fieldDelimiter,
                                      fields)
                    : FirstDecodedRecord(buffer.data(), length, encoding, recordDelimiter, fieldDelimiter, fields);
            if (record.readable) {
                goOn = ImportRecord(record.text);
            } else {
                // Not text: read and refused like a record without usable data.
                ++recordsRead;
                ++recordsInvalid;
            }
            if (record.bytes == std::wstring::npos || read == 0) {
                position = size.QuadPart;
            } else {
                position += static_cast<LONGLONG>(record.bytes);
            }
            std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(chunk), '\0');
        }
    }
    file.reset();
    if (main) {
        main->SetRedraw(true);
        ::UpdateWindow(main->GetHandle());
    }
    // Refused by the file (also at the last wait for the disk): that is what
    // the user must hear, not a count of records.
    if (int32_t refusal = model_->store().TakeFileRefusal()) {
        model_->store().ReportWriteFailure(refusal);
        return true;
    }
    if (refused_) return true;  // the book went away: the store has said so
    SummaryIfIncomplete();
    return true;
}

void CImportExportDlg::SummaryIfIncomplete() {
    if (recordsImported == recordsRead) return;
    const unsigned notImported = recordsRead - recordsImported;
    std::vector<std::wstring> parts;
    parts.push_back(cvn::FormatText(app::Text(txt::ImportNotImported), {notImported, recordsRead}));
    if (recordsInvalid != 0) {
        UINT text = recordsDuplicate != 0 ? txt::ImportInvalidAndDuplicates : txt::ImportInvalid;
        parts.push_back(cvn::FormatText(app::Text(text), {recordsInvalid, notImported}));
    }
    if (recordsDuplicate != 0) {
        parts.push_back(cvn::FormatText(app::Text(txt::ImportDuplicates), {recordsDuplicate, notImported}));
    }
    if (recordsOverLimit == 1) {
        parts.push_back(cvn::FormatText(app::Text(txt::PhonebookFull), {entryLimit_}));
    } else if (recordsOverLimit > 1) {
        parts.push_back(cvn::FormatText(app::Text(txt::ImportOverLimit), {recordsOverLimit, entryLimit_}));
    }
    std::wstring summary;
    for (size_t i = 0; i < parts.size(); ++i) summary += (i ? L"\n\n" : L"") + parts[i];
    ShowResult(txt::ImportTitle, summary, txt::ResultButton);
}

bool CImportExportDlg::ImportRecord(std::wstring record) {
    if (model_->GetItemCount() == static_cast<int>(entryLimit_)) return false;
    std::wstring values[kKindCount];
    static const int kImportKinds[] = {kName, kNamePart1, kNamePart2, kOrganization, kFax, kPhone, kEmail, kMailbox};
    int count = static_cast<int>(::SendMessageW(list_, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (checkList_.GetItemCheck(i) != 1) continue;
        std::wstring value;
        bool found;
        if (record.size() >= 2 && record.compare(0, 2, L"\"\"") == 0 &&
            (record.size() == 2 || record.compare(2, fieldDelimiter.size(), fieldDelimiter) == 0)) {
            // An empty value in quotes, as spreadsheets write it; without this
            // rule both quotes went and the next field's text became the value.
            found = true;
            record.erase(0, std::min(record.size(), 2 + fieldDelimiter.size()));
        } else if (!record.empty() && record.front() == L'"') {
            record.erase(0, record.find_first_not_of(L'"'));
            size_t close = record.find(L'"');
            found = close != std::wstring::npos;
            if (found) {
                value = record.substr(0, close);
                record.erase(0, std::min(record.size(), close + 1 + fieldDelimiter.size()));
            }
        } else {
            size_t at = fieldDelimiter.empty() ? std::wstring::npos : record.find(fieldDelimiter);
            found = at != std::wstring::npos;
            if (found) {
                value = record.substr(0, at);
                record.erase(0, at + fieldDelimiter.size());
            }
        }
        if (!found) {
            if (values[kName].empty() && values[kNamePart1].empty() && values[kNamePart2].empty() &&
                values[kFax].empty()) {
                ++recordsInvalid;
                ++recordsRead;
                return false;
            }
            value = record;
            record.clear();
        }
        value = cvn::Trim(value);
        int kind = KindOfItem(i, kImportKinds, kKindCount);
        if (kind == kFax) value = cvn::RemoveChar(value, L'-');
        if (kind >= 0) values[kind] = value;
    }
    if (values[kName].empty()) values[kName] = values[kNamePart1] + L" " + values[kNamePart2];

    const std::wstring& fax = values[kFax];
    bool invalid = fax.empty() || fax.find_first_not_of(model_->faxCharacters()) != std::wstring::npos ||
                   values[kMailbox].find_first_not_of(model_->mailboxCharacters()) != std::wstring::npos;
    if (invalid) {
        ++recordsInvalid;
    } else {
        EntryFields fields;
        fields.name = values[kName];
        fields.fax = fax;
        fields.organization = values[kOrganization];
        fields.phone = values[kPhone];
        fields.email = values[kEmail];
        fields.mailbox = values[kMailbox];
        int32_t result = model_->CreateEntry(fields, false, false);
        if (result == 0) ++recordsImported;
        else if (result == 18) ++recordsDuplicate;
        else if (result == 16) ++recordsOverLimit;
        else if (result != 1) {
            // The file refused the change (a full disk, a lost drive): the
            // import ends here and says why; what was added before stays.
            ++recordsRead;
            refused_ = true;
            return false;
        }
    }
    ++recordsRead;
    return true;
}
