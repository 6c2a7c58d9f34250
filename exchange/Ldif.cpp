#include "exchange/Ldif.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "exchange/LdifLines.h"
#include "shell/util/CorvaneString.h"

namespace {

// What the reader keeps of an attribute, by its type and the types' other
// names (RFC 4519) that files use.
enum Slot {
    kDisplayName,
    kCn,
    kGivenName,
    kSn,
    kFax,
    kO,
    kCompany,
    kPhone,
    kMobile,
    kHomePhone,
    kMail,
    kKeptValues,  // the slots above keep their first value that is not empty
    kDn = kKeptValues,
    kChangeType,
    kObjectClass,
    kMember,
    kUniqueMember,
    kUnused,
};

struct TypeSlot {
    std::string_view type;
    Slot slot;
};
constexpr TypeSlot kTypes[] = {
    {"dn", kDn},
    {"changetype", kChangeType},
    {"objectclass", kObjectClass},
    {"displayname", kDisplayName},
    {"cn", kCn},
    {"commonname", kCn},
    {"givenname", kGivenName},
    {"gn", kGivenName},
    {"sn", kSn},
    {"surname", kSn},
    {"facsimiletelephonenumber", kFax},
    {"fax", kFax},
    {"o", kO},
    {"organizationname", kO},
    {"company", kCompany},
    {"telephonenumber", kPhone},
    {"mobile", kMobile},
    {"mobiletelephonenumber", kMobile},
    {"homephone", kHomePhone},
    {"hometelephonenumber", kHomePhone},
    {"mail", kMail},
    {"rfc822mailbox", kMail},
    {"member", kMember},
    {"uniquemember", kUniqueMember},
};

Slot SlotOf(const std::string& type) {
    for (const TypeSlot& known : kTypes) {
        if (known.type == type) return known.slot;
    }
    return kUnused;
}

bool IsListClass(const std::wstring& objectClass) {
    const std::wstring lower = cvn::MakeLower(objectClass);
    return lower == L"groupofnames" || lower == L"groupofuniquenames" || lower == L"group";
}

bool IsDnSeparator(wchar_t c) {
    return c == L',' || c == L'=' || c == L'+';
}

// A DN as lists name their members: neither case nor the spaces around its
// separators count.
std::wstring DnKey(std::wstring_view dn) {
    std::wstring key;
    key.reserve(dn.size());
    for (size_t i = 0; i < dn.size(); ++i) {
        if (dn[i] != L' ') {
            key.push_back(dn[i]);
            continue;
        }
        size_t end = i;
        while (end < dn.size() && dn[end] == L' ') ++end;
        const bool nextToSeparator =
            key.empty() || IsDnSeparator(key.back()) || end == dn.size() || IsDnSeparator(dn[end]);
        if (!nextToSeparator) key.append(end - i, L' ');
        i = end - 1;
    }
    return cvn::MakeLower(key);
}

// A uniqueMember value may end in the member's unique id: "dn#'0101'B".
std::wstring_view WithoutUid(std::wstring_view member) {
    const size_t hash = member.rfind(L"#'");
    if (hash != std::wstring_view::npos && member.size() >= hash + 4 && member.substr(member.size() - 2) == L"'B") {
        member = member.substr(0, hash);
    }
    return member;
}

std::wstring ListName(std::wstring name) {
    if (name.size() > kLdifListNameRoom) {
        size_t room = kLdifListNameRoom;
        if (name[room - 1] >= 0xD800 && name[room - 1] <= 0xDBFF) --room;  // not half a character
        name.resize(room);
    }
    return name;
}

struct Record {
    bool open = false;    // a dn line began it
    bool change = false;  // a change record other than an addition
    bool list = false;
    std::wstring dn;      // as DnKey gives it
    std::wstring values[kKeptValues];
    std::vector<std::wstring> members;
};

struct List {
    std::wstring name;
    std::vector<std::wstring> members;
};

class Reader {
public:
    std::vector<ImportedContact> contacts;

