// The kill test's writer: makes the numbered changes from the first number
// given on, one call each, and after each acknowledged change appends its
// number to the journal. The test kills it at a random moment.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "pbdb/client/PbLibrary.h"
#include "tests/pbdb/KillModel.h"

namespace {

// Each line goes out in a single write, and the handle's append access puts it at the end. No
// flush is needed: what WriteFile has handed to Windows outlives the killed process, though not a
// power loss.
void Journal(HANDLE journal, const std::string& line) {
    DWORD written = 0;
    ::WriteFile(journal, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// Looks an entry up by name and fax number together. Any failure gives -1, not only a missing
// entry.
int32_t Find(pbdb::Library& lib, pbdb::WideBook& book, const std::wstring& name, const std::wstring& fax) {
    pbdb::WideRecord record;
    int32_t result = -1;
    lib.wide.GetEntry(&book.h, &record.pbe, name.c_str(), fax.c_str(), pbdb::kNoId, &result);
    return result == 0 ? record.pbe.id : -1;
}

}  // namespace

// Takes the book's path, the first change number and the journal's path. Exit codes: 1 for missing
// arguments, 2 when the library, book or journal can't be opened, 3 when a change fails, 0 when
// all 100000 are done.
int main() {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argc < 4) return 1;
    const std::wstring path = argv[1];
    const int first = _wtoi(argv[2]);
    // OPEN_ALWAYS keeps the lines of earlier runs, and the share mode lets another process read
    // the journal meanwhile.
    HANDLE journal = ::CreateFileW(argv[3], FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    pbdb::Library lib;
    pbdb::WideBook book;
    int32_t result = -1;
    if (lib.ok()) lib.wide.OpenPhonebook(&book.h, path.c_str(), 0, &result);
    if (result != 0 || journal == INVALID_HANDLE_VALUE) return 2;
    // Looked up once, since no numbered change touches the group itself.
    const int group = Find(lib, book, pbdb_test::kKillGroup, L"");
    for (int n = first; n < first + 100000; ++n) {
        const pbdb_test::KillChange c = pbdb_test::KillChangeNumber(n);
        pbdb::WideRecord record;
        // An add has no id yet, and 0 passes the check below. Others are found by the fax number
        // held before the change: number 13 looks for "Person 0" with "1-0" and then sets "2-0".
        int id = c.kind == pbdb_test::KillChange::kAdd ? 0 : Find(lib, book, c.name, c.fax);
        result = -1;
        if (id < 0) {
            result = pbdb::kPbNotFound;
        } else if (c.kind == pbdb_test::KillChange::kAdd || c.kind == pbdb_test::KillChange::kChangeFax) {
            wcscpy(record.pbe.name, c.name.c_str());
            wcscpy(record.pbe.fax, c.newFax.c_str());
            if (c.kind == pbdb_test::KillChange::kAdd) lib.wide.AddEntry(&book.h, &record.pbe, &result);
            else lib.wide.ModifyEntry(&book.h, static_cast<uint16_t>(id), &record.pbe, &result);
        } else if (c.kind == pbdb_test::KillChange::kJoinGroup) {
            lib.wide.AddToGroup(&book.h, static_cast<uint16_t>(group), static_cast<uint16_t>(id), &result);
        } else {
            lib.wide.RemoveEntry(&book.h, static_cast<uint16_t>(id), &result);
        }
        if (result != 0) {
            Journal(journal, "failed " + std::to_string(n) + " with " + std::to_string(result) + "\n");
            return 3;
        }
        // Written only after the call succeeded. A kill between the two leaves the book one change
        // ahead of the journal, never behind it through this order.
        Journal(journal, std::to_string(n) + "\n");
    }
    return 0;
}
