#pragma once
// What the window tour shows: a small office's fax book and the files it
// imports, in English or in Hebrew.
#include <string>
#include <vector>

// The book in the storage tool's lines: a dozen recipients with every field
// a user fills, and two groups.
const std::vector<std::string>& OfficeBook(bool hebrew);
// A recipient with every field filled, and a group with members.
std::wstring OfficeFirstEntry(bool hebrew);
std::wstring OfficeFirstGroup(bool hebrew);
// A delimited file's records, UTF-8, in the import dialog's field order.
std::string ImportLines(bool hebrew);
// An old program's export with every kind of record an import reports on,
// to be written in this computer's code page.
std::wstring MessyImportLines(bool hebrew);
