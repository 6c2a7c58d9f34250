#include "exchange/Ldif.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "exchange/LdifLines.h"
#include "exchange/RecipientAttributes.h"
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

// Reads the records of a file; what it does with them is its caller's.
class Records {
public:
    explicit Records(std::wstring_view text) : lines_(text) {}

    using Done = std::function<bool(Record&)>;
    // Calls done(record) for each record of the file, until it returns false.
    void ForEach(const Done& done) {
        for (;;) {
            const LdifLines::Line line = lines_.Next();
            if (line == LdifLines::Line::kEnd) break;
            if (line == LdifLines::Line::kBlank) {
                if (!Finish(done)) return;
                continue;
            }
            const Slot slot = SlotOf(lines_.Type());
            // A dn line begins a record, even where the blank line before it
            // is missing; a line outside a record (the version) is none of it.
            if (slot == kDn) {
                if (!Finish(done)) return;
                record_.open = true;
                record_.dn = DnKey(lines_.Value());
            }
            if (!record_.open || record_.change || slot == kDn || slot == kUnused) continue;
            if (slot < kKeptValues) {
                if (record_.values[slot].empty()) record_.values[slot] = lines_.Value();
            } else if (slot == kChangeType) {
                record_.change = cvn::MakeLower(lines_.Value()) != L"add";
            } else if (slot == kObjectClass) {
                record_.list = record_.list || IsListClass(lines_.Value());
            } else {
                const std::wstring member = lines_.Value();
                std::wstring key = DnKey(slot == kUniqueMember ? WithoutUid(member) : member);
                if (!key.empty()) record_.members.push_back(std::move(key));
            }
        }
        Finish(done);
    }

private:
    bool Finish(const Done& done) {
        Record record;
        std::swap(record, record_);
        if (!record.open || record.change) return true;
        return done(record);
    }

    LdifLines lines_;
    Record record_;
};

// The attribute each kept slot stands for in the shared recipient mapping.
constexpr const wchar_t* kSlotAttributes[kKeptValues] = {
    L"displayName", L"cn", L"givenName", L"sn", L"facsimileTelephoneNumber", L"o",
    L"company", L"telephoneNumber", L"mobile", L"homePhone", L"mail",
};

// The recipient a record of a person stands for; false for a record that
// holds none of the fields.
bool RecipientOf(const Record& record, EntryFields& fields) {
    FirstValues values;
    for (size_t slot = 0; slot < kKeptValues; ++slot) values.Add(kSlotAttributes[slot], record.values[slot]);
    fields = RecipientFields(LdifRecipientAttributes(), values);
    return !(fields == EntryFields{});
}

// The groups of the entries, by their DNs, from the file's lists: lists of
// one name are one group, in the order the lists first come; each member
// costs one look-up, and a DN gets each group once.
class Groups {
public:
    explicit Groups(std::wstring_view text) {
        std::unordered_map<std::wstring, size_t> groupOfName;
        Records(text).ForEach([&](Record& record) {
            if (!record.list || record.values[kCn].empty()) return true;
            std::wstring name = ListName(record.values[kCn]);
            const auto [named, added] = groupOfName.emplace(name, names_.size());
            if (added) names_.push_back(std::move(name));
            for (std::wstring& member : record.members) {
                std::vector<size_t>& groups = ofDn_[std::move(member)];
                if (groups.empty() || groups.back() != named->second) groups.push_back(named->second);
            }
            return true;
        });
    }

    // The groups of the entry of this DN; the first entry of a DN takes them
    // (a DN names one entry of a directory).
    std::vector<std::wstring> Take(const std::wstring& dn) {
        std::vector<std::wstring> names;
        auto it = ofDn_.find(dn);
        if (it == ofDn_.end()) return names;
        // In the order the groups first come, each once.
        std::vector<size_t>& groups = it->second;
        std::sort(groups.begin(), groups.end());
        groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
        for (size_t group : groups) names.push_back(names_[group]);
        ofDn_.erase(it);
        return names;
    }

private:
    std::vector<std::wstring> names_;
    std::unordered_map<std::wstring, std::vector<size_t>> ofDn_;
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

void ReadLdif(std::wstring_view text, const std::function<bool(ImportedContact&&)>& take) {
    // Lists may come before or after their members: they are read first,
    // and then the people, one at a time.
    Groups groups(text);
    Records(text).ForEach([&](Record& record) {
        ImportedContact contact;
        if (record.list || !RecipientOf(record, contact.fields)) return true;
        if (!record.dn.empty()) contact.groups = groups.Take(record.dn);
        return take(std::move(contact));
    });
}

std::vector<ImportedContact> ReadLdif(std::wstring_view text) {
    std::vector<ImportedContact> contacts;
    ReadLdif(text, [&](ImportedContact&& contact) {
        contacts.push_back(std::move(contact));
        return true;
    });
    return contacts;
}
