// The library's exported calls, by their undecorated names (see cvnpbdb.def).
#include "pbdb/win/Family.h"

using pbdb::AnsiTraits;
using pbdb::Family;
using pbdb::WideTraits;
using Wide = Family<WideTraits>;
using Ansi = Family<AnsiTraits>;

extern "C" {

// Makes the file and then opens it as a second step. When the open fails, the new file stays on
// disk, as nothing here deletes it.
void WPbCreatePhonebook(pbdb::WidePhonebookHandle* h, const wchar_t* path, int32_t* result) {
    pbdb::SetResult(result, pbdb::Guarded([&] {
        // The casts give every return of the lambda the type int32_t; a bare PbResult beside the
        // int32_t codes would not let the return type be deduced.
        if (!h || !path || !*path) return static_cast<int32_t>(pbdb::kPbInvalidArgument);
        // Cleared before anything can fail, so a record used earlier does not keep the signature
        // of an open one. The file handle below is set for the same reason: the editor closes what
        // it finds there, and all ones means none.
        h->signature = 0;
        WideTraits::SetFileHandle(*h, INVALID_HANDLE_VALUE);
        if (int32_t code = pbdb::Store::CreateEmpty(path); code != pbdb::kPbOk) return code;
        std::unique_ptr<pbdb::Store> store;
        if (int32_t code = pbdb::Store::Open(path, false, &store); code != pbdb::kPbOk) return code;
        // Reached only when both steps succeeded; until then just the signature and the file
        // handle of the record have been written here.
        Wide::Describe(*h, store);
        return static_cast<int32_t>(pbdb::kPbOk);
    }));
}

// Names with C linkage carry no parameter types, and nothing here compares these functions with
// the function types in PbRecords.h, so a changed parameter must be changed in both places.
void WPbOpenPhonebook(pbdb::WidePhonebookHandle* h, const wchar_t* path, uint8_t readOnly, int32_t* result) {
    Wide::Open(h, path, readOnly, result);
}
void WPbFreePBE(pbdb::WidePhonebookHandle* h, pbdb::WidePBE* record) { Wide::FreePBE(h, record); }
// The int32_t returned is not joined by a result parameter as in the other calls; why a step ended
// is asked for afterwards with WPbGetFindResult.
int32_t WPbFindFirstOrNext(pbdb::WidePhonebookHandle* h, pbdb::WidePBE* record, const wchar_t* search,
                           uint16_t* cursor, int32_t* end) {
    return Wide::FindFirstOrNext(h, record, search, cursor, end);
}
int32_t WPbFindFirstOrNext2(pbdb::WidePhonebookHandle* h, pbdb::WidePBE* record, pbdb::WideFragment* const* list,
                            uint16_t* cursor, int32_t* end) {
    return Wide::FindFirstOrNext2(h, record, list, cursor, end);
}
void WPbAddEntry(pbdb::WidePhonebookHandle* h, pbdb::WidePBE* record, int32_t* result) {
    Wide::AddEntry(h, record, result);
}
// The id decides the lookup: name and fax are the key when it is kNoId.
void WPbGetEntry(pbdb::WidePhonebookHandle* h, pbdb::WidePBE* record, const wchar_t* name, const wchar_t* fax,
                 uint16_t id, int32_t* result) {
    Wide::GetEntry(h, record, name, fax, id, result);
}
// Both ids are uint16_t, so swapping them compiles without a word; the group comes first here, in
// the removing call and in Family.
void WPbAddToGroup(pbdb::WidePhonebookHandle* h, uint16_t groupId, uint16_t entryId, int32_t* result) {
    Wide::AddToGroup(h, groupId, entryId, result);
}
// The id comes before the record here, and it is this argument that names the record to change.
void WPbModifyEntry(pbdb::WidePhonebookHandle* h, uint16_t id, pbdb::WidePBE* record, int32_t* result) {
    Wide::ModifyEntry(h, id, record, result);
}
void WPbRemoveEntry(pbdb::WidePhonebookHandle* h, uint16_t id, int32_t* result) { Wide::RemoveEntry(h, id, result); }
void WPbRemoveFromGroup(pbdb::WidePhonebookHandle* h, uint16_t groupId, uint16_t entryId, int32_t* result) {
    Wide::RemoveFromGroup(h, groupId, entryId, result);
}

// Each call needs its WPbEndChanges on the same handle, also on the caller's error paths, since
// groups nest and the changes wait for the end of the group.
void WPbBeginChanges(pbdb::WidePhonebookHandle* h, int32_t* result) { Wide::BeginChanges(h, result); }
void WPbEndChanges(pbdb::WidePhonebookHandle* h, int32_t* result) { Wide::EndChanges(h, result); }
// Two codes come back: stepResult is about the last find step, result about this call itself.
void WPbGetFindResult(pbdb::WidePhonebookHandle* h, int32_t* stepResult, int32_t* result) {
    Wide::GetFindResult(h, stepResult, result);
}
// copyPathSize counts wchar_t units, not bytes, and includes the terminator: a path of 40
// characters needs 41.
void WPbGetOpenReport(pbdb::WidePhonebookHandle* h, int32_t* damageFound, wchar_t* copyPath, uint32_t copyPathSize,
                      int32_t* result) {
    Wide::GetOpenReport(h, damageFound, copyPath, copyPathSize, result);
}

// New files are always of the current format, which the wide calls serve.
void PbCreatePhonebook(pbdb::AnsiPhonebookHandle*, const char*, int32_t* result) {
    // The parameters are unnamed because they are not used: the handle record stays as it was and
    // no file is made, whatever the path.
    pbdb::SetResult(result, pbdb::kPbWrongFamily);
}
// From here on the calls mirror the wide ones, with the ANSI handle and char texts. A change to
// one family's parameters usually needs its twin changed too.
void PbOpenPhonebook(pbdb::AnsiPhonebookHandle* h, const char* path, uint8_t readOnly, int32_t* result) {
    Ansi::Open(h, path, readOnly, result);
}
void PbFreePBE(pbdb::AnsiPhonebookHandle* h, pbdb::AnsiPBE* record) { Ansi::FreePBE(h, record); }
int32_t PbFindFirstOrNext(pbdb::AnsiPhonebookHandle* h, pbdb::AnsiPBE* record, const char* search, uint16_t* cursor,
                          int32_t* end) {
    return Ansi::FindFirstOrNext(h, record, search, cursor, end);
}
int32_t PbFindFirstOrNext2(pbdb::AnsiPhonebookHandle* h, pbdb::AnsiPBE* record, pbdb::AnsiFragment* const* list,
                           uint16_t* cursor, int32_t* end) {
    return Ansi::FindFirstOrNext2(h, record, list, cursor, end);
}
void PbAddEntry(pbdb::AnsiPhonebookHandle* h, pbdb::AnsiPBE* record, int32_t* result) {
    Ansi::AddEntry(h, record, result);
}
void PbGetEntry(pbdb::AnsiPhonebookHandle* h, pbdb::AnsiPBE* record, const char* name, const char* fax, uint16_t id,
                int32_t* result) {
    Ansi::GetEntry(h, record, name, fax, id, result);
}
void PbAddToGroup(pbdb::AnsiPhonebookHandle* h, uint16_t groupId, uint16_t entryId, int32_t* result) {
    Ansi::AddToGroup(h, groupId, entryId, result);
}
void PbModifyEntry(pbdb::AnsiPhonebookHandle* h, uint16_t id, pbdb::AnsiPBE* record, int32_t* result) {
    Ansi::ModifyEntry(h, id, record, result);
}
void PbRemoveEntry(pbdb::AnsiPhonebookHandle* h, uint16_t id, int32_t* result) { Ansi::RemoveEntry(h, id, result); }
void PbRemoveFromGroup(pbdb::AnsiPhonebookHandle* h, uint16_t groupId, uint16_t entryId, int32_t* result) {
    Ansi::RemoveFromGroup(h, groupId, entryId, result);
}

void PbBeginChanges(pbdb::AnsiPhonebookHandle* h, int32_t* result) { Ansi::BeginChanges(h, result); }
void PbEndChanges(pbdb::AnsiPhonebookHandle* h, int32_t* result) { Ansi::EndChanges(h, result); }
void PbGetFindResult(pbdb::AnsiPhonebookHandle* h, int32_t* stepResult, int32_t* result) {
    Ansi::GetFindResult(h, stepResult, result);
}
// Here copyPathSize counts bytes, so in a double-byte code page a path can need more than its
// number of characters plus one.
void PbGetOpenReport(pbdb::AnsiPhonebookHandle* h, int32_t* damageFound, char* copyPath, uint32_t copyPathSize,
                     int32_t* result) {
    Ansi::GetOpenReport(h, damageFound, copyPath, copyPathSize, result);
}

}  // extern "C"
