#include "tools/pbtool/Book.h"

#include <algorithm>
#include <cstring>

#include "tools/pbtool/Text.h"

namespace pbtool {
namespace {

// Takes the field as an array reference so that N is its real size. A text that is too long is cut
// without notice to leave room for the final null: with N = 4, "abcd" is stored as "abc".
template <typename Char, size_t N>
void Put(Char (&field)[N], const std::basic_string<Char>& text) {
    const size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.data(), n, field);
    field[n] = 0;
}

// The extra fields are reached through a pointer, which carries no size, so the limit comes from
// kExtraFieldUnits; that count includes the final null.
template <typename Char>
void PutExtra(Char* field, const std::basic_string<Char>& text) {
    const size_t n = std::min(text.size(), static_cast<size_t>(pbdb::kExtraFieldUnits - 1));
    std::copy_n(text.data(), n, field);
    field[n] = 0;
}

// Copies everything out of the record, so the Item stays valid after the record is cleared or goes
// out of scope. Only the first memberCount slots are taken; a count of 0 gives an empty list.
Item FromWide(const pbdb::WidePBE& pbe) {
    Item item;
    item.id = pbe.id;
    item.kind = pbe.kind;
    item.name = pbe.name;
    item.fax = pbe.fax;
    for (int i = 0; i < pbdb::kExtraFieldCount; ++i) item.extras[i] = pbe.extraFields[i];
    item.members.assign(pbe.members, pbe.members + pbe.memberCount);
    return item;
}

Item FromAnsiRecord(const pbdb::AnsiPBE& pbe) {
    Item item;
    item.id = pbe.id;
    item.kind = pbe.kind;
    item.name = FromAnsi(pbe.name);
    item.fax = FromAnsi(pbe.fax);
    for (int i = 0; i < pbdb::kExtraFieldCount; ++i) item.extras[i] = FromAnsi(pbe.extraFields[i]);
    item.members.assign(pbe.members, pbe.members + pbe.memberCount);
    return item;
}

}  // namespace

int32_t Book::Create(const std::wstring& path) {
    // The starting value -1 is what the caller sees if the call writes no result. The other
    // methods start the same way.
    int32_t result = -1;
    lib_.wide.CreatePhonebook(&wide_.h, path.c_str(), &result);
    utf16_ = true;
    limit_ = pbdb::kCurrentEntryLimit;
    return result;
}

// The editor's way: the wide calls first; a file they report as 8-bit is
// closed and opened again through the ANSI calls.
int32_t Book::Open(const std::wstring& path, bool readOnly) {
    int32_t result = -1;
    lib_.wide.OpenPhonebook(&wide_.h, path.c_str(), readOnly ? 1 : 0, &result);
    if (result != pbdb::kPbOk) return result;
    // Only version 2.2 exactly gets the current limit; 2.1, for example, gets the older one. This
    // is settled before the 8-bit branch, so a book reopened through the ANSI calls keeps the
    // limit found here.
    const bool current = wide_.h.versionMajor == 2 && wide_.h.versionMinor == 2;
    limit_ = current ? pbdb::kCurrentEntryLimit : pbdb::kOlderEntryLimit;
    // From here on the flag routes every call, so it must be set before OpenAnsi runs: 0 in the
    // header means that all later work goes through ansi_.
    utf16_ = wide_.h.utf16Flag != 0;
    if (utf16_) return result;
    wide_.Close();
    return OpenAnsi(path, readOnly);
}

// Relies on Open for utf16_ and limit_ and changes neither. The path goes through the ANSI code
// page as well, since this family takes no wide texts.
int32_t Book::OpenAnsi(const std::wstring& path, bool readOnly) {
    int32_t result = -1;
    lib_.ansi.OpenPhonebook(&ansi_.h, ToAnsi(path).c_str(), readOnly ? 1 : 0, &result);
    return result;
}

