/*
 * Serves one open phonebook file through one family's table of library calls, behind the
 * BookFamily interface. PhonebookDB keeps one object for each family and picks between them by its
 * useWide_ flag. Bind comes first, because a family without a call table reports itself as not
 * available. After that the file handle is the shared state: the small queries read it directly,
 * and CloseFile hands it to the library's client code. PhonebookDB closes both files and binds
 * null before it frees the library.
 */
#pragma once
// BookFamily for family F of the storage library (pbdb::WideFamily or
// pbdb::AnsiFamily): every call written once; the family's texts are UTF-16
// or 8-bit in the ANSI code page. Defined for both families in FamilyBook.cpp.
#include "pbdb/client/PbFamilies.h"
#include "shell/util/SharedPtr.h"
#include "store/BookFamily.h"

template <typename F>
class FamilyBook final : public BookFamily {
public:
    FamilyBook();
    // A copy would hold the same open file a second time, and closing one would leave the other
    // with a stale handle.
    FamilyBook(const FamilyBook&) = delete;
    FamilyBook& operator=(const FamilyBook&) = delete;

    const typename F::Handle& handle() const { return handle_; }

    bool wide() const override { return F::kWide; }
    void Bind(const pbdb::Library* library) override;
    bool available() const override { return calls_ != nullptr; }

    bool IsFileOpen() const override { return handle_.fileHandle != F::kNoFile; }
    HANDLE FileHandle() const override { return F::FileHandle(handle_); }
    void CloseFile() override { pbdb::CloseBook<F>(handle_); }
    bool Signed() const override { return handle_.signature == F::kSignature; }
    bool Utf16() const override { return handle_.utf16Flag != 0; }
    uint16_t extraFieldCount() const override { return handle_.extraFieldCount; }

    void Open(const std::wstring& path, bool readOnly, int32_t* result) override;
    bool Create(const std::wstring& path, int32_t* result) override;
    int32_t FindNext(StoreRecord& record, uint16_t* cursor, int32_t* end) override;
    int32_t Add(StoreRecord& record) override;
    int32_t Get(StoreRecord& record, const std::wstring& name, const std::wstring& fax, uint16_t id) override;
    void Modify(uint16_t id, StoreRecord& record, int32_t* result) override;
    int32_t Remove(uint16_t id) override;
    void AddToGroup(uint16_t groupId, uint16_t entryId, int32_t* result) override;
    void RemoveFromGroup(uint16_t groupId, uint16_t entryId, int32_t* result) override;
    bool BeginChanges() override;
    bool EndChanges(int32_t* result) override;
    OpenReport WhatOpeningFound() override;
    int32_t FindResult() override;

    void SetFragments(const std::vector<std::wstring>& pieces) override;
    const std::vector<const FragmentElement*>& FragmentList() const override { return fragmentList_; }

private:
    using Char = typename F::Char;
    // Fixed room for 32 units of the family's character type, which is 64 bytes in UTF-16 and 32
    // in ANSI.
    struct Fragment {
        Char text[32];
    };

    typename F::Handle handle_{};
    // Null while unbound; available() tests just this pointer.
    const pbdb::Calls<F>* calls_ = nullptr;
    pbdb::Extras<F> extras_;
    std::vector<cvn::SharedPtr<Fragment>> fragments_;
    std::vector<const FragmentElement*> fragmentList_;
};

using WideFamilyBook = FamilyBook<pbdb::WideFamily>;
using AnsiFamilyBook = FamilyBook<pbdb::AnsiFamily>;