    void Read(std::wstring_view text) {
        LdifLines lines(text);
        for (;;) {
            const LdifLines::Line line = lines.Next();
            if (line == LdifLines::Line::kEnd) break;
            if (line == LdifLines::Line::kBlank) {
                Finish();
                continue;
            }
            const Slot slot = SlotOf(lines.Type());
            // A dn line begins a record, even where the blank line before it
            // is missing; a line outside a record (the version) is none of it.
            if (slot == kDn) {
                Finish();
                record_.open = true;
                record_.dn = DnKey(lines.Value());
            }
            if (!record_.open || record_.change || slot == kDn || slot == kUnused) continue;
            if (slot < kKeptValues) {
                if (record_.values[slot].empty()) record_.values[slot] = lines.Value();
            } else if (slot == kChangeType) {
                record_.change = cvn::MakeLower(lines.Value()) != L"add";
            } else if (slot == kObjectClass) {
                record_.list = record_.list || IsListClass(lines.Value());
            } else {
                const std::wstring member = lines.Value();
                std::wstring key = DnKey(slot == kUniqueMember ? WithoutUid(member) : member);
                if (!key.empty()) record_.members.push_back(std::move(key));
            }
        }
        Finish();
        PutMembersInLists();
    }

private:
    void Finish() {
        Record record = std::move(record_);
        record_ = Record{};
        if (record.change) return;
        const std::wstring* v = record.values;
        if (record.list) {
            if (!v[kCn].empty()) lists_.push_back({ListName(v[kCn]), std::move(record.members)});
            return;
        }
        EntryFields fields;
        fields.organization = !v[kO].empty() ? v[kO] : v[kCompany];
        if (!v[kDisplayName].empty()) {
            fields.name = v[kDisplayName];
        } else if (!v[kCn].empty()) {
            fields.name = v[kCn];
        } else if (!v[kGivenName].empty() || !v[kSn].empty()) {
            fields.name = v[kGivenName] + (v[kGivenName].empty() || v[kSn].empty() ? L"" : L" ") + v[kSn];
        } else {
            fields.name = fields.organization;
        }
        fields.fax = v[kFax];
        fields.phone = !v[kPhone].empty() ? v[kPhone] : !v[kMobile].empty() ? v[kMobile] : v[kHomePhone];
        fields.email = v[kMail];
        if (fields == EntryFields{}) return;
        contacts.push_back({std::move(fields), {}});
        dns_.push_back(std::move(record.dn));
    }

    // Lists of one name are one group; a member DN names the first entry of
    // that DN (a DN names one entry of a directory). Each member costs one
    // look-up, and an entry gets each group once.
    void PutMembersInLists() {
        if (lists_.empty()) return;
        std::unordered_map<std::wstring_view, size_t> entryOfDn;
        entryOfDn.reserve(dns_.size());
        for (size_t i = 0; i < dns_.size(); ++i) {
            if (!dns_[i].empty()) entryOfDn.emplace(dns_[i], i);
        }
        std::unordered_map<std::wstring_view, size_t> groupOfName;
        std::vector<std::vector<const List*>> groups;
        for (const List& list : lists_) {
            const auto [named, added] = groupOfName.emplace(list.name, groups.size());
            if (added) groups.emplace_back();
            groups[named->second].push_back(&list);
        }
        std::vector<size_t> lastGroup(contacts.size(), SIZE_MAX);
        for (size_t group = 0; group < groups.size(); ++group) {
            for (const List* list : groups[group]) {
                for (const std::wstring& member : list->members) {
                    const auto entry = entryOfDn.find(member);
                    if (entry == entryOfDn.end() || lastGroup[entry->second] == group) continue;
                    lastGroup[entry->second] = group;
                    contacts[entry->second].groups.push_back(list->name);
                }
            }
        }
    }

    Record record_;
    std::vector<std::wstring> dns_;  // of each contact
    std::vector<List> lists_;
};

}  // namespace

bool LooksLikeLdif(std::wstring_view text) {
    LdifLines lines(text);
    LdifLines::Line line;
    while ((line = lines.Next()) == LdifLines::Line::kBlank) {
    }
    if (line != LdifLines::Line::kAttribute) return false;
    if (lines.Type() == "version") return lines.Value() == L"1";
    // A first cell "dn:" of delimited text is followed by no attribute line.
    return lines.Type() == "dn" && lines.Next() == LdifLines::Line::kAttribute && !lines.Type().empty();
}

std::vector<ImportedContact> ReadLdif(std::wstring_view text) {
    Reader reader;
    reader.Read(text);
    return std::move(reader.contacts);
}
