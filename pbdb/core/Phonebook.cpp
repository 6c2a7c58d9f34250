#include "pbdb/core/Phonebook.h"

#include <algorithm>

#include "pbdb/core/Result.h"

namespace pbcore {

const StoredRecord* Phonebook::Find(uint16_t id) const {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : &it->second;
}

const StoredRecord* Phonebook::FindByNameAndFax(const std::u16string& name, const std::u16string& fax) const {
    std::u16string key = name;
    key.push_back(u'\0');
    key += fax;
    if (auto it = entryKeys_.find(key); it != entryKeys_.end()) return Find(it->second);
    if (fax.empty()) {
        if (auto it = groupNames_.find(name); it != groupNames_.end()) return Find(it->second);
    }
    return nullptr;
}

std::u16string Phonebook::EntryKey(const StoredRecord& record) {
    std::u16string key = record.texts[kName];
    key.push_back(u'\0');
    key += record.texts[kFax];
    return key;
}

int32_t Phonebook::CheckRecord(const StoredRecord& record) const {
    if (record.id == 0 || record.id > kMaxId) return kInvalid;
    if (record.kind != kEntry && record.kind != kGroup) return kInvalid;
    const char16_t maxUnit = IsUtf16(kind_) ? u'\xFFFF' : u'\xFF';
    for (size_t i = 0; i < kTextCount; ++i) {
        const std::u16string& text = record.texts[i];
        if (text.size() > kTextLimits[i]) return kInvalid;
        for (char16_t unit : text) {
            if (unit == 0 || unit > maxUnit) return kInvalid;
        }
    }
    if (record.kind == kEntry && !record.members.empty()) return kInvalid;
    if (record.members.size() > static_cast<size_t>(limit())) return kInvalid;
    for (size_t i = 0; i < record.members.size(); ++i) {
        const StoredRecord* member = Find(record.members[i]);
        if (!member || member->kind != kEntry) return kInvalid;
        if (std::find(record.members.begin(), record.members.begin() + i, record.members[i]) !=
            record.members.begin() + i)
            return kInvalid;
    }
    return kOk;
}

void Phonebook::Index(const StoredRecord& record, int delta) {
    if (record.kind == kEntry) {
        if (delta > 0) entryKeys_[EntryKey(record)] = record.id;
        else entryKeys_.erase(EntryKey(record));
        return;
    }
    if (delta > 0) groupNames_[record.texts[kName]] = record.id;
    else groupNames_.erase(record.texts[kName]);
    for (uint16_t member : record.members) {
        int& count = groupsOfEntry_[member];
        count += delta;
        if (count == 0) groupsOfEntry_.erase(member);
    }
}

int32_t Phonebook::Apply(const Op& op) {
    const StoredRecord& record = op.record;
    auto existing = records_.find(record.id);
    if (op.type == Op::kDelete) {
        if (existing == records_.end()) return kNotFound;
        if (existing->second.kind == kEntry && groupsOfEntry_.count(record.id)) return kInvalid;
        Index(existing->second, -1);
        records_.erase(existing);
        return kOk;
    }
    if (op.type != Op::kPut) return kInvalid;
    if (int32_t check = CheckRecord(record); check != kOk) return check;
    if (existing == records_.end() && records_.size() >= static_cast<size_t>(limit())) return kFull;
    if (existing != records_.end() && existing->second.kind != record.kind) return kInvalid;
    if (record.kind == kEntry) {
        auto it = entryKeys_.find(EntryKey(record));
        if (it != entryKeys_.end() && it->second != record.id) return kDuplicate;
    } else {
        auto it = groupNames_.find(record.texts[kName]);
        if (it != groupNames_.end() && it->second != record.id) return kDuplicate;
    }
    if (existing != records_.end()) {
        Index(existing->second, -1);
        existing->second = record;
    } else {
        existing = records_.emplace(record.id, record).first;
    }
    Index(existing->second, +1);
    return kOk;
}

bool Phonebook::SetNextId(uint16_t next) {
    if (next == 0 || next > kMaxId + 1) return false;
    nextId_ = next;
    return true;
}

// Ids grow with every record made, so id order is creation order; only when
// the last id has been given out are free ids from the start reused.
uint16_t Phonebook::AllocateId() const {
    if (nextId_ <= kMaxId && !records_.count(nextId_)) return nextId_;
    for (uint16_t id = 1; id <= kMaxId; ++id) {
        if (!records_.count(id)) return id;
    }
    return 0;
}

Change Phonebook::PlanAdd(StoredRecord record) const {
    Change change;
    record.id = AllocateId();
    change.nextId = static_cast<uint16_t>(record.id + 1);
    change.ops.push_back({Op::kPut, std::move(record)});
    return change;
}

int32_t Phonebook::PlanModify(uint16_t id, const StoredRecord& texts, Change* out) const {
    const StoredRecord* old = Find(id);
    if (!old) return kNotFound;
    StoredRecord updated = *old;
    updated.texts = texts.texts;
    out->nextId = nextId_;
    if (updated != *old) out->ops.push_back({Op::kPut, std::move(updated)});
    return kOk;
}

int32_t Phonebook::PlanRemove(uint16_t id, Change* out) const {
    const StoredRecord* old = Find(id);
    if (!old) return kNotFound;
    out->nextId = nextId_;
    // An entry leaves every group first, so no group lists a missing id.
    if (old->kind == kEntry && groupsOfEntry_.count(id)) {
        for (const auto& [groupId, group] : records_) {
            if (group.kind != kGroup) continue;
            auto it = std::find(group.members.begin(), group.members.end(), id);
            if (it == group.members.end()) continue;
            StoredRecord updated = group;
            updated.members.erase(updated.members.begin() + (it - group.members.begin()));
            out->ops.push_back({Op::kPut, std::move(updated)});
        }
    }
    Op remove{Op::kDelete, {}};
    remove.record.id = id;
    out->ops.push_back(std::move(remove));
    return kOk;
}

int32_t Phonebook::PlanAddMember(uint16_t groupId, uint16_t entryId, Change* out) const {
    const StoredRecord* group = Find(groupId);
    const StoredRecord* entry = Find(entryId);
    if (!group || !entry) return kNotFound;
    if (group->kind != kGroup || entry->kind != kEntry) return kInvalid;
    out->nextId = nextId_;
    if (std::find(group->members.begin(), group->members.end(), entryId) != group->members.end()) return kOk;
    StoredRecord updated = *group;
    updated.members.push_back(entryId);
    out->ops.push_back({Op::kPut, std::move(updated)});
    return kOk;
}

int32_t Phonebook::PlanRemoveMember(uint16_t groupId, uint16_t entryId, Change* out) const {
    const StoredRecord* group = Find(groupId);
    if (!group || group->kind != kGroup) return kNotFound;
    auto it = std::find(group->members.begin(), group->members.end(), entryId);
    if (it == group->members.end()) return kNotFound;
    StoredRecord updated = *group;
    updated.members.erase(updated.members.begin() + (it - group->members.begin()));
    out->nextId = nextId_;
    out->ops.push_back({Op::kPut, std::move(updated)});
    return kOk;
}

}  // namespace pbcore
