#pragma once
// A small book in memory that takes an import as the store does: it refuses
// a name and fax number it holds (18), and a full disk when told to (112).
// For the engine's tests and its fuzzer; no window, no file.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/ImportEngine.h"

class MemoryBook : public ImportTarget {
public:
    explicit MemoryBook(unsigned limit = 2500) : limit_(limit) {}

    std::vector<Held> Records() override {
        std::vector<Held> held;
        for (size_t i = 0; i < entries.size(); ++i) held.push_back({entries[i].name, entries[i].fax, Id(i)});
        for (size_t i = 0; i < groups.size(); ++i) held.push_back({groups[i].first, L"", GroupId(i)});
        return held;
    }
    unsigned Limit() const override { return limit_; }
    const EntryRules& Rules() const override { return rules_; }
    bool CanHold(std::wstring_view text) const override { return !canHold || canHold(text); }
    StoreResult Add(const EntryFields& fields, uint16_t& id) override {
        if (refuseAfter >= 0 && static_cast<int>(entries.size()) >= refuseAfter) {
            return {StoreOutcome::kRefused, 112};  // a full disk
        }
        for (const EntryFields& e : entries) {
            if (e.name == fields.name && e.fax == fields.fax) return {StoreOutcome::kDuplicate, 18};
        }
        entries.push_back(fields);
        id = Id(entries.size() - 1);
        return {};
    }
    bool PutInGroup(const std::wstring& group, const std::vector<uint16_t>& members) override {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == group; });
        if (it == groups.end()) it = groups.insert(groups.end(), {group, {}});
        for (uint16_t id : members) {
            if (std::find(it->second.begin(), it->second.end(), id) == it->second.end()) it->second.push_back(id);
        }
        return true;
    }

    // The names of the entries, in the order they were added.
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (const EntryFields& e : entries) names.push_back(e.name);
        return names;
    }
    static uint16_t Id(size_t index) { return static_cast<uint16_t>(index + 1); }
    static uint16_t GroupId(size_t index) { return static_cast<uint16_t>(1000 + index); }

    std::vector<EntryFields> entries;
    std::vector<std::pair<std::wstring, std::vector<uint16_t>>> groups;
    std::function<bool(std::wstring_view)> canHold;
    int refuseAfter = -1;

private:
    unsigned limit_;
    EntryRules rules_{L"0123456789 #*+,()-", L"0123456789"};
};
