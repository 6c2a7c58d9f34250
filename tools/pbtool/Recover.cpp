// pbtool recover BOOK [OUT]: writes a clean book of the same kind from
// everything that can be read of BOOK, which stays as it is, and says what
// could not be read. Exit code 0 when nothing was lost, 2 when something
// was, 1 when no book was written.
#include <windows.h>

#include "pbdb/client/NewFileBeside.h"
#include "pbdb/core/CleanImage.h"
#include "pbdb/core/Salvage.h"
#include "tools/pbtool/Book.h"
#include "tools/pbtool/Commands.h"
#include "tools/pbtool/Losses.h"
#include "tools/pbtool/Text.h"

namespace pbtool {
namespace {

// "C:\Books\Customers.cpb2" gives "C:\Books\Customers (recovered).cpb2".
std::wstring RecoveredName(const std::wstring& book) {
    const size_t nameStart = book.find_last_of(L"\\/:") + 1;
    size_t dot = book.rfind(L'.');
    if (dot == std::wstring::npos || dot < nameStart) dot = book.size();
    return book.substr(0, dot) + L" (recovered)" + book.substr(dot);
}

// Written aside under a new name of its own, flushed and moved into place;
// an existing file is never replaced, nor written through a link.
DWORD WriteNewFile(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    pbfile::NewFileBeside temp(path);
    if (!temp.valid()) return temp.error();
    DWORD written = 0;
    if (!::WriteFile(temp.handle(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return ::GetLastError();
    if (written != bytes.size()) return ERROR_WRITE_FAULT;
    return temp.MoveIntoPlace(false);
}

std::wstring Range(uint64_t first, uint64_t last) {
    return first == last ? std::to_wstring(first) : std::to_wstring(first) + L" to " + std::to_wstring(last);
}

// What could not be read, a line each; empty when everything was.
std::wstring Unread(const pbcore::SalvageReport& r) {
    std::wstring text;
    if (!r.headerRead) text += L"not read: the header; the kind of book was taken from its changes\n";
    if (!r.snapshotRead) text += L"not read: the snapshot that starts the log; the book was built from its changes\n";
    for (const auto& [first, last] : r.missingChanges)
        text += std::wstring(L"not read: change") + (first == last ? L" " : L"s ") + Range(first, last) + L"\n";
    for (const auto& [at, length] : r.unreadableBytes)
        text += L"not read: bytes " + Range(at, at + length - 1) + L" (" + std::to_wstring(length) + L" bytes)\n";
    if (r.refusedOperations == 1) text += L"not applied: 1 part of a later change that needs a record that could not be read\n";
    if (r.refusedOperations > 1)
        text += L"not applied: " + std::to_wstring(r.refusedOperations) +
                L" parts of later changes that need records that could not be read\n";
    if (r.droppedMembers == 1) text += L"not kept: 1 group member whose entry could not be read\n";
    if (r.droppedMembers > 1)
        text += L"not kept: " + std::to_wstring(r.droppedMembers) + L" group members whose entries could not be read\n";
    return text;
}

uint64_t NewFileId() {
    LARGE_INTEGER counter{};
    ::QueryPerformanceCounter(&counter);
    return static_cast<uint64_t>(counter.QuadPart) * 0x9E3779B97F4A7C15ull ^ ::GetCurrentProcessId();
}

}  // namespace

int Recover(pbdb::Library& lib, const Args& args) {
    if (args.empty()) {
        Print(L"usage: pbtool recover BOOK [OUT]\n");
        return 1;
    }
    const std::wstring out = args.size() > 1 ? args[1] : RecoveredName(args[0]);
    std::vector<uint8_t> bytes;
    if (!ReadBookBytes(args[0], &bytes)) {
        Print(L"cannot read " + args[0] + L"\n");
        return 1;
    }
    pbcore::Salvaged salvaged;
    if (!pbcore::Salvage(bytes.data(), bytes.size(), &salvaged)) {
        Print(L"nothing of a phonebook can be read in " + args[0] + L"\n");
        return 1;
    }
    if (::GetFileAttributesW(out.c_str()) != INVALID_FILE_ATTRIBUTES) {
        Print(out + L" exists; give another name for the recovered book\n");
        return 1;
    }
    if (DWORD error = WriteNewFile(out, pbcore::CleanImage(salvaged.book, NewFileId())); error != ERROR_SUCCESS) {
        Print(L"cannot write " + out + L" (error " + std::to_wstring(error) + L")\n");
        return 1;
    }
    // Counted as the library reads the new book.
    Book book(lib);
    if (int32_t result = book.Open(out, true); result != 0) {
        Print(L"the recovered book " + out + L" does not open (result " + std::to_wstring(result) + L")\n");
        return 1;
    }
    int entries = 0;
    int groups = 0;
    for (const Item& item : book.List(L"")) (item.kind == pbdb::kKindGroup ? groups : entries)++;
    const pbcore::SalvageReport& r = salvaged.report;
    std::wstring text = L"recovered: " + std::to_wstring(entries) + L" entries and " + std::to_wstring(groups) +
                        L" groups into " + out + L"\n";
    text += L"read: " + std::to_wstring(r.inOrder) + L" changes in order";
    if (r.behindBreak > 0) text += L", " + std::to_wstring(r.behindBreak) + L" more behind a break";
    text += L"\n";
    const std::wstring unread = Unread(r);
    Print(text + unread);
    return unread.empty() ? 0 : 2;
}

}  // namespace pbtool
