#include "tools/pbtool/Commands.h"

#include <windows.h>

#include <cstdlib>

#include "pbdb/core/Codec.h"
#include "pbdb/core/LogImage.h"
#include "pbdb/core/Result.h"
#include "tools/pbtool/Book.h"
#include "tools/pbtool/Losses.h"
#include "tools/pbtool/SampleData.h"
#include "tools/pbtool/Text.h"

namespace pbtool {
namespace {

// Returns 1 every time, so a command can print and leave in one statement. Usage errors have no
// library result and pass -1, which is printed like any other.
int Fail(const std::wstring& what, int32_t result) {
    Print(what + L" (result " + std::to_wstring(result) + L")\n");
    return 1;
}

// The old kinds are never made by the library, which creates current-format
// files only; the tool writes their empty image itself.
int32_t CreateOlder(const std::wstring& path, pbcore::FileKind kind) {
    LARGE_INTEGER counter{};
    ::QueryPerformanceCounter(&counter);
    // Multiplying by an odd constant modulo 2^64 is one to one, so two different counter readings
    // never give the same value here.
    const std::vector<uint8_t> image =
        pbcore::EmptyFileImage(kind, static_cast<uint64_t>(counter.QuadPart) * 0x9E3779B97F4A7C15ull);
    // CREATE_ALWAYS empties a file that already exists under this name. The share mode 0 keeps
    // others from opening it before the whole image is written, so the handle must be closed
    // before the library can open the book.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return static_cast<int32_t>(::GetLastError());
    DWORD written = 0;
    // A short write counts as a failure, and the flush is tried only after every byte was taken.
    const bool ok = ::WriteFile(h, image.data(), static_cast<DWORD>(image.size()), &written, nullptr) &&
                    written == image.size() && ::FlushFileBuffers(h);
    ::CloseHandle(h);
    return ok ? 0 : static_cast<int32_t>(::GetLastError());
}

// On success the book is left open for writing, whichever way it was made. Anything other than
// "cpb2" or "pb" becomes the Older kind, so callers must check the word with KnownKind first.
int32_t CreateKind(Book& book, const std::wstring& path, const std::wstring& kind) {
    if (kind == L"cpb2") return book.Create(path);
    int32_t result = CreateOlder(path, kind == L"pb" ? pbcore::FileKind::Eight : pbcore::FileKind::Older);
    return result != 0 ? result : book.Open(path, false);
}

bool KnownKind(const std::wstring& kind) { return kind == L"cpb2" || kind == L"cpb" || kind == L"pb"; }

// Empty fields are kept, so n separators give n + 1 fields: "a;;b" gives "a", "" and "b", and an
// empty line gives one empty field. There is no quoting, so a field cannot contain the separator.
// Carriage returns are dropped wherever they stand, which takes care of Windows line ends.
std::vector<std::wstring> Split(const std::wstring& line, wchar_t separator) {
    std::vector<std::wstring> fields;
    std::wstring field;
    for (wchar_t c : line) {
        if (c == separator) {
            fields.push_back(field);
            field.clear();
        } else if (c != L'\r') {
            field.push_back(c);
        }
    }
    fields.push_back(field);
    return fields;
}

// Gives an empty text for anything that does not read as a positive number. Short numbers are
// padded and long ones cut to three characters: "7" gives "007", "1234" gives "123".
std::wstring MailboxText(const std::wstring& number) {
    const int value = _wtoi(number.c_str());
    if (value <= 0) return {};
    wchar_t buffer[16] = {};
    std::swprintf(buffer, 16, L"%03d", value);
    return std::wstring(buffer).substr(0, 3);
}

// The columns shared by list and dump; dump appends the extra fields and members behind them, so a
// new column here shifts the output of both.
std::wstring Describe(const Item& item) {
    std::wstring line = std::to_wstring(item.id) + L"\t" + (item.kind == pbdb::kKindGroup ? L"group" : L"entry") +
                        L"\t" + item.name + L"\t" + item.fax;
    return line;
}

// The members of a sample group are positions in `entries`, not ids: {0, 3} adds the ids held by
// entries[0] and entries[3]. The entries must therefore have gone through Book::Add already. Stops
// at the first failure and returns its result.
int32_t AddGroupWithMembers(Book& book, const SampleGroup& group, const std::vector<Item>& entries) {
    Item item;
    item.kind = pbdb::kKindGroup;
    item.name = group.name;
    int32_t result = book.Add(&item);
    for (size_t i = 0; result == 0 && i < group.members.size(); ++i) {
        result = book.AddMember(static_cast<uint16_t>(item.id), static_cast<uint16_t>(entries[group.members[i]].id));
    }
    return result;
}

}  // namespace

int Create(pbdb::Library& lib, const Args& args) {
    const std::wstring kind = args.size() > 1 ? args[1] : L"cpb2";
    // The emptiness test covers args[0]; the kind was read above only after checking that a second
    // argument exists.
    if (args.empty() || !KnownKind(kind)) return Fail(L"usage: pbtool create FILE [cpb2|cpb|pb]", -1);
    Book book(lib);
    int32_t result = CreateKind(book, args[0], kind);
    return result == 0 ? 0 : Fail(L"cannot create " + args[0], result);
}

// Lines of the delimited file (UTF-8, fields separated by ';'):
//   entry;name;fax;organization;phone;e-mail;mailbox
//   entryraw;name;fax;organization;phone;e-mail;mailbox[;unused field]
//   group;name
//   member;group name;entry name;entry fax
// "entry" writes the mailbox as the editor does (a number, "%03d"); "entryraw"
// stores every text as given, for books that older programs or other tools
// wrote.
int Add(pbdb::Library& lib, const Args& args) {
    if (args.size() < 2) return Fail(L"usage: pbtool add FILE DELIMITED-FILE", -1);
    Book book(lib);
    if (int32_t result = book.Open(args[0], false); result != 0) return Fail(L"cannot open " + args[0], result);
    std::string content;
    if (!ReadWholeFile(args[1], &content)) return Fail(L"cannot read " + args[1], -1);
    int lineNumber = 0;
    int failures = 0;
    book.BeginChanges();
    for (size_t start = 0; start < content.size();) {
        size_t stop = content.find('\n', start);
        if (stop == std::string::npos) stop = content.size();
        std::string raw = content.substr(start, stop - start);
        start = stop + 1;
        ++lineNumber;
        if (lineNumber == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        std::wstring line = FromUtf8(raw);
        if (line.empty() || line[0] == L'#' || line == L"\r") continue;
        std::vector<std::wstring> f = Split(line, L';');
        f.resize(std::max<size_t>(f.size(), 8));
        int32_t result = -1;
        if (f[0] == L"entry" || f[0] == L"entryraw") {
            const bool raw = f[0] == L"entryraw";
            Item item;
            item.name = f[1];
            item.fax = f[2];
            item.extras[pbdb::kExtraOrganization] = f[3];
            item.extras[pbdb::kExtraPhone] = f[4];
            item.extras[pbdb::kExtraEmail] = f[5];
            item.extras[pbdb::kExtraMailbox] = raw ? f[6] : MailboxText(f[6]);
            if (raw) item.extras[pbdb::kExtraUnused] = f[7];
            result = book.Add(&item);
        } else if (f[0] == L"group") {
            Item item;
            item.kind = pbdb::kKindGroup;
            item.name = f[1];
            result = book.Add(&item);
        } else if (f[0] == L"member") {
            Item group;
            Item entry;
            result = book.FindOfKind(pbdb::kKindGroup, f[1], L"", &group);
            if (result == 0) result = book.FindOfKind(pbdb::kKindEntry, f[2], f[3], &entry);
            if (result == 0)
                result = book.AddMember(static_cast<uint16_t>(group.id), static_cast<uint16_t>(entry.id));
        }
        if (result != 0) {
            ++failures;
            Print(L"line " + std::to_wstring(lineNumber) + L": not added (result " + std::to_wstring(result) + L")\n");
        }
    }
    book.EndChanges();
    return failures == 0 ? 0 : 2;
}

int List(pbdb::Library& lib, const Args& args) {
    if (args.empty()) return Fail(L"usage: pbtool list FILE [SEARCH WORDS]", -1);
    Book book(lib);
    if (int32_t result = book.Open(args[0], true); result != 0) return Fail(L"cannot open " + args[0], result);
    std::wstring search;
    // The words are joined with single spaces into one search text: the arguments berlin and
    // office give "berlin office".
    for (size_t i = 1; i < args.size(); ++i) search += (i > 1 ? L" " : L"") + args[i];
    int32_t why = 0;
    const std::vector<Item> items = book.List(search, &why);
    // A listing that broke off is not printed in part; the reason is reported instead.
    if (why != 0) return Fail(L"could not read " + args[0], why);
    for (const Item& item : items) Print(Describe(item) + L"\n");
    return 0;
}

int Dump(pbdb::Library& lib, const Args& args) {
    if (args.empty()) return Fail(L"usage: pbtool dump FILE", -1);
    Book book(lib);
    if (int32_t result = book.Open(args[0], true); result != 0) return Fail(L"cannot open " + args[0], result);
    int32_t why = 0;
    const std::vector<Item> items = book.List(L"", &why);
    if (why != 0) return Fail(L"could not read " + args[0], why);
    for (const Item& item : items) {
        std::wstring line = Describe(item);
        for (const std::wstring& extra : item.extras) line += L"\t" + extra;
        if (item.kind == pbdb::kKindGroup) {
            line += L"\tmembers:";
            for (uint16_t member : item.members) line += L" " + std::to_wstring(member);
        }
        Print(line + L"\n");
    }
    return 0;
}

// Exit code 0 when the book is whole (an unfinished last write is noted),
// 2 when changes that were in the file are lost, 1 when it cannot be opened.
int Check(pbdb::Library& lib, const Args& args) {
    if (args.empty()) return Fail(L"usage: pbtool check FILE", -1);
    Book book(lib);
    if (int32_t result = book.Open(args[0], true); result != 0) return Fail(L"damaged or unreadable: " + args[0], result);
    // The bytes say what lies behind a break in the log, which opening leaves out.
    std::vector<uint8_t> bytes;
    // The bytes are read while `book` still has the file open, which works because ReadBookBytes
    // shares reading and writing.
    pbcore::BookState state;
    bool damaged = false;
    if (ReadBookBytes(args[0], &bytes) && pbcore::ReadFileImage(bytes.data(), bytes.size(), &state) == pbcore::kOk)
        Print(DescribeLosses(state, &damaged));
    int entries = 0;
    int groups = 0;
    // The conditional picks one of the two counters itself, not a copy of its value, so the
    // increment lands in the right variable.
    for (const Item& item : book.List(L"")) (item.kind == pbdb::kKindGroup ? groups : entries)++;
    Print(std::wstring(damaged ? L"readable: " : L"ok: ") + L"version " + std::to_wstring(book.versionMajor()) + L"." +
          std::to_wstring(book.versionMinor()) + (book.utf16() ? L", UTF-16" : L", 8-bit") + L", " +
          std::to_wstring(entries) + L" entries, " + std::to_wstring(groups) + L" groups, room for " +
          std::to_wstring(book.limit()) + L"\n");
    return damaged ? 2 : 0;
}

int Sample(pbdb::Library& lib, const Args& args) {
    if (args.size() < 2) return Fail(L"usage: pbtool sample FILE ENTRIES [GROUPS] [cpb2|cpb|pb]", -1);
    const int count = _wtoi(args[1].c_str());
    const int groupCount = args.size() > 2 ? _wtoi(args[2].c_str()) : 3;
    const std::wstring kind = args.size() > 3 ? args[3] : L"cpb2";
    // All arguments are checked before CreateKind, because creating an older kind empties an
    // existing file at once.
    if (count < 0 || groupCount < 0 || !KnownKind(kind)) return Fail(L"bad arguments", -1);
    Book book(lib);
    if (int32_t result = CreateKind(book, args[0], kind); result != 0) return Fail(L"cannot create " + args[0], result);
    std::vector<Item> entries = SampleEntries(count);
    book.BeginChanges();
    // Taken by reference so that the id set by Book::Add stays in `entries`, where
    // AddGroupWithMembers reads it below.
    for (Item& item : entries) {
        if (int32_t result = book.Add(&item); result != 0) return Fail(L"cannot add " + item.name, result);
    }
    for (const SampleGroup& group : SampleGroups(count, groupCount)) {
        if (int32_t result = AddGroupWithMembers(book, group, entries); result != 0)
            return Fail(L"cannot add group " + group.name, result);
    }
    book.EndChanges();
    return 0;
}

}  // namespace pbtool
