#pragma once
// The records of one phonebook in memory, with the rules every change obeys:
// the record limit, unique entries (name and fax number) and group names,
// members that are existing entries. Replaying a file and making a change go
// through the same Apply, so a file can never hold what a call would refuse.
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pbdb/core/FileKind.h"
#include "pbdb/core/Record.h"

namespace pbcore {

class Phonebook {
public:
    explicit Phonebook(FileKind kind) : kind_(kind) {}

    FileKind kind() const { return kind_; }
    int limit() const { return TraitsOf(kind_).limit; }
    // In id order, which is creation order.
    const std::map<uint16_t, StoredRecord>& records() const { return records_; }
    const StoredRecord* Find(uint16_t id) const;
    // An entry with exactly this name and fax number, else a group of that
    // name when the fax number is empty.
    const StoredRecord* FindByNameAndFax(const std::u16string& name, const std::u16string& fax) const;
    uint16_t nextId() const { return nextId_; }

    // Checks one change against the rules and applies it; kOk or the reason.
    // The second form may take the record's texts and members on success.
    int32_t Apply(const Op& op);
    int32_t Apply(Op&& op);
    // Replay sets the id counter that a frame carries; false when out of range.
    bool SetNextId(uint16_t next);

    // Builders of the changes the calls make; they do not check what Apply checks.
    Change PlanAdd(StoredRecord record) const;
    int32_t PlanModify(uint16_t id, const StoredRecord& texts, Change* out) const;
    int32_t PlanRemove(uint16_t id, Change* out) const;
    int32_t PlanAddMember(uint16_t groupId, uint16_t entryId, Change* out) const;
    int32_t PlanRemoveMember(uint16_t groupId, uint16_t entryId, Change* out) const;

private:
    int32_t CheckRecord(const StoredRecord& record) const;
    // Entries are unique by name and fax number, groups by name: an index
    // from a hash of that key to the ids that have it, compared against the
    // records themselves, so no key is copied to find or keep it.
    static uint64_t KeyHash(uint8_t kind, std::u16string_view name, std::u16string_view fax);
    static uint64_t KeyHash(const StoredRecord& record);
    const StoredRecord* FindByKey(uint8_t kind, std::u16string_view name, std::u16string_view fax) const;
    // The kind by id and the key index, for a record added (true) or gone.
    void IndexKey(const StoredRecord& record, bool add);
    void CountMembers(const StoredRecord& record, int delta);
    int32_t CheckPut(const StoredRecord& record, std::map<uint16_t, StoredRecord>::iterator existing) const;
    // Applies a put that only adds members to a stored group; false (and
    // nothing changed) for any other put.
    bool AppendsMembers(const StoredRecord& record, std::map<uint16_t, StoredRecord>::iterator existing);
    bool IsMember(uint16_t entryId) const { return entryId < groupsOfEntry_.size() && groupsOfEntry_[entryId] != 0; }
    uint8_t KindOf(uint16_t id) const { return id < kinds_.size() ? kinds_[id] : 0; }
    bool HasDuplicateMember(const std::vector<uint16_t>& members) const;
    uint16_t AllocateId() const;

    FileKind kind_;
    std::map<uint16_t, StoredRecord> records_;
    std::unordered_multimap<uint64_t, uint16_t> keys_;  // KeyHash -> id
    // By id, sized on first use: the kind of the record with that id (0 for
    // none), how many groups list an entry, and a scratch mark for finding a
    // member listed twice. Checking a group's members is then a look at
    // each, where replaying a log checks a group once per member added.
    std::vector<uint8_t> kinds_;
    std::vector<uint16_t> groupsOfEntry_;
    mutable std::vector<uint16_t> seen_;
    mutable uint16_t seenMark_ = 0;
    uint16_t nextId_ = 1;
};

}  // namespace pbcore
