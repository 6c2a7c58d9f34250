// Scripted storage libraries for the cases the real one cannot show. One
// source, built several times with one behaviour each:
//   FAKE_NO_WIDE_REMOVE_FROM_GROUP  the wide family lacks one of its eleven names
//   FAKE_PING_PONG                  each family claims the file is the other's
//   FAKE_ENDLESS                    the enumeration never ends
//   FAKE_UNSIGNED_OPEN              opening "succeeds" with a file handle but no signature
//   FAKE_ODD_GROUPS                 (wide) a group lists a group and a missing id among
//                                   its members, a group is found by name and fax, and
//                                   any id is taken as a member
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "store/StorageRecords.h"

using namespace pbdb;

// Answers the storage calls of a wide (WPb) and an ANSI (Pb) function family from a script,
// keeping no records in the file. Opening yields a real file handle and a filled handle structure,
// whose utf16Flag tells the store which family the book belongs to. Calls with a result pointer
// return 1 and set it to 0 on success, or return 0 and set it to non-zero on failure; enumerations
// report through their end flag instead. The id counter, the group's member list and the ANSI
// listing position are globals or statics that outlive a single call. C linkage keeps the exported
// names plain for lookup by name.
#define EXPORT extern "C" __declspec(dllexport)

namespace {
// Shared by both families and not reset on opening, so ids carry on from one listing to the next.
int16_t g_nextId = 1;

// A real file handle, so that the editor's CloseHandle/_lclose close something.
HANDLE OpenAny(const void* path, bool wide) {
    // OPEN_ALWAYS creates a missing file, so tests can open a book they never made. Deletion is
    // not shared: a handle the store forgets to close makes DeleteFileW fail, which the tests use
    // as proof of release.
    return wide ? ::CreateFileW(static_cast<const wchar_t*>(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, 0, nullptr)
                : ::CreateFileA(static_cast<const char*>(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, 0, nullptr);
}

// Copies at most 31 characters and writes no terminator after the name, so the caller must pass a
// zeroed record.
template <typename Record, typename Char>
void FillEntry(Record* r, const char* name) {
    r->id = g_nextId++;
    r->kind = kKindEntry;
    for (size_t i = 0; name[i] && i < 31; ++i) r->name[i] = static_cast<Char>(name[i]);
    r->fax[0] = '1';
    r->fax[1] = 0;
}

#ifdef FAKE_ODD_GROUPS
// The whole book: 1 group Team (members 2, 3 and the missing 9), 2 entry
// Bert/2, 3 group Crew with the fax 9, 4 entry Dora/4.
struct OddRecord {
    int16_t id;
    uint8_t kind;
    const wchar_t* name;
    const wchar_t* fax;
};
// Member id 9 has no row here, so looking it up fails like a deleted record.
constexpr OddRecord kOddBook[] = {
    {1, kKindGroup, L"Team", L""},
    {2, kKindEntry, L"Bert", L"2"},
    {3, kKindGroup, L"Crew", L"9"},
    {4, kKindEntry, L"Dora", L"4"},
};
// Room for eight: the three starting members and five added ones.
uint16_t g_teamMembers[8];
uint16_t g_teamCount = 0;

// Runs on each opening, so members added in an earlier one do not carry over.
void ResetOddBook() {
    g_teamMembers[0] = 2;
    g_teamMembers[1] = 3;
    g_teamMembers[2] = 9;
    g_teamCount = 3;
}

void FillOdd(const OddRecord& from, WidePBE* r) {
    r->id = from.id;
    r->kind = from.kind;
    ::lstrcpynW(r->name, from.name, 32);
    ::lstrcpynW(r->fax, from.fax, 47);
    // Cleared first because the caller may reuse a record. Crew is a group too, but keeps 0
    // members.
    r->memberCount = 0;
    if (from.id == 1) {
        for (uint16_t i = 0; i < g_teamCount; ++i) r->members[i] = g_teamMembers[i];
        r->memberCount = g_teamCount;
    }
}
#endif
}  // namespace

EXPORT int32_t WPbCreatePhonebook(WidePhonebookHandle*, const wchar_t*, int32_t* result) {
    *result = 1;
    return 0;
}

// Accepts any path. The cases below change single fields after the normal ones are set.
EXPORT int32_t WPbOpenPhonebook(WidePhonebookHandle* h, const wchar_t* path, uint8_t, int32_t* result) {
    h->signature = kWideSignature;
    h->versionMajor = 1;
    h->versionMinor = 1;
    h->extraFieldCount = 5;
    h->fileHandle = reinterpret_cast<uintptr_t>(OpenAny(path, true));
#ifdef FAKE_PING_PONG
    // Denies being a wide book while the ANSI family claims the opposite, so each opening sends
    // the store to the other family.
    h->utf16Flag = 0;
#else
    h->utf16Flag = 1;
#endif
#ifdef FAKE_UNSIGNED_OPEN
    // The file handle set above stays open, leaving the store to close it after refusing the book.
    h->signature = 0;
#endif
#ifdef FAKE_ODD_GROUPS
    ResetOddBook();
#endif
    *result = 0;
    return 1;
}

// Does no work, but the name must be exported: the store drops a family that lacks one.
EXPORT void WPbFreePBE() {}
EXPORT void WPbFindFirstOrNext() {}

EXPORT int32_t WPbFindFirstOrNext2(WidePhonebookHandle*, WidePBE* r, const void*, uint16_t*, int32_t* end) {
#ifdef FAKE_ENDLESS
    // The end flag stays 0 for good, so the caller's own limit has to stop the loop.
    FillEntry<WidePBE, wchar_t>(r, "Endless");
    *end = 0;
    return 1;
#else
    (void)r;
    *end = 1;
    return 0;
#endif
}

// Hands out an id but stores nothing; the record cannot be fetched later.
EXPORT int32_t WPbAddEntry(WidePhonebookHandle*, WidePBE* r, int32_t* result) {
    r->id = g_nextId++;
    *result = 0;
    return 1;
}
#ifdef FAKE_ODD_GROUPS
EXPORT int32_t WPbGetEntry(WidePhonebookHandle*, WidePBE* r, const wchar_t* name, const wchar_t* fax, uint16_t id,
                           int32_t* result) {
    for (const OddRecord& record : kOddBook) {
        // Id 0xFFFF asks for a search by name and fax, both of which must match. Crew with fax 9
        // thus finds record 3, while id 2 finds Bert without looking at the texts.
        const bool byId = id != 0xFFFF && record.id == id;
        const bool byName = id == 0xFFFF && ::lstrcmpW(record.name, name) == 0 && ::lstrcmpW(record.fax, fax) == 0;
        if (byId || byName) {
            FillOdd(record, r);
            *result = 0;
            return 1;
        }
    }
    *result = 2;
    return 0;
}
EXPORT int32_t WPbAddToGroup(WidePhonebookHandle*, uint16_t group, uint16_t member, int32_t* result) {
    // Neither kind nor existence is checked, so a refusal seen by a test comes from the store.
    // Adding Dora turns 2, 3, 9 into 2, 3, 9, 4.
    if (group == 1 && g_teamCount < 8) g_teamMembers[g_teamCount++] = member;
    *result = 0;
    return 1;
}
#else
EXPORT int32_t WPbGetEntry(WidePhonebookHandle*, WidePBE*, const wchar_t*, const wchar_t*, uint16_t, int32_t* result) {
    *result = 1;
    return 0;
}
EXPORT int32_t WPbAddToGroup(WidePhonebookHandle*, uint16_t, uint16_t, int32_t* result) {
    *result = 0;
    return 1;
}
#endif
EXPORT int32_t WPbModifyEntry(WidePhonebookHandle*, uint16_t, WidePBE*, int32_t* result) {
    *result = 0;
    return 1;
}
EXPORT int32_t WPbRemoveEntry(WidePhonebookHandle*, uint16_t, int32_t* result) {
    *result = 0;
    return 1;
}
#ifndef FAKE_NO_WIDE_REMOVE_FROM_GROUP
EXPORT int32_t WPbRemoveFromGroup(WidePhonebookHandle*, uint16_t, uint16_t, int32_t* result) {
    *result = 0;
    return 1;
}
#endif

// --- ANSI family
EXPORT int32_t PbCreatePhonebook(AnsiPhonebookHandle*, const char*, int32_t* result) {
    *result = 1;
    return 0;
}
EXPORT int32_t PbOpenPhonebook(AnsiPhonebookHandle* h, const char* path, uint8_t, int32_t* result) {
    h->signature = kAnsiSignature;
    h->extraFieldCount = 5;
    // Windows handles carry 32 significant bits even in 64-bit processes, so narrowing loses
    // nothing.
    h->fileHandle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(OpenAny(path, false)));
#ifdef FAKE_PING_PONG
    h->utf16Flag = 1;
#else
    h->utf16Flag = 0;
#endif
#ifdef FAKE_UNSIGNED_OPEN
    h->signature = 0;
#endif
    *result = 0;
    return 1;
}
EXPORT void PbFreePBE() {}
EXPORT void PbFindFirstOrNext() {}
EXPORT int32_t PbFindFirstOrNext2(AnsiPhonebookHandle*, AnsiPBE* r, const void*, uint16_t*, int32_t* end) {
    // The position lives here and not in the caller's arguments. Three calls give Alpha, Beta and
    // Gamma; the fourth reports the end and rewinds, so a listing must run to its end for the next
    // to start at Alpha.
    static int given = 0;
    if (given < 3) {
        FillEntry<AnsiPBE, char>(r, given == 0 ? "Alpha" : given == 1 ? "Beta" : "Gamma");
        ++given;
        *end = 0;
        return 1;
    }
    given = 0;
    *end = 1;
    return 0;
}
EXPORT int32_t PbAddEntry(AnsiPhonebookHandle*, AnsiPBE* r, int32_t* result) {
    r->id = g_nextId++;
    *result = 0;
    return 1;
}
EXPORT int32_t PbGetEntry(AnsiPhonebookHandle*, AnsiPBE*, const char*, const char*, uint16_t, int32_t* result) {
    *result = 1;
    return 0;
}
EXPORT int32_t PbAddToGroup(AnsiPhonebookHandle*, uint16_t, uint16_t, int32_t* result) {
    *result = 0;
    return 1;
}
EXPORT int32_t PbModifyEntry(AnsiPhonebookHandle*, uint16_t, AnsiPBE*, int32_t* result) {
    *result = 0;
    return 1;
}
EXPORT int32_t PbRemoveEntry(AnsiPhonebookHandle*, uint16_t, int32_t* result) {
    *result = 0;
    return 1;
}
// Reports success without touching anything, as the ANSI family keeps no groups.
EXPORT int32_t PbRemoveFromGroup(AnsiPhonebookHandle*, uint16_t, uint16_t, int32_t* result) {
    *result = 0;
    return 1;
}
