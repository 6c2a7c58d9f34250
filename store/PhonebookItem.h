#pragma once
// One entry or group as it travels between the store, the model and the lists.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/util/SharedPtr.h"

constexpr int32_t kKindCodeEntry = 10444;
constexpr int32_t kKindCodeGroup = 10443;

struct PhonebookItem {
    // Slots in `texts`: position and size in UTF-16 units, terminator included.
    // The name has room for a group's longest stored name (31) in brackets.
    enum Slot { kName, kFax, kOrganization, kPhone, kEmail };
    static constexpr size_t kSlotStart[5] = {0, 34, 81, 141, 188};
    static constexpr size_t kSlotSize[5] = {34, 47, 60, 47, 60};

    uint32_t id;
    wchar_t texts[248];
    uint32_t mailbox;
    int32_t kindCode;

    // Cut to the slot's size less one unit, terminated.
    void SetText(Slot slot, const std::wstring& text);
    std::wstring GetText(Slot slot) const;
    bool IsGroup() const { return kindCode == kKindCodeGroup; }
};

using ItemPtr = cvn::SharedPtr<PhonebookItem>;
using ItemList = std::vector<ItemPtr>;

// A zero-filled item.
ItemPtr MakeItem();
