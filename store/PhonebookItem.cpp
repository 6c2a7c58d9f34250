/*
 * Makes zero-filled items and copies their texts in and out of one shared array, where each slot
 * has its own start and size.
 */
#include "store/PhonebookItem.h"

#include <cstring>

#include "shell/util/CorvaneString.h"

void PhonebookItem::SetText(Slot slot, const std::wstring& text) {
    cvn::CopyToField(text, texts + kSlotStart[slot], kSlotSize[slot]);
}

std::wstring PhonebookItem::GetText(Slot slot) const {
    return cvn::FromField(texts + kSlotStart[slot], kSlotSize[slot]);
}

ItemPtr MakeItem() {
    auto* item = new PhonebookItem;
    std::memset(item, 0, sizeof(*item));
    return ItemPtr(item, true);
}
