#pragma once
// What a phonebook file holds, read with the storage tool's dump: the tests'
// view of the file the user keeps, independent of the program under test.
#include <string>
#include <vector>

namespace testing_support {

// One record as "pbtool dump" prints it (UTF-8 texts).
struct DumpedRecord {
    std::string id;
    std::string kind;  // "entry" or "group"
    std::string name;
    std::string fax;
    std::vector<std::string> extras;     // organization, unused, mailbox, phone, e-mail
    std::vector<std::string> memberIds;  // groups only
};

// Every record of the file; false in `ok` when the tool could not read it.
std::vector<DumpedRecord> DumpBook(const std::wstring& path, bool* ok = nullptr);

// The file's contents with the ids left out, one line per record, sorted:
// kind, name, fax and every extra field, then each member as "name/fax"
// (sorted). Two books with equal contents hold the same data whatever ids
// their records got.
std::vector<std::string> BookContents(const std::wstring& path);

}  // namespace testing_support
