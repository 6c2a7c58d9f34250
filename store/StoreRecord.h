#pragma once
// A record of one family of the storage library together with the buffers it
// points to. PhonebookDB::InitRecord allocates them; they are freed by
// PhonebookDB::FreeRecord or, at the latest, with the object.
#include <string>

#include "store/StorageRecords.h"

class StoreRecord {
public:
    explicit StoreRecord(bool wide);
    ~StoreRecord();
    StoreRecord(const StoreRecord&) = delete;
    StoreRecord& operator=(const StoreRecord&) = delete;

    bool wide() const { return wide_; }
    WidePBE& w() { return w_; }
    AnsiPBE& a() { return a_; }
    void* raw() { return wide_ ? static_cast<void*>(&w_) : static_cast<void*>(&a_); }
    bool initialized() const { return extraCount_ > 0; }

    // Allocates the extra-field table and the member array (zero-filled).
    void Allocate(size_t extraFields, size_t memberRoom);
    // Frees every buffer; the record may be allocated again.
    void Free();
    // Kind 1, id 0, no members, texts zero-filled; the member array stays.
    void Clear();

    int16_t id() const { return wide_ ? w_.id : a_.id; }
    void setId(int16_t id) { (wide_ ? w_.id : a_.id) = id; }
    uint8_t kind() const { return wide_ ? w_.kind : a_.kind; }
    void setKind(uint8_t kind) { (wide_ ? w_.kind : a_.kind) = kind; }
    uint16_t memberCount() const { return wide_ ? w_.memberCount : a_.memberCount; }
    const uint16_t* members() const { return wide_ ? w_.members : a_.members; }
    size_t memberRoom() const { return memberRoom_; }
    size_t extraCount() const { return extraCount_; }

    // Texts as wide strings (ANSI fields converted from the ANSI code page).
    std::wstring Name() const;
    std::wstring Fax() const;
    std::wstring Extra(int index) const;
    // Wide: copied, cut to `limit` units less one. ANSI: converted into the
    // field with `limit` bytes as its size, terminator included.
    void SetName(const std::wstring& text, size_t limit = kNameUnits);
    void SetFax(const std::wstring& text, size_t limit = kFaxUnits);
    void SetExtra(int index, const std::wstring& text, size_t limit = kExtraFieldUnits);
    // Kind, name, fax number and every extra field of `other` (of either
    // family), each whole as far as this record's fields hold it. Copying
    // through an item would not keep them as stored: an item's mailbox is a
    // number and its phone slot is shorter than the field.
    void CopyTextsFrom(const StoreRecord& other);

private:
    bool wide_;
    WidePBE w_{};
    AnsiPBE a_{};
    size_t extraCount_ = 0;
    size_t memberRoom_ = 0;
};