// Writes the id from the record back into the item. Callers that build groups depend on that id,
// so they must keep the item they passed, not an earlier copy. The id is overwritten whatever the
// result is, and means something only when the result is 0.
int32_t Book::Add(Item* item) {
    int32_t result = -1;
    if (utf16_) {
        pbdb::WideRecord record;
        record.pbe.kind = static_cast<uint8_t>(item->kind);
        Put(record.pbe.name, item->name);
        Put(record.pbe.fax, item->fax);
        for (int i = 0; i < pbdb::kExtraFieldCount; ++i) PutExtra(record.extra(i), item->extras[i]);
        lib_.wide.AddEntry(&wide_.h, &record.pbe, &result);
        item->id = record.pbe.id;
    } else {
        pbdb::AnsiRecord record;
        record.pbe.kind = static_cast<uint8_t>(item->kind);
        Put(record.pbe.name, ToAnsi(item->name));
        Put(record.pbe.fax, ToAnsi(item->fax));
        for (int i = 0; i < pbdb::kExtraFieldCount; ++i) PutExtra(record.extra(i), ToAnsi(item->extras[i]));
        lib_.ansi.AddEntry(&ansi_.h, &record.pbe, &result);
        item->id = record.pbe.id;
    }
    return result;
}

// Looks a record up by id alone: the name and fax are passed empty. Find does the reverse, passing
// kNoId with the two texts. Both leave *out untouched unless the library reports success.
int32_t Book::Get(uint16_t id, Item* out) {
    int32_t result = -1;
    if (utf16_) {
        pbdb::WideRecord record;
        lib_.wide.GetEntry(&wide_.h, &record.pbe, L"", L"", id, &result);
        if (result == pbdb::kPbOk) *out = FromWide(record.pbe);
    } else {
        pbdb::AnsiRecord record;
        lib_.ansi.GetEntry(&ansi_.h, &record.pbe, "", "", id, &result);
        if (result == pbdb::kPbOk) *out = FromAnsiRecord(record.pbe);
    }
    return result;
}

int32_t Book::Find(const std::wstring& name, const std::wstring& fax, Item* out) {
    int32_t result = -1;
    if (utf16_) {
        pbdb::WideRecord record;
        lib_.wide.GetEntry(&wide_.h, &record.pbe, name.c_str(), fax.c_str(), pbdb::kNoId, &result);
        if (result == pbdb::kPbOk) *out = FromWide(record.pbe);
    } else {
        pbdb::AnsiRecord record;
        // The temporary strings made by ToAnsi live until the end of this full statement, so their
        // pointers hold for the whole call. Storing c_str() in a variable first would leave it
        // dangling.
        lib_.ansi.GetEntry(&ansi_.h, &record.pbe, ToAnsi(name).c_str(), ToAnsi(fax).c_str(), pbdb::kNoId, &result);
        if (result == pbdb::kPbOk) *out = FromAnsiRecord(record.pbe);
    }
    return result;
}

int32_t Book::FindOfKind(int kind, const std::wstring& name, const std::wstring& fax, Item* out) {
    const int32_t found = Find(name, fax, out);
    if (found != pbdb::kPbOk || out->kind == kind) return found;
    // The library prefers the entry of a name: the other kind is looked for.
    for (const Item& item : List(L"")) {
        if (item.kind == kind && item.name == name && (kind == pbdb::kKindGroup || item.fax == fax)) {
            *out = item;
            return pbdb::kPbOk;
        }
    }
    return pbdb::kPbNotFound;
}

int32_t Book::AddMember(uint16_t group, uint16_t entry) {
    int32_t result = -1;
    if (utf16_) lib_.wide.AddToGroup(&wide_.h, group, entry, &result);
    else lib_.ansi.AddToGroup(&ansi_.h, group, entry, &result);
    return result;
}

int32_t Book::RemoveMember(uint16_t group, uint16_t entry) {
    int32_t result = -1;
    if (utf16_) lib_.wide.RemoveFromGroup(&wide_.h, group, entry, &result);
    else lib_.ansi.RemoveFromGroup(&ansi_.h, group, entry, &result);
    return result;
}

// Sends kind, name, fax and all extra fields together, so an item with a blank field sends a
// blank. To change one text, start from an Item filled by Get. The members are not sent; they
// change through AddMember and RemoveMember.
int32_t Book::Modify(const Item& item) {
    int32_t result = -1;
    const auto id = static_cast<uint16_t>(item.id);
    if (utf16_) {
        pbdb::WideRecord record;
        record.pbe.kind = static_cast<uint8_t>(item.kind);
        Put(record.pbe.name, item.name);
        Put(record.pbe.fax, item.fax);
        for (int i = 0; i < pbdb::kExtraFieldCount; ++i) PutExtra(record.extra(i), item.extras[i]);
        lib_.wide.ModifyEntry(&wide_.h, id, &record.pbe, &result);
    } else {
        pbdb::AnsiRecord record;
        record.pbe.kind = static_cast<uint8_t>(item.kind);
        Put(record.pbe.name, ToAnsi(item.name));
        Put(record.pbe.fax, ToAnsi(item.fax));
        for (int i = 0; i < pbdb::kExtraFieldCount; ++i) PutExtra(record.extra(i), ToAnsi(item.extras[i]));
        lib_.ansi.ModifyEntry(&ansi_.h, id, &record.pbe, &result);
    }
    return result;
}

