/*
 * Holds one library record in its wide or ANSI form, chosen for good at construction, and gives
 * callers wide strings either way. The extra fields and the member array come from Allocate; until
 * it has run, Extra returns an empty text, SetExtra does nothing and Clear touches the fixed
 * fields alone. Free releases those buffers and also runs from Allocate and the destructor, so an
 * object owns at most one set at a time.
 */
#include "store/StoreRecord.h"

#include <algorithm>
#include <cstring>

#include "shell/util/CorvaneString.h"

StoreRecord::StoreRecord(bool wide) : wide_(wide) {}

StoreRecord::~StoreRecord() {
    Free();
}

void StoreRecord::Allocate(size_t extraFields, size_t memberRoom) {
    // Has to come first, while extraCount_ still tells how many old fields there are to delete.
    Free();
    extraCount_ = extraFields;
    memberRoom_ = memberRoom;
    if (wide_) {
        w_.extraFields = new wchar_t*[extraFields];
        for (size_t i = 0; i < extraFields; ++i) w_.extraFields[i] = new wchar_t[kExtraFieldUnits]();
        w_.members = new uint16_t[memberRoom]();
        w_.name[0] = 0;
        w_.fax[0] = 0;
    } else {
        a_.extraFields = new char*[extraFields];
        for (size_t i = 0; i < extraFields; ++i) a_.extraFields[i] = new char[kExtraFieldUnits]();
        a_.members = new uint16_t[memberRoom]();
        a_.name[0] = 0;
        a_.fax[0] = 0;
    }
}

// Can run twice or before Allocate: the pointers start as null and are null again afterwards, and
// deleting null does nothing.
void StoreRecord::Free() {
    if (wide_) {
        if (w_.extraFields) {
            for (size_t i = 0; i < extraCount_; ++i) delete[] w_.extraFields[i];
            delete[] w_.extraFields;
        }
        delete[] w_.members;
        w_.extraFields = nullptr;
        w_.members = nullptr;
    } else {
        if (a_.extraFields) {
            for (size_t i = 0; i < extraCount_; ++i) delete[] a_.extraFields[i];
            delete[] a_.extraFields;
        }
        delete[] a_.members;
        a_.extraFields = nullptr;
        a_.members = nullptr;
    }
    extraCount_ = 0;
    memberRoom_ = 0;
}

void StoreRecord::Clear() {
    if (wide_) {
        w_.kind = kKindEntry;
        w_.id = 0;
        // The count alone empties the group: old values stay in the member array but are no longer
        // counted.
        w_.memberCount = 0;
        std::memset(w_.name, 0, sizeof(w_.name));
        std::memset(w_.fax, 0, sizeof(w_.fax));
        for (size_t i = 0; i < extraCount_; ++i) std::memset(w_.extraFields[i], 0, kExtraFieldUnits * sizeof(wchar_t));
    } else {
        a_.kind = kKindEntry;
        a_.id = 0;
        a_.memberCount = 0;
        std::memset(a_.name, 0, sizeof(a_.name));
        std::memset(a_.fax, 0, sizeof(a_.fax));
        for (size_t i = 0; i < extraCount_; ++i) std::memset(a_.extraFields[i], 0, kExtraFieldUnits);
    }
}

std::wstring StoreRecord::Name() const {
    return wide_ ? cvn::FromField(w_.name, kNameUnits) : cvn::FromField(a_.name, kNameUnits, CP_ACP);
}

std::wstring StoreRecord::Fax() const {
    return wide_ ? cvn::FromField(w_.fax, kFaxUnits) : cvn::FromField(a_.fax, kFaxUnits, CP_ACP);
}

std::wstring StoreRecord::Extra(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= extraCount_) return {};
    return wide_ ? cvn::FromField(w_.extraFields[index], kExtraFieldUnits)
                 : cvn::FromField(a_.extraFields[index], kExtraFieldUnits, CP_ACP);
}

void StoreRecord::SetName(const std::wstring& text, size_t limit) {
    // A larger limit is cut to the field: 100 becomes 32, which leaves a wide name 31 units and
    // the terminator.
    limit = std::min(limit, kNameUnits);
    if (wide_) cvn::CopyToField(text, w_.name, limit);
    else cvn::GetAsMultiByte(text, a_.name, limit, CP_ACP);
}

void StoreRecord::SetFax(const std::wstring& text, size_t limit) {
    limit = std::min(limit, kFaxUnits);
    if (wide_) cvn::CopyToField(text, w_.fax, limit);
    else cvn::GetAsMultiByte(text, a_.fax, limit, CP_ACP);
}

void StoreRecord::SetExtra(int index, const std::wstring& text, size_t limit) {
    if (index < 0 || static_cast<size_t>(index) >= extraCount_) return;
    limit = std::min(limit, kExtraFieldUnits);
    if (wide_) cvn::CopyToField(text, w_.extraFields[index], limit);
    else cvn::GetAsMultiByte(text, a_.extraFields[index], limit, CP_ACP);
}

// Going through wide strings lets the two families mix. Where `other` has fewer extra fields,
// Extra gives an empty text, which is then set here.
void StoreRecord::CopyTextsFrom(const StoreRecord& other) {
    setKind(other.kind());
    SetName(other.Name());
    SetFax(other.Fax());
    for (size_t i = 0; i < extraCount_; ++i) SetExtra(static_cast<int>(i), other.Extra(static_cast<int>(i)));
}
