#pragma once
// The records and calls of the storage library cvnpbdb.dll, as the editor and
// the library both see them. Plain C++ with fixed layouts: every offset below
// is part of the binary interface, so each one is checked at compile time.
#include <cstddef>
#include <cstdint>

namespace pbdb {

// Result codes written into every call's result out-parameter.
enum PbResult : int32_t {
    kPbOk = 0,
    kPbNotFound = 2,        // no record with that id, name or fax number
    kPbAccessDenied = 5,    // a change through a read-only handle
    kPbInvalidHandle = 6,   // the handle record describes no phonebook this family serves
    kPbOutOfMemory = 8,
    kPbDamaged = 13,        // the file is not a phonebook, or damaged beyond its last change
    kPbFull = 16,           // the entry limit is reached
    kPbDuplicate = 18,      // entry: same name and fax number; group: same name
    kPbWriteFailed = 29,
    kPbReadFailed = 30,
    kPbBusy = 33,           // another program held the book locked past the wait (ERROR_LOCK_VIOLATION)
    kPbWrongFamily = 50,    // a UTF-16 file through the ANSI calls, or the reverse
    kPbInvalidArgument = 87,
    kPbBufferTooSmall = 122,  // GetOpenReport: the copy's path does not fit
};

constexpr uint16_t kWideSignature = 0x5347;
constexpr uint16_t kAnsiSignature = 0xBB1A;
constexpr uint16_t kNoId = 0xFFFF;          // GetEntry: look up by name and fax; enumeration: start
constexpr uint8_t kKindEntry = 1;
constexpr uint8_t kKindGroup = 2;
constexpr uint16_t kExtraFieldCount = 5;    // organization, unused, mailbox, phone, e-mail
constexpr int kExtraFieldUnits = 60;        // every extra-field buffer, terminator included
constexpr int kCurrentEntryLimit = 2500;    // version bytes 2 and 2
constexpr int kOlderEntryLimit = 1000;

// Extra fields by index.
constexpr int kExtraOrganization = 0;
constexpr int kExtraUnused = 1;      // left empty by the editor
constexpr int kExtraMailbox = 2;     // "%03d", empty for none
constexpr int kExtraPhone = 3;
constexpr int kExtraEmail = 4;

#pragma pack(push, 1)

struct WidePhonebookHandle {
    uint16_t signature;         // kWideSignature while open
    uint8_t versionMajor;       // both 2: current format, entry limit 2500
    uint8_t versionMinor;
    uint16_t fileKind;          // library's: 1 .cpb2, 2 .cpb, 3 .pb; zeroed at close
    uint16_t reserved6;
    uint16_t extraFieldCount;
    uint8_t reserved10[6];
    uint64_t session;           // library's: ties the record to the library's state for the file
    uint8_t reserved24[288];
    uint64_t fileHandle;        // HANDLE; all ones when none. The editor closes it with CloseHandle.
    uint16_t reserved320;
    uint8_t reserved322[6];
    uint64_t reserved328;
    uint16_t reserved336;
    uint8_t reserved338[2];
    uint32_t utf16Flag;         // non-zero for a UTF-16 phonebook
};

struct AnsiPhonebookHandle {
    uint16_t signature;         // kAnsiSignature while open
    uint8_t versionMajor;       // library's copy; the editor reads the wide handle's
    uint8_t versionMinor;
    uint16_t fileKind;          // library's; zeroed at close
    uint16_t reserved6;
    uint16_t extraFieldCount;
    uint8_t reserved10[6];
    uint64_t session;           // library's
    uint8_t reserved24[136];
    uint32_t fileHandle;        // 32-bit HANDLE value; all ones when none. The editor closes it with _lclose.
    uint8_t reserved164[16];
    uint32_t utf16Flag;         // non-zero for a UTF-16 phonebook, which this family does not serve
};

struct WidePBE {
    int16_t id;
    uint16_t memberCount;
    uint16_t reserved4;
    uint8_t kind;               // kKindEntry or kKindGroup
    uint8_t reserved7;
    wchar_t name[32];
    wchar_t fax[47];
    uint16_t padding;
    wchar_t** extraFields;      // extraFieldCount buffers of kExtraFieldUnits units
    uint16_t* members;          // room for the entry limit's number of ids
};

struct AnsiPBE {
    int16_t id;
    uint16_t memberCount;
    uint16_t reserved4;
    uint8_t kind;
    uint8_t reserved7;
    char name[32];
    char fax[47];
    uint8_t padding;
    char** extraFields;         // extraFieldCount buffers of kExtraFieldUnits bytes
    uint16_t* members;
};

#pragma pack(pop)

// An element of a fragment list: the first member of the editor's shared
// pointer count block. The list ends with a null element or a null text.
struct WideFragment {
    const wchar_t* text;        // lower case, ends with '*', at most 32 units with terminator
};
struct AnsiFragment {
    const char* text;           // at most 32 bytes with terminator
};

static_assert(sizeof(wchar_t) == 2);
static_assert(sizeof(WidePhonebookHandle) == 344);
static_assert(offsetof(WidePhonebookHandle, versionMajor) == 2);
static_assert(offsetof(WidePhonebookHandle, versionMinor) == 3);
static_assert(offsetof(WidePhonebookHandle, fileKind) == 4);
static_assert(offsetof(WidePhonebookHandle, reserved6) == 6);
static_assert(offsetof(WidePhonebookHandle, extraFieldCount) == 8);
static_assert(offsetof(WidePhonebookHandle, fileHandle) == 312);
static_assert(offsetof(WidePhonebookHandle, reserved320) == 320);
static_assert(offsetof(WidePhonebookHandle, reserved328) == 328);
static_assert(offsetof(WidePhonebookHandle, reserved336) == 336);
static_assert(offsetof(WidePhonebookHandle, utf16Flag) == 340);
static_assert(sizeof(AnsiPhonebookHandle) == 184);
static_assert(offsetof(AnsiPhonebookHandle, fileKind) == 4);
static_assert(offsetof(AnsiPhonebookHandle, extraFieldCount) == 8);
static_assert(offsetof(AnsiPhonebookHandle, fileHandle) == 160);
static_assert(offsetof(AnsiPhonebookHandle, utf16Flag) == 180);
static_assert(sizeof(WidePBE) == 184);
static_assert(offsetof(WidePBE, memberCount) == 2);
static_assert(offsetof(WidePBE, kind) == 6);
static_assert(offsetof(WidePBE, name) == 8);
static_assert(offsetof(WidePBE, fax) == 72);
static_assert(offsetof(WidePBE, padding) == 166);
static_assert(offsetof(WidePBE, extraFields) == 168);
static_assert(offsetof(WidePBE, members) == 176);
static_assert(sizeof(AnsiPBE) == 104);
static_assert(offsetof(AnsiPBE, name) == 8);
static_assert(offsetof(AnsiPBE, fax) == 40);
static_assert(offsetof(AnsiPBE, padding) == 87);
static_assert(offsetof(AnsiPBE, extraFields) == 88);
static_assert(offsetof(AnsiPBE, members) == 96);

// The calls, in the order of the editor's function table. Every call takes
// its family's handle record first and writes its result code into `result`.
// The library never allocates a record: FreePBE only empties one.
extern "C" {
using WPbCreatePhonebookFn = void (*)(WidePhonebookHandle*, const wchar_t* path, int32_t* result);
using WPbOpenPhonebookFn = void (*)(WidePhonebookHandle*, const wchar_t* path, uint8_t readOnly, int32_t* result);
using WPbFreePBEFn = void (*)(WidePhonebookHandle*, WidePBE*);
// Like FindFirstOrNext2 with one search text split at spaces (null or empty: everything).
using WPbFindFirstOrNextFn = int32_t (*)(WidePhonebookHandle*, WidePBE*, const wchar_t* search, uint16_t* cursor,
                                         int32_t* end);
using WPbFindFirstOrNext2Fn = int32_t (*)(WidePhonebookHandle*, WidePBE*, WideFragment* const* fragments,
                                          uint16_t* cursor, int32_t* end);
using WPbAddEntryFn = void (*)(WidePhonebookHandle*, WidePBE*, int32_t* result);
using WPbGetEntryFn = void (*)(WidePhonebookHandle*, WidePBE*, const wchar_t* name, const wchar_t* fax, uint16_t id,
                               int32_t* result);
using WPbAddToGroupFn = void (*)(WidePhonebookHandle*, uint16_t groupId, uint16_t entryId, int32_t* result);
using WPbModifyEntryFn = void (*)(WidePhonebookHandle*, uint16_t id, WidePBE*, int32_t* result);
using WPbRemoveEntryFn = void (*)(WidePhonebookHandle*, uint16_t id, int32_t* result);
using WPbRemoveFromGroupFn = void (*)(WidePhonebookHandle*, uint16_t groupId, uint16_t entryId, int32_t* result);

using PbCreatePhonebookFn = void (*)(AnsiPhonebookHandle*, const char* path, int32_t* result);
using PbOpenPhonebookFn = void (*)(AnsiPhonebookHandle*, const char* path, uint8_t readOnly, int32_t* result);
using PbFreePBEFn = void (*)(AnsiPhonebookHandle*, AnsiPBE*);
using PbFindFirstOrNextFn = int32_t (*)(AnsiPhonebookHandle*, AnsiPBE*, const char* search, uint16_t* cursor,
                                        int32_t* end);
using PbFindFirstOrNext2Fn = int32_t (*)(AnsiPhonebookHandle*, AnsiPBE*, AnsiFragment* const* fragments,
                                         uint16_t* cursor, int32_t* end);
using PbAddEntryFn = void (*)(AnsiPhonebookHandle*, AnsiPBE*, int32_t* result);
using PbGetEntryFn = void (*)(AnsiPhonebookHandle*, AnsiPBE*, const char* name, const char* fax, uint16_t id,
                              int32_t* result);
using PbAddToGroupFn = void (*)(AnsiPhonebookHandle*, uint16_t groupId, uint16_t entryId, int32_t* result);
using PbModifyEntryFn = void (*)(AnsiPhonebookHandle*, uint16_t id, AnsiPBE*, int32_t* result);
using PbRemoveEntryFn = void (*)(AnsiPhonebookHandle*, uint16_t id, int32_t* result);
using PbRemoveFromGroupFn = void (*)(AnsiPhonebookHandle*, uint16_t groupId, uint16_t entryId, int32_t* result);

// Optional calls, found by name; a caller that does without them loses
// nothing but speed and the report. Changes made between BeginChanges and
// EndChanges on one handle reach the disk together at EndChanges (or never,
// when the handle is closed first and the power fails); groups nest.
// GetOpenReport tells what opening the handle found: damageFound non-zero
// when changes behind a break in the log could not be read, and copyPath
// (copyPathSize units, terminator included) the full path of the copy of
// the file as it was, kept beside it, or an empty text when none was kept.
using WPbBeginChangesFn = void (*)(WidePhonebookHandle*, int32_t* result);
using WPbEndChangesFn = void (*)(WidePhonebookHandle*, int32_t* result);
using WPbGetOpenReportFn = void (*)(WidePhonebookHandle*, int32_t* damageFound, wchar_t* copyPath,
                                    uint32_t copyPathSize, int32_t* result);
// GetFindResult tells why the last FindFirstOrNext or FindFirstOrNext2 step
// through the handle ended: 0 when it read the book (a record came back, or
// the end of the records), else why the book could not be read (33 busy,
// 6 the handle no longer describes its phonebook, 13, 30, ...). A listing
// that ended early for such a reason is not a book without records.
using WPbGetFindResultFn = void (*)(WidePhonebookHandle*, int32_t* stepResult, int32_t* result);
using PbGetFindResultFn = void (*)(AnsiPhonebookHandle*, int32_t* stepResult, int32_t* result);
using PbBeginChangesFn = void (*)(AnsiPhonebookHandle*, int32_t* result);
using PbEndChangesFn = void (*)(AnsiPhonebookHandle*, int32_t* result);
using PbGetOpenReportFn = void (*)(AnsiPhonebookHandle*, int32_t* damageFound, char* copyPath, uint32_t copyPathSize,
                                   int32_t* result);
}

}  // namespace pbdb
