#pragma once
// One family of the storage library on the store's book: its handle record,
// its search fragments, the group record it holds and its calls, with texts
// as wide strings whatever the family. The store writes each operation once
// over this; FamilyBook<F> is the one implementation, per family.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "store/StorageRecords.h"
#include "store/StoreRecord.h"

namespace pbdb {
class Library;
}

class BookFamily {
public:
    virtual ~BookFamily() = default;

    virtual bool wide() const = 0;
    // The library's calls of this family, or none (null, or a library without them).
    virtual void Bind(const pbdb::Library* library) = 0;
    virtual bool available() const = 0;

    // --- the handle record
    virtual bool IsFileOpen() const = 0;
    virtual HANDLE FileHandle() const = 0;
    // Closes the file, if any, and marks the record closed.
    virtual void CloseFile() = 0;
    // What the last open said: a record of this family, and whether the file
    // is a UTF-16 phonebook (which only the wide family serves).
    virtual bool Signed() const = 0;
    virtual bool Utf16() const = 0;
    virtual uint16_t extraFieldCount() const = 0;

    // --- the calls; records must be of this family
    virtual void Open(const std::wstring& path, bool readOnly, int32_t* result) = 0;
    // True when the new file is open; a half-made handle is closed or cleared.
    virtual bool Create(const std::wstring& path, int32_t* result) = 0;
    // The next record matching the fragment list; non-zero when one was found.
    virtual int32_t FindNext(StoreRecord& record, uint16_t* cursor, int32_t* end) = 0;
    virtual int32_t Add(StoreRecord& record) = 0;
    virtual int32_t Get(StoreRecord& record, const std::wstring& name, const std::wstring& fax, uint16_t id) = 0;
    virtual void Modify(uint16_t id, StoreRecord& record, int32_t* result) = 0;
    virtual int32_t Remove(uint16_t id) = 0;
    virtual void AddToGroup(uint16_t groupId, uint16_t entryId, int32_t* result) = 0;
    virtual void RemoveFromGroup(uint16_t groupId, uint16_t entryId, int32_t* result) = 0;
    // Begins changes in one go; true when the library took it (it has both
    // optional calls and the file is open).
    virtual bool BeginChanges() = 0;
    // False when the library has no EndChanges; else its result is in `result`.
    virtual bool EndChanges(int32_t* result) = 0;
    // What the last open found: damage (changes it could not read), and the
    // copy of the file it kept beside it (empty when none was kept).
    struct OpenReport {
        bool damage = false;
        std::wstring copy;
    };
    virtual OpenReport WhatOpeningFound() = 0;
    // Why the last listing step ended: 0 when it read the book (or the
    // library cannot tell), else the library's reason (33 busy, ...).
    virtual int32_t FindResult() = 0;

    // --- the search, as the library receives it
    // `pieces` are the fragments' texts; the list ends with an empty element.
    virtual void SetFragments(const std::vector<std::wstring>& pieces) = 0;
    virtual const std::vector<const FragmentElement*>& FragmentList() const = 0;

    // The group record read or made last (PhonebookDB::CurrentRecord).
    std::unique_ptr<StoreRecord> current;
};
