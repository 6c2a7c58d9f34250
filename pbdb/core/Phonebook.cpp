/*
 * Holds the records in a map ordered by id and guards each change to them. The Plan methods are
 * const: they work out the operations and next id for an edit, and the caller puts these through
 * Apply and SetNextId. Apply checks an operation before it alters a record, then keeps three side
 * tables in step with the map: keys_ for lookup by name and fax, kinds_ by id, and groupsOfEntry_
 * with the number of groups listing each entry. Later checks rest on those tables, so records_
 * must not change without them.
 */
#include "pbdb/core/Phonebook.h"

#include <algorithm>

#include "pbdb/core/Result.h"

namespace pbcore {

const StoredRecord* Phonebook::Find(uint16_t id) const {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : &it->second;
}

// An entry wins over a group of the same name. Groups are matched by name alone, so they are tried
// only when no fax is given.
const StoredRecord* Phonebook::FindByNameAndFax(const std::u16string& name, const std::u16string& fax) const {
    if (const StoredRecord* entry = FindByKey(kEntry, name, fax)) return entry;
    return fax.empty() ? FindByKey(kGroup, name, {}) : nullptr;
}

// Only narrows the search: different keys may share a hash, and FindByKey compares the texts
// themselves. The fax counts for entries alone, which must match the comparison there, or equal
// keys would be missed.
uint64_t Phonebook::KeyHash(uint8_t kind, std::u16string_view name, std::u16string_view fax) {
    const uint64_t h = std::hash<std::u16string_view>{}(name);
    if (kind != kEntry) return h ^ 0x9E3779B97F4A7C15ull;
    return h * 0x100000001B3ull ^ std::hash<std::u16string_view>{}(fax);
}

uint64_t Phonebook::KeyHash(const StoredRecord& record) {
    return record.kind == kEntry ? KeyHash(kEntry, record.texts[kName], record.texts[kFax])
                                 : KeyHash(record.kind, record.texts[kName], {});
}

const StoredRecord* Phonebook::FindByKey(uint8_t kind, std::u16string_view name, std::u16string_view fax) const {
    auto [it, end] = keys_.equal_range(KeyHash(kind, name, fax));
    for (; it != end; ++it) {
        const StoredRecord* record = Find(it->second);
        if (record && record->kind == kind && record->texts[kName] == name &&
            (kind != kEntry || record->texts[kFax] == fax))
            return record;
    }
    return nullptr;
}

int32_t Phonebook::CheckRecord(const StoredRecord& record) const {
    if (record.id == 0 || record.id > kMaxId) return kInvalid;
    if (record.kind != kEntry && record.kind != kGroup) return kInvalid;
    // An 8-bit file stores one byte per unit, so u'\x20AC' is refused there and accepted in the
    // UTF-16 kinds.
    const char16_t maxUnit = IsUtf16(kind_) ? u'\xFFFF' : u'\xFF';
    for (size_t i = 0; i < kTextCount; ++i) {
        const std::u16string_view text = record.texts[i];
        if (text.size() > kTextLimits[i]) return kInvalid;
        for (char16_t unit : text) {
            if (unit == 0 || unit > maxUnit) return kInvalid;
        }
    }
    if (record.kind == kEntry && !record.members.empty()) return kInvalid;
    if (record.members.size() > static_cast<size_t>(limit())) return kInvalid;
    // Members must already be stored as entries, so a log has to put an entry before the group
    // that lists it. This also runs before HasDuplicateMember, which uses the ids as indexes.
    for (uint16_t id : record.members) {
        if (KindOf(id) != kEntry) return kInvalid;
    }
    return HasDuplicateMember(record.members) ? kInvalid : kOk;
}

// Stamps each id with the number of the current call, so seen_ need not be cleared between calls:
// a 6 left by the last call means nothing when the mark is 7. Though const, it writes seen_ and
// seenMark_, so two threads must not check records on one book at once.
bool Phonebook::HasDuplicateMember(const std::vector<uint16_t>& members) const {
    if (members.size() < 2) return false;
    if (seen_.empty()) seen_.resize(kMaxId + 1);
    // When the counter wraps to 0, old stamps could match new marks, so the table is wiped and
    // counting restarts at 1; 0 stays the value for never seen.
    if (++seenMark_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        seenMark_ = 1;
    }
    for (uint16_t id : members) {
        if (seen_[id] == seenMark_) return true;
        seen_[id] = seenMark_;
    }
    return false;
}

// Removal finds the pair by hashing the record again, so it must be called while the record still
// has the texts it was added with.
void Phonebook::IndexKey(const StoredRecord& record, bool add) {
    if (kinds_.empty()) kinds_.resize(kMaxId + 1);
    kinds_[record.id] = add ? record.kind : 0;
    const uint64_t hash = KeyHash(record);
    if (add) {
        keys_.emplace(hash, record.id);
        return;
    }
    // Several ids can sit under one hash; only the pair with this id goes.
    auto [it, end] = keys_.equal_range(hash);
    while (it != end && it->second != record.id) ++it;
    if (it != end) keys_.erase(it);
}

void Phonebook::CountMembers(const StoredRecord& record, int delta) {
    if (record.members.empty()) return;
    if (groupsOfEntry_.empty()) groupsOfEntry_.resize(kMaxId + 1);
    for (uint16_t member : record.members) groupsOfEntry_[member] = static_cast<uint16_t>(groupsOfEntry_[member] + delta);
}

int32_t Phonebook::Apply(const Op& op) {
    Op copy = op;
    return Apply(std::move(copy));
}

// The limit applies to new ids only, so a full book still takes changes to its records. An id
// keeps its kind for as long as it is stored, and a record may keep its own key, which is why a
// match with the same id is no duplicate.
int32_t Phonebook::CheckPut(const StoredRecord& record, std::map<uint16_t, StoredRecord>::iterator existing) const {
    if (int32_t check = CheckRecord(record); check != kOk) return check;
    if (existing == records_.end() && records_.size() >= static_cast<size_t>(limit())) return kFull;
    if (existing != records_.end() && existing->second.kind != record.kind) return kInvalid;
    const StoredRecord* same = FindByKey(record.kind, record.texts[kName], record.texts[kFax]);
    return same && same->id != record.id ? kDuplicate : kOk;
}

// A group put again with the members it had and more after them, as a log
// writes every member added: only the new members need looking at. The
// stored ones are entries (an entry that is a member cannot go) and listed
// once. Anything else takes the full check.
bool Phonebook::AppendsMembers(const StoredRecord& record, std::map<uint16_t, StoredRecord>::iterator existing) {
    if (existing == records_.end() || record.kind != kGroup) return false;
    StoredRecord& stored = existing->second;
    const std::vector<uint16_t>& had = stored.members;
    const std::vector<uint16_t>& now = record.members;
    if (stored.kind != kGroup || now.size() <= had.size() || now.size() > static_cast<size_t>(limit()) ||
        !(stored.texts == record.texts) || !std::equal(had.begin(), had.end(), now.begin()))
        return false;
    for (auto added = now.begin() + static_cast<ptrdiff_t>(had.size()); added != now.end(); ++added) {
        // Searches only the part before the added member. Going from {3, 5} to {3, 5, 9} looks at
        // 9 alone; {3, 5, 5} finds the earlier 5 and falls through to the full check, which
        // refuses it. Nothing has been altered up to here, so returning false is harmless.
        if (KindOf(*added) != kEntry || std::find(now.begin(), added, *added) != added) return false;
    }
    if (groupsOfEntry_.empty()) groupsOfEntry_.resize(kMaxId + 1);
    for (auto added = now.begin() + static_cast<ptrdiff_t>(had.size()); added != now.end(); ++added)
        ++groupsOfEntry_[*added];
    stored.members.insert(stored.members.end(), now.begin() + static_cast<ptrdiff_t>(had.size()), now.end());
    return true;
}

int32_t Phonebook::Apply(Op&& op) {
    StoredRecord& record = op.record;
    auto existing = records_.find(record.id);
    if (op.type == Op::kDelete) {
        if (existing == records_.end()) return kNotFound;
        // Deleting it would leave a group listing a missing id; PlanRemove therefore puts the
        // changed groups ahead of the delete.
        if (existing->second.kind == kEntry && IsMember(record.id)) return kInvalid;
        // Both side tables are updated from the stored record, so this has to happen before the
        // erase.
        IndexKey(existing->second, false);
        CountMembers(existing->second, -1);
        records_.erase(existing);
        return kOk;
    }
    if (op.type != Op::kPut) return kInvalid;
    if (AppendsMembers(record, existing)) return kOk;
    if (int32_t check = CheckPut(record, existing); check != kOk) return check;
    if (existing == records_.end()) {
        const uint16_t id = record.id;
        existing = records_.emplace(id, std::move(record)).first;
        // Works from the stored record, as the one in the operation has been moved from.
        IndexKey(existing->second, true);
        CountMembers(existing->second, +1);
        return kOk;
    }
    // Written over the stored record, whose strings and member list keep
    // their room: a log puts a group again for every member added.
    StoredRecord& stored = existing->second;
    const RecordTexts& was = stored.texts;
    const RecordTexts& now = record.texts;
    const bool sameKey = was[kName] == now[kName] && (stored.kind != kEntry || was[kFax] == now[kFax]);
    // The old key goes while the old texts are still in place, and the new one is added after they
    // are replaced.
    if (!sameKey) IndexKey(stored, false);
    // The old members are counted down and the new ones up, so an entry in both lists ends with
    // the count it had.
    CountMembers(stored, -1);
    stored.texts = record.texts;  // keeps the stored string's room
    // Doubling spares a reallocation for each member added: with room for 8, a ninth member
    // reserves 16.
    if (record.members.size() > stored.members.capacity())
        stored.members.reserve(std::max(record.members.size(), stored.members.capacity() * 2));
    stored.members.assign(record.members.begin(), record.members.end());
    if (!sameKey) IndexKey(stored, true);
    CountMembers(stored, +1);
    return kOk;
}

bool Phonebook::SetNextId(uint16_t next) {
    // kMaxId + 1 is allowed and means the last id has been given out; AllocateId then looks for
    // gaps.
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
    // No id is free. PlanAdd passes the 0 on, and Apply refuses such a record as kInvalid.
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
    // Only the texts come from the argument; id, kind and members stay as stored. If nothing
    // differs, the change has no operations and the result is still kOk.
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
    if (old->kind == kEntry && IsMember(id)) {
        // With entry 7 in groups 2 and 4, the operations are put 2, put 4, delete 7. Each put
        // carries the whole group, its other members in their old order.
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
    // Already a member: success with no operations, so asking twice does no harm.
    if (std::find(group->members.begin(), group->members.end(), entryId) != group->members.end()) return kOk;
    StoredRecord updated = *group;
    updated.members.push_back(entryId);
    out->ops.push_back({Op::kPut, std::move(updated)});
    return kOk;
}

int32_t Phonebook::PlanRemoveMember(uint16_t groupId, uint16_t entryId, Change* out) const {
    const StoredRecord* group = Find(groupId);
    // An id that is no group gives kNotFound here, where PlanAddMember gives kInvalid. Removing
    // the last member leaves an empty group, not a delete.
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