int32_t Book::Remove(uint16_t id) {
    int32_t result = -1;
    if (utf16_) lib_.wide.RemoveEntry(&wide_.h, id, &result);
    else lib_.ansi.RemoveEntry(&ansi_.h, id, &result);
    return result;
}

int32_t Book::BeginChanges() {
    int32_t result = -1;
    // The two conditions exclude each other through utf16_, so at most one call is made. The
    // pointer is tested because a library may lack these calls.
    if (utf16_ && lib_.wideExtras.BeginChanges) lib_.wideExtras.BeginChanges(&wide_.h, &result);
    if (!utf16_ && lib_.ansiExtras.BeginChanges) lib_.ansiExtras.BeginChanges(&ansi_.h, &result);
    return result;
}

void Book::EndChanges() {
    int32_t result = -1;
    if (utf16_ && lib_.wideExtras.EndChanges) lib_.wideExtras.EndChanges(&wide_.h, &result);
    if (!utf16_ && lib_.ansiExtras.EndChanges) lib_.ansiExtras.EndChanges(&ansi_.h, &result);
}

bool Book::OpenReport(bool* damageFound, std::wstring* keptCopy) {
    int32_t damage = 0;
    int32_t result = -1;
    if (utf16_ && lib_.wideExtras.GetOpenReport) {
        // The vector starts out as zeros, so the path reads as an empty text if the library writes
        // none. The size is passed in characters, not bytes.
        std::vector<wchar_t> path(32768);
        lib_.wideExtras.GetOpenReport(&wide_.h, &damage, path.data(), static_cast<uint32_t>(path.size()), &result);
        *keptCopy = path.data();
    } else if (!utf16_ && lib_.ansiExtras.GetOpenReport) {
        std::vector<char> path(32768);
        lib_.ansiExtras.GetOpenReport(&ansi_.h, &damage, path.data(), static_cast<uint32_t>(path.size()), &result);
        *keptCopy = FromAnsi(path.data());
    }
    *damageFound = damage != 0;
    return result == pbdb::kPbOk;
}

std::vector<Item> Book::List(const std::wstring& search, int32_t* why) {
    std::vector<Item> items;
    // kNoId asks for the first match; after that the library moves the cursor itself, and the same
    // variable must be passed on each round.
    uint16_t cursor = pbdb::kNoId;
    int32_t end = 0;
    if (utf16_) {
        pbdb::WideRecord record;
        while (!end) {
            // The record is used again for each match, so it is cleared to keep texts or members
            // of the previous one from showing up in the next.
            record.Clear();
            // The return value and `end` are separate answers: a record that arrives together with
            // `end` is still listed, and a round without a record adds nothing.
            if (lib_.wide.FindFirstOrNext(&wide_.h, &record.pbe, search.c_str(), &cursor, &end))
                items.push_back(FromWide(record.pbe));
        }
    } else {
        pbdb::AnsiRecord record;
        // Converted once, and kept in a variable so that the pointer stays valid through the whole
        // loop.
        const std::string text = ToAnsi(search);
        while (!end) {
            record.Clear();
            if (lib_.ansi.FindFirstOrNext(&ansi_.h, &record.pbe, text.c_str(), &cursor, &end))
                items.push_back(FromAnsiRecord(record.pbe));
        }
    }
    if (why) {
        // An earlier library cannot tell: what it listed is all there is.
        int32_t step = 0;
        // A nonzero result outranks the step: result 33 gives 33 whatever the step is, while
        // result 0 with step 5 gives 5. Both at 0 mean that the book was read.
        int32_t result = 0;
        if (utf16_ && lib_.wideExtras.GetFindResult) lib_.wideExtras.GetFindResult(&wide_.h, &step, &result);
        if (!utf16_ && lib_.ansiExtras.GetFindResult) lib_.ansiExtras.GetFindResult(&ansi_.h, &step, &result);
        *why = result != 0 ? result : step;
    }
    return items;
}

}  // namespace pbtool
