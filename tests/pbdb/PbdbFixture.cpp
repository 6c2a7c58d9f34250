/*
 * Builds, alters and reads back the phonebook files that the tests work on. Some helpers go
 * through the library, as MakeEmpty does for a current book and DumpOf for each dump; others put
 * bytes straight into the file, made with the core's own encoders, to imitate another program or a
 * damaged book. DumpOf turns a book into text, so that two states can be compared as strings.
 * Failures inside the void helpers are reported through gtest, but an ASSERT there ends only the
 * helper, and the calling test goes on.
 */
#include "tests/pbdb/PbdbFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pbdb/core/CleanImage.h"
#include "pbdb/core/Codec.h"
#include "pbdb/core/DurableMark.h"
#include "pbdb/core/LogImage.h"
#include "pbdb/core/Result.h"

namespace pbdb_test {

// Built on the first call and then shared by all callers in the process.
pbdb::Library& Lib() {
    static pbdb::Library library;
    return library;
}

const wchar_t* KindName(pbcore::FileKind kind) {
    switch (kind) {
    case pbcore::FileKind::Current: return L"cpb2";
    case pbcore::FileKind::Older: return L"cpb";
    // Leaves the switch for the return below, which also gives a value to any number outside the
    // enum.
    case pbcore::FileKind::Eight: break;
    }
    return L"pb";
}

// Sharing both reads and writes lets this read a book that is still open elsewhere. A file that
// can't be opened gives an empty vector, just like an empty file.
std::vector<uint8_t> ReadBytes(const std::wstring& path) {
    std::vector<uint8_t> bytes;
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    LARGE_INTEGER size{};
    ::GetFileSizeEx(h, &size);
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    if (!bytes.empty()) ::ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    // Cuts the buffer to what was really read; after a failed read that is nothing, not a run of
    // zeros.
    bytes.resize(got);
    ::CloseHandle(h);
    return bytes;
}

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    // Shares nothing, so the open fails while another handle has the file open: close the book
    // first. CREATE_ALWAYS drops the old contents.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    if (!bytes.empty()) ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
}

// Unlike WriteBytes, this works while others hold the file open, if their share mode allows
// writing. The file stays the same one, so their handles see the new contents.
void RewriteInPlace(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    // The write left the file pointer behind its last byte, so this cuts off what remains of a
    // longer old file.
    EXPECT_TRUE(::SetEndOfFile(h));
    ::CloseHandle(h);
}

// Entries get the ids 1 to n and the group n + 1: for 2400 entries the group is 2401 and the next
// free id 2402. These are 16-bit ids, so n may be at most 65533.
std::vector<uint8_t> BookWithOneBigGroup(int entries, uint64_t fileId) {
    pbcore::Phonebook book(pbcore::FileKind::Current);
    pbcore::Op group{pbcore::Op::kPut, {}};
    group.record.kind = pbcore::kGroup;
    group.record.texts[pbcore::kName] = u"Everyone";
    for (int i = 1; i <= entries; ++i) {
        pbcore::Op entry{pbcore::Op::kPut, {}};
        entry.record.id = static_cast<uint16_t>(i);
        const std::string digits = std::to_string(i);
        entry.record.texts[pbcore::kName] = u"Person " + std::u16string(digits.begin(), digits.end());
        entry.record.texts[pbcore::kFax] = u"030 " + std::u16string(digits.begin(), digits.end());
        EXPECT_EQ(book.Apply(entry), pbcore::kOk);
        group.record.members.push_back(static_cast<uint16_t>(i));
    }
    group.record.id = static_cast<uint16_t>(entries + 1);
    // Applied last, when every member it lists is already in the book.
    EXPECT_EQ(book.Apply(group), pbcore::kOk);
    book.SetNextId(static_cast<uint16_t>(entries + 2));
    return pbcore::CleanImage(book, fileId);
}

// Raises only the sequence number in the mark, keeping the book's own epoch and file id, so that
// the claim is the one thing that doesn't fit. The file must be a readable current book that
// nobody has open, as WriteBytes needs it alone.
void ClaimMoreThanTheLog(const std::wstring& path, uint32_t more) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    pbcore::BookState state;
    ASSERT_EQ(pbcore::ReadFileImage(bytes.data(), bytes.size(), &state), pbcore::kOk);
    const auto mark = pbcore::EncodeMark({state.header.epoch, state.lastSeq + more, state.header.fileId});
    // The mark goes into the slot whose header was read, at its fixed place there; the other slot
    // stays as it was.
    std::copy(mark.begin(), mark.end(), bytes.begin() + state.slotIndex * pbcore::kSlotSize + pbcore::kMarkOffset);
    WriteBytes(path, bytes);
}

void MakeEmpty(const std::wstring& path, pbcore::FileKind kind) {
    if (kind == pbcore::FileKind::Current) {
        pbtool::Book book(Lib());
        ASSERT_EQ(book.Create(path), 0);
        return;
    }
    WriteBytes(path, pbcore::EmptyFileImage(kind, 0x1234 + static_cast<int>(kind)));
}

std::wstring DumpOf(const std::wstring& path) { return DumpOf(path, Lib()); }

std::wstring DumpOf(const std::wstring& path, pbdb::Library& library) {
    pbtool::Book book(library);
    // A failed open becomes part of the text, so a comparison fails with the result code in view.
    // Opening read-only keeps the dump from being a writer itself.
    if (int32_t result = book.Open(path, true); result != 0) return L"open failed: " + std::to_wstring(result);
    return DumpOf(book);
}

// Gives one line per item, in the order List returns them. A group with members 1 and 2 ends in "
// m1 m2".
std::wstring DumpOf(pbtool::Book& book) {
    std::wstring out;
    for (const pbtool::Item& item : book.List(L"")) {
        out += std::to_wstring(item.id) + L"|" + std::to_wstring(item.kind) + L"|" + item.name + L"|" + item.fax;
        for (const std::wstring& extra : item.extras) out += L"|" + extra;
        for (uint16_t member : item.members) out += L" m" + std::to_wstring(member);
        out += L"\n";
    }
    return out;
}

pbtool::Item Entry(const std::wstring& name, const std::wstring& fax, const std::wstring& organization,
                   const std::wstring& email) {
    pbtool::Item item;
    item.name = name;
    item.fax = fax;
    item.extras[pbdb::kExtraOrganization] = organization;
    item.extras[pbdb::kExtraEmail] = email;
    return item;
}

pbtool::Item Group(const std::wstring& name) {
    pbtool::Item item;
    item.kind = pbdb::kKindGroup;
    item.name = name;
    return item;
}

// Copies at most one unit less than the field holds and cuts longer text. The last unit is never
// written, so it must already be zero for a cut text to end there; shorter texts are padded with
// zeros.
void SetName(pbdb::WideRecord& record, const std::wstring& name, const std::wstring& fax) {
    wcsncpy(record.pbe.name, name.c_str(), std::size(record.pbe.name) - 1);
    wcsncpy(record.pbe.fax, fax.c_str(), std::size(record.pbe.fax) - 1);
}

// The same for the ANSI record, where the limit counts bytes, not characters.
void SetName(pbdb::AnsiRecord& record, const std::string& name, const std::string& fax) {
    strncpy(record.pbe.name, name.c_str(), std::size(record.pbe.name) - 1);
    strncpy(record.pbe.fax, fax.c_str(), std::size(record.pbe.fax) - 1);
}

}  // namespace pbdb_test
