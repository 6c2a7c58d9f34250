#pragma once
// What the storage library tests share: the library bound by name, fresh
// phonebooks of each kind in a temporary folder, whole-file snapshots, and
// a readable dump of everything a phonebook holds.
#include <windows.h>

#include <string>
#include <vector>

#include "pbdb/client/PbLibrary.h"
#include "pbdb/core/FileKind.h"
#include "tests/harness/Process.h"
#include "tools/pbtool/Book.h"

namespace pbdb_test {

pbdb::Library& Lib();

const wchar_t* KindName(pbcore::FileKind kind);
// An empty phonebook of the kind at path: current-format ones through the
// library, the old kinds written as the tool writes them.
void MakeEmpty(const std::wstring& path, pbcore::FileKind kind);

std::vector<uint8_t> ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes);
// Another program writes `bytes` over the file where it is (the same file,
// not a new one at the path), as an editor that saves in place does.
void RewriteInPlace(const std::wstring& path, const std::vector<uint8_t>& bytes);

// The file of a current-format book of `entries` entries and one group,
// "Everyone", that lists them all; `fileId` tells it from other books.
std::vector<uint8_t> BookWithOneBigGroup(int entries, uint64_t fileId);
// Puts a durable mark in the sector of the book's header itself that says
// `more` changes past the last one of its log reached the disk: the file of
// a book whose last changes are unreadable, as a program might leave it.
void ClaimMoreThanTheLog(const std::wstring& path, uint32_t more);

// Every record, its texts and members, one line each, through a fresh open
// (by this library, or the one given); "open failed: N" when the library
// refuses the file.
std::wstring DumpOf(const std::wstring& path);
std::wstring DumpOf(const std::wstring& path, pbdb::Library& library);
// The same lines for a book already open.
std::wstring DumpOf(pbtool::Book& book);

pbtool::Item Entry(const std::wstring& name, const std::wstring& fax, const std::wstring& organization = L"",
                   const std::wstring& email = L"");
pbtool::Item Group(const std::wstring& name);

// Records through the wide or ANSI calls with plain wide texts.
void SetName(pbdb::WideRecord& record, const std::wstring& name, const std::wstring& fax);
void SetName(pbdb::AnsiRecord& record, const std::string& name, const std::string& fax);

}  // namespace pbdb_test
