// Reading entries from a delimited text file, one record at a time.
#include <vector>

#include "exchange/ImportExportDlg.h"
#include "exchange/Utf8.h"
#include "model/Phonebook.h"
#include "shell/AppState.h"
#include "shell/TextIds.h"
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

std::wstring Decode(const char* bytes, size_t length, Encoding encoding) {
    switch (encoding) {
        case Encoding::kUtf8: {
            std::string zeroTerminated(bytes, length);
            return Utf8ToWide(zeroTerminated.c_str()).getAsStringValue();
        }
        case Encoding::kAnsi:
            return cvn::FromMultiByte(std::string_view(bytes, length), CP_ACP);
        case Encoding::kUtf16Le:
        case Encoding::kUtf16Be: {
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
    }
    return {};
}

// Bytes of `text` in the file's encoding.
size_t EncodedLength(const std::wstring& text, Encoding encoding) {
    switch (encoding) {
        case Encoding::kUtf8: {
            DWORD withTerminator = WideToUtf8(text).getDword();
            return withTerminator > 0 ? withTerminator - 1 : 0;
        }
        case Encoding::kAnsi:
            return cvn::ToMultiByte(text, CP_ACP).size();
        default:
            return text.size() * 2;
    }
}

// Where the first record of `text` ends: at the record delimiter, or, when
// the two delimiters are the same, at its n-th occurrence.
size_t RecordEnd(const std::wstring& text, const std::wstring& recordDelimiter, const std::wstring& fieldDelimiter,
                 int fields) {
    if (recordDelimiter.empty()) return std::wstring::npos;
    if (recordDelimiter != fieldDelimiter) return text.find(recordDelimiter);
    size_t at = std::wstring::npos;
    size_t from = 0;
    for (int i = 0; i < fields; ++i) {
        at = text.find(recordDelimiter, from);
        if (at == std::wstring::npos) return at;
        from = at + recordDelimiter.size();
    }
    return at;
}

}  // namespace

bool CImportExportDlg::ImportFile(const std::wstring& path) {
    recordsRead = recordsImported = recordsInvalid = recordsDuplicate = recordsOverLimit = 0;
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
        while (position < size.QuadPart && goOn && chunk > 0) {
            LARGE_INTEGER at{};
            at.QuadPart = position;
            ::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN);
            DWORD read = 0;
            ::ReadFile(file.get(), buffer.data(), static_cast<DWORD>(chunk), &read, nullptr);
            size_t length = wide ? read : strnlen(buffer.data(), read);
            std::wstring text = Decode(buffer.data(), length, encoding);
            size_t end = RecordEnd(text, recordDelimiter, fieldDelimiter, fields);
            std::wstring record = end == std::wstring::npos ? text : text.substr(0, end);
            goOn = ImportRecord(record);
            if (end == std::wstring::npos || read == 0) {
                position = size.QuadPart;
            } else {
                position += static_cast<LONGLONG>(EncodedLength(record, encoding) + EncodedLength(recordDelimiter, encoding));
            }
            std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(chunk), '\0');
        }
    }
    file.reset();
    if (main) {
        main->SetRedraw(true);
        ::UpdateWindow(main->GetHandle());
    }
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
        int32_t result = model_->CreateEntry(values[kName], fax, values[kOrganization], values[kPhone], values[kEmail],
                                             values[kMailbox], false, false);
        if (result == 0) ++recordsImported;
        else if (result == 18) ++recordsDuplicate;
        else if (result == 16) ++recordsOverLimit;
    }
    ++recordsRead;
    return true;
}
