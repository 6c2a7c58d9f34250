#pragma once
// The records of one phonebook in memory, with the rules every change obeys:
// the record limit, unique entries (name and fax number) and group names,
// members that are existing entries. Replaying a file and making a change go
// through the same Apply, so a file can never hold what a call would refuse.
#include <map>
#include <string>
#include <unordered_map>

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
    int32_t Apply(const Op& op);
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
    static std::u16string EntryKey(const StoredRecord& record);
    void Index(const StoredRecord& record, int delta);
    uint16_t AllocateId() const;

    FileKind kind_;
    std::map<uint16_t, StoredRecord> records_;
    std::unordered_map<std::u16string, uint16_t> entryKeys_;  // name NUL fax
    std::unordered_map<std::u16string, uint16_t> groupNames_;
    std::unordered_map<uint16_t, int> groupsOfEntry_;         // how many groups list an entry
    uint16_t nextId_ = 1;
};

}  // namespace pbcore
