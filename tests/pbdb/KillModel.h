#pragma once
// The changes the kill-test writer makes, numbered from 1, and what a
// phonebook holds after the first n of them. Twelve names go round: each is
// added, then changed (its fax number) or made a member of the group
// "Team", then removed, so the file keeps growing while the book stays
// small, and compaction comes round again and again.
#include <map>
#include <string>

namespace pbdb_test {

constexpr int kKillNames = 12;
const wchar_t kKillGroup[] = L"Team";

struct KillChange {
    enum Kind { kAdd, kChangeFax, kJoinGroup, kRemove } kind;
    std::wstring name;
    std::wstring fax;       // the fax number the entry has before the change
    std::wstring newFax;    // after an add or a fax change
};

inline KillChange KillChangeNumber(int n) {
    const int slot = (n - 1) % kKillNames;
    const int phase = ((n - 1) / kKillNames) % 3;
    const std::wstring name = L"Person " + std::to_wstring(slot);
    const std::wstring first = L"1-" + std::to_wstring(slot);
    const std::wstring second = L"2-" + std::to_wstring(slot);
    if (phase == 0) return {KillChange::kAdd, name, L"", first};
    if (phase == 1) {
        if (slot % 2 == 0) return {KillChange::kChangeFax, name, first, second};
        return {KillChange::kJoinGroup, name, first, first};
    }
    return {KillChange::kRemove, name, slot % 2 == 0 ? second : first, L""};
}

// What the book holds after changes 1..n: name -> fax number, "*" marking members of the group.
inline std::map<std::wstring, std::wstring> KillStateAfter(int n) {
    std::map<std::wstring, std::wstring> state;
    for (int i = 1; i <= n; ++i) {
        const KillChange c = KillChangeNumber(i);
        switch (c.kind) {
        case KillChange::kAdd: state[c.name] = c.newFax; break;
        case KillChange::kChangeFax: state[c.name] = c.newFax; break;
        case KillChange::kJoinGroup: state[c.name] += L"*"; break;
        case KillChange::kRemove: state.erase(c.name); break;
        }
    }
    return state;
}

}  // namespace pbdb_test
