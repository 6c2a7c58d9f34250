#pragma once
// One phonebook opened through the storage library, whichever family serves
// it: UTF-16 files through the wide calls, 8-bit ones through the ANSI calls
// with texts in the ANSI code page.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "pbdb/client/PbLibrary.h"

namespace pbtool {

// A record as the tool shows and takes it, in wide texts.
struct Item {
    int id = 0;
    int kind = pbdb::kKindEntry;
    std::wstring name;
    std::wstring fax;
    std::array<std::wstring, pbdb::kExtraFieldCount> extras;
    std::vector<uint16_t> members;
};

class Book {
public:
    explicit Book(pbdb::Library& library) : lib_(library) {}
    // Creates an empty current-format file and leaves it open.
    int32_t Create(const std::wstring& path);
    int32_t Open(const std::wstring& path, bool readOnly);

    bool utf16() const { return utf16_; }
    int limit() const { return limit_; }
    int versionMajor() const { return wide_.h.versionMajor; }
    int versionMinor() const { return wide_.h.versionMinor; }

    int32_t Add(Item* item);
    int32_t Get(uint16_t id, Item* out);
    int32_t Find(const std::wstring& name, const std::wstring& fax, Item* out);
    // The record of this kind, name and fax number: a group and an entry of
    // one name (an entry without a fax number) are told apart by their kind.
    int32_t FindOfKind(int kind, const std::wstring& name, const std::wstring& fax, Item* out);
    int32_t AddMember(uint16_t group, uint16_t entry);
    int32_t RemoveMember(uint16_t group, uint16_t entry);
    // Writes the item's texts under its id.
    int32_t Modify(const Item& item);
    int32_t Remove(uint16_t id);
    // Groups changes so they reach the disk once, at the end; without the
    // library's optional calls, every change is flushed on its own.
    // The library's result; -1 without its optional calls.
    int32_t BeginChanges();
    void EndChanges();
    // What the open found: whether changes behind a break in the log were
    // unreadable, and the copy of the file kept beside it (empty for none).
    bool OpenReport(bool* damageFound, std::wstring* keptCopy);
    // Every record that the search words find, in the library's order;
    // `why` gets 0 when the book was read, else why not (33 another program
    // holds it...), and then the list holds at most what was read before.
    std::vector<Item> List(const std::wstring& search, int32_t* why = nullptr);

private:
    int32_t OpenAnsi(const std::wstring& path, bool readOnly);
    pbdb::Library& lib_;
    pbdb::WideBook wide_;
    pbdb::AnsiBook ansi_;
    bool utf16_ = true;
    int limit_ = pbdb::kCurrentEntryLimit;
};

}  // namespace pbtool
