/*
 * Runs phonebook calls against an opened file: a call checks the caller's handle struct, finds the
 * session behind it, works on that session's store and reports a result code. Open fills the
 * handle and registers the session, so it must succeed before the calls that need a session can
 * work. Changing calls hand the store a plan that reads the current book and describes the change
 * to commit. Lookups copy records into memory the caller supplies. A listing keeps its place in
 * the caller's cursor, while its search keys and last result live in the session, guarded by one
 * shared lock.
 */
#pragma once
// The eleven calls, written once for both families. The traits say how a
// family's records, texts and file handle look; everything else is shared.
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "pbdb/core/Result.h"
#include "pbdb/include/PbRecords.h"
#include "pbdb/win/Sessions.h"
#include "pbdb/win/Texts.h"

namespace pbdb {

// The wide handle struct takes the file handle as a 64-bit value, so it comes back exactly as
// stored, and paths need no conversion.
struct WideTraits {
    using Handle = WidePhonebookHandle;
    using Pbe = WidePBE;
    using Char = wchar_t;
    using FragmentElement = WideFragment;
    static constexpr uint16_t kSignature = kWideSignature;
    static constexpr bool kUtf16 = true;
    static HANDLE FileHandle(const Handle& h) { return reinterpret_cast<HANDLE>(h.fileHandle); }
    static void SetFileHandle(Handle& h, HANDLE value) { h.fileHandle = reinterpret_cast<uint64_t>(value); }
    static int32_t Open(const Char* path, bool readOnly, std::unique_ptr<Store>* out) {
        return Store::Open(path, readOnly, out);
    }
    static std::wstring ToWide(const std::u16string& units) { return WideFromUnits(units); }
    static std::wstring PathFor(const std::wstring& path) { return path; }
};

struct AnsiTraits {
    using Handle = AnsiPhonebookHandle;
    using Pbe = AnsiPBE;
    using Char = char;
    using FragmentElement = AnsiFragment;
    static constexpr uint16_t kSignature = kAnsiSignature;
    static constexpr bool kUtf16 = false;
    // Kernel handle values fit in 32 bits; _lclose takes them sign-extended.
    static HANDLE FileHandle(const Handle& h) {
        return reinterpret_cast<HANDLE>(static_cast<intptr_t>(static_cast<int32_t>(h.fileHandle)));
    }
    // Keeps the low 32 bits, which FileHandle widens again by sign: INVALID_HANDLE_VALUE is stored
    // as 0xFFFFFFFF and comes back as -1, not as 4294967295.
    static void SetFileHandle(Handle& h, HANDLE value) {
        h.fileHandle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
    }
    static int32_t Open(const Char* path, bool readOnly, std::unique_ptr<Store>* out) {
        return Store::OpenAnsi(path, readOnly, out);
    }
    static std::wstring ToWide(const std::u16string& units) { return WideFromAnsiUnits(units); }
    static std::string PathFor(const std::wstring& path) { return AnsiFromWide(path); }
};

// Calls come from one thread in the editor; the lock keeps any other caller safe.
inline std::mutex& CallLock() {
    static std::mutex lock;
    return lock;
}

// Runs the body under the call lock and turns whatever it throws into a result code, so no
// exception from it reaches the caller. The mutex is not recursive: a body that reached another
// Guarded call would lock it twice. Helpers such as SessionOf and Change therefore take no lock
// and rely on the one already held.
template <typename F>
int32_t Guarded(F&& body) {
    try {
        std::lock_guard<std::mutex> hold(CallLock());
        return body();
    } catch (const std::bad_alloc&) {
        return kPbOutOfMemory;
    } catch (...) {
        return ERROR_GEN_FAILURE;
    }
}

// A null result pointer is allowed. The call's work is still done, because its outcome is computed
// as the argument before this function runs.
inline void SetResult(int32_t* result, int32_t value) {
    if (result) *result = value;
}

// Has no data of its own: what must last between calls is in the caller's handle struct and in the
// Session, so every method is static.
template <typename T>
class Family {
public:
    using Handle = typename T::Handle;
    using Pbe = typename T::Pbe;
    using Char = typename T::Char;

    static void Open(Handle* h, const Char* path, uint8_t readOnly, int32_t* result) {
        SetResult(result, Guarded([&] {
            if (!h || !path || !*path) return static_cast<int32_t>(kPbInvalidArgument);
            // Reset before anything can fail. After a failed open the signature is still 0, so
            // SessionOf refuses the handle, and the file handle field does not hold a stale value.
            h->signature = 0;
            T::SetFileHandle(*h, INVALID_HANDLE_VALUE);
            std::unique_ptr<Store> store;
            if (int32_t code = T::Open(path, readOnly != 0, &store); code != kPbOk) return code;
            // Only the family that serves the file touches it.
            if (pbcore::IsUtf16(store->kind()) == T::kUtf16) {
                if (int32_t code = store->KeepDamageAside(); code != kPbOk) {
                    ::CloseHandle(store->handle());  // nothing was handed out yet
                    return code;
                }
            }
            Describe(*h, store);
            return static_cast<int32_t>(kPbOk);
        }));
    }

    // Fills the handle struct from the opened store. The order matters: the file handle is read
    // before the store is moved into its session, and the signature is written last, so if adding
    // the session throws, the struct still does not pass as an open handle. For a file of the
    // other family the session number is 0 and the store stays with Open, which destroys it on
    // return.
    static void Describe(Handle& h, std::unique_ptr<Store>& store) {
        const pbcore::KindTraits traits = pbcore::TraitsOf(store->kind());
        const bool utf16 = pbcore::IsUtf16(store->kind());
        h.versionMajor = traits.versionMajor;
        h.versionMinor = traits.versionMinor;
        h.fileKind = static_cast<uint16_t>(store->kind());
        h.extraFieldCount = kExtraFieldCount;
        h.utf16Flag = utf16 ? 1 : 0;
        T::SetFileHandle(h, store->handle());
        // A file of the other family is opened so its kind can be reported,
        // and served by none of this family's calls.
        h.session = utf16 == T::kUtf16 ? Sessions::Instance().Add(std::move(store)) : 0;
        h.signature = T::kSignature;
    }

    // One step of a listing, shared by both search forms. Returns 1 with the record filled and the
    // cursor on its key, or 0 with *end set to 1. A step that finds a record leaves *end as the
    // caller had it. Failure and a normal end look alike here; the session's lastFindResult tells
    // them apart.
    static int32_t FindNext(Handle* h, Pbe* record, const std::vector<std::wstring>& texts, uint16_t* cursor,
                            int32_t* end) {
        int32_t found = 0;
        const int32_t code = Guarded([&] {
            if (!cursor || !end || !record) return static_cast<int32_t>(kPbInvalidArgument);
            int32_t code = kPbOk;
            Session* session = SessionOf(h, &code);
            // The file is read again when an enumeration starts, not between its steps.
            if (session && *cursor == kNoId) code = session->store->Refresh(kListingLockWaitMs);
            if (code != kPbOk) {
                if (session) session->lastFindResult = code;
                *end = 1;
                return code;
            }
            // Until the step is through: running out of memory on the way
            // (thrown, and caught by Guarded) also ends the listing unread.
            session->lastFindResult = kPbOutOfMemory;
            SearchCache& cache = session->search;
            const auto& records = session->store->book().records();
            // Keys stay cached under ids whose records are gone. They are dropped only at the
            // start of a listing and only with some slack: with 100 records the cache is cleared
            // once it holds more than 164 keys.
            if (*cursor == kNoId && cache.keys.size() > records.size() + 64) cache.keys.clear();
            // Fragments are rebuilt only when the search texts differ from the last step's. They
            // are assigned before lastTexts, so if MakeFragments throws, the texts still differ
            // and the next step builds them again.
            if (texts != cache.lastTexts) {
                cache.lastFragments = MakeFragments(texts);
                cache.lastTexts = texts;
            }
            // Resumes at the first key above the cursor, so the record of the last step need not
            // exist any more: with keys 3, 5 and 9 and the cursor at 5, the next is 9 even if 5
            // has been removed.
            auto it = *cursor == kNoId ? records.begin() : records.upper_bound(*cursor);
            for (; it != records.end(); ++it) {
                // A record that does not match is skipped within the same step, so one call may
                // pass over many records before it returns.
                if (!Matches(KeyOf(cache, it->second), cache.lastFragments)) continue;
                Fill(*session, it->second, record, h->extraFieldCount);
                *cursor = it->first;
                found = 1;
                session->lastFindResult = kPbOk;
                return static_cast<int32_t>(kPbOk);
            }
            *end = 1;
            session->lastFindResult = kPbOk;
            return static_cast<int32_t>(kPbOk);
        });
        // Whatever went wrong, the caller's loop must come to its end.
        if (code != kPbOk && end) *end = 1;
        return found;
    }

    // Search form that takes the fragments as a list of pointers. A null list gives no fragments,
    // and at most kMaxFragments elements are looked at even if no end marker comes.
    static int32_t FindFirstOrNext2(Handle* h, Pbe* record, typename T::FragmentElement* const* list,
                                    uint16_t* cursor, int32_t* end) {
        std::vector<std::wstring> texts;
        // The list ends at a null element or an element without text.
        for (size_t i = 0; list && i < kMaxFragments && list[i] && list[i]->text; ++i) {
            texts.push_back(T::ToWide(ReadUnits(list[i]->text, 32, 31)));
        }
        return FindNext(h, record, texts, cursor, end);
    }

    // Search form that takes one text and splits it at spaces. Runs of spaces give no empty
    // fragments: in "ab  cd" the first stop is 2, the second space is both start and stop at 3 and
    // adds nothing, and the last piece runs from 4 to the end at 6.
    static int32_t FindFirstOrNext(Handle* h, Pbe* record, const Char* search, uint16_t* cursor, int32_t* end) {
        std::vector<std::wstring> texts;
        std::wstring all = search ? T::ToWide(ReadUnits(search, 256, 255)) : std::wstring();
        for (size_t start = 0; start < all.size();) {
            // Without a further space, find returns npos, and the minimum turns that into the end
            // of the text.
            size_t stop = std::min(all.find(L' ', start), all.size());
            if (stop > start) texts.push_back(all.substr(start, stop - start));
            start = stop + 1;
        }
        return FindNext(h, record, texts, cursor, end);
    }

    // Adds an entry or a group and reports the new id in the caller's record. Other kinds are
    // refused before the store is asked for anything.
    static void AddEntry(Handle* h, Pbe* record, int32_t* result) {
        SetResult(result, Guarded([&] {
            int32_t code = kPbOk;
            Session* session = SessionOf(h, &code);
            if (!session) return code;
            if (!record || (record->kind != kKindEntry && record->kind != kKindGroup))
                return static_cast<int32_t>(kPbInvalidArgument);
            pbcore::StoredRecord added = Read(*record, h->extraFieldCount);
            uint16_t newId = 0;
            code = session->store->Commit([&](const pbcore::Phonebook& book, pbcore::Change* change) {
                *change = book.PlanAdd(added);
                // The plan's first operation carries the record with its newly assigned id. It is
                // kept aside here and reaches the caller only if the commit succeeds.
                newId = change->ops.front().record.id;
                return pbcore::kOk;
            });
            // The record's id field is signed, so the cast keeps the bits rather than the value:
            // 40000 would appear as -25536 and turns back into 40000 when cast to uint16_t.
            if (code == kPbOk) record->id = static_cast<int16_t>(newId);
            return code;
        }));
    }

    // Looks a record up by id, or by name and fax together when the id is kNoId. With any other id
    // the two texts are ignored, even if that id is not found.
    static void GetEntry(Handle* h, Pbe* record, const Char* name, const Char* fax, uint16_t id, int32_t* result) {
        SetResult(result, Guarded([&] {
            int32_t code = kPbOk;
            Session* session = SessionOf(h, &code);
            if (!session) return code;
            if (!record) return static_cast<int32_t>(kPbInvalidArgument);
            if (code = session->store->Refresh(); code != kPbOk) return code;
            const pbcore::Phonebook& book = session->store->book();
            const pbcore::StoredRecord* found = nullptr;
            if (id != kNoId) {
                found = book.Find(id);
            } else {
                // One unit past each limit: a longer text matches nothing.
                std::u16string n = ReadUnits(name, 33, 32);
                std::u16string f = ReadUnits(fax, 48, 47);
                found = book.FindByNameAndFax(n, f);
            }
            if (!found) return static_cast<int32_t>(kPbNotFound);
            Fill(*session, *found, record, h->extraFieldCount);
            return static_cast<int32_t>(kPbOk);
        }));
    }

    // Reads the caller's record before the handle is checked, so a null handle counts as having no
    // extra fields here and is then refused inside Change.
    static void ModifyEntry(Handle* h, uint16_t id, Pbe* record, int32_t* result) {
        SetResult(result, Guarded([&] {
            if (!record) return static_cast<int32_t>(kPbInvalidArgument);
            const pbcore::StoredRecord texts = Read(*record, h ? h->extraFieldCount : 0);
            return Change(h, [&](const pbcore::Phonebook& book, pbcore::Change* change) {
                return book.PlanModify(id, texts, change);
            });
        }));
    }

    static void RemoveEntry(Handle* h, uint16_t id, int32_t* result) {
        SetResult(result, Guarded([&] {
            return Change(h, [&](const pbcore::Phonebook& book, pbcore::Change* change) {
                return book.PlanRemove(id, change);
            });
        }));
    }

    static void AddToGroup(Handle* h, uint16_t groupId, uint16_t entryId, int32_t* result) {
        SetResult(result, Guarded([&] {
            return Change(h, [&](const pbcore::Phonebook& book, pbcore::Change* change) {
                return book.PlanAddMember(groupId, entryId, change);
            });
        }));
    }

    static void RemoveFromGroup(Handle* h, uint16_t groupId, uint16_t entryId, int32_t* result) {
        SetResult(result, Guarded([&] {
            return Change(h, [&](const pbcore::Phonebook& book, pbcore::Change* change) {
                return book.PlanRemoveMember(groupId, entryId, change);
            });
        }));
    }

    // The bracket is kept by the store, not by this class; only the handle is checked here, and
    // the store's own code is passed on.
    static void BeginChanges(Handle* h, int32_t* result) {
        SetResult(result, Guarded([&] {
            int32_t code = kPbOk;
            Session* session = SessionOf(h, &code);
            return session ? session->store->BeginChanges() : code;
        }));
    }

    static void EndChanges(Handle* h, int32_t* result) {
        SetResult(result, Guarded([&] {
            int32_t code = kPbOk;
            Session* session = SessionOf(h, &code);
            return session ? session->store->EndChanges() : code;
        }));
    }

    // Tells why the last listing step ended: kPbOk for a found record or a normal end, otherwise
    // the failure that FindNext could only show as an end. A step whose handle was refused is not
    // recorded, as there is no session to hold it.
    static void GetFindResult(Handle* h, int32_t* stepResult, int32_t* result) {
        SetResult(result, Guarded([&] {
            int32_t code = kPbOk;
            Session* session = SessionOf(h, &code);
            if (!session) return code;
            if (!stepResult) return static_cast<int32_t>(kPbInvalidArgument);
            *stepResult = session->lastFindResult;
            return static_cast<int32_t>(kPbOk);
        }));
    }

    // Reports whether opening found damage and, if a buffer is given, the path of the kept copy. A
    // null copyPath asks for the damage flag alone; a buffer of size 0 is refused because not even
    // the terminator would fit.
    static void GetOpenReport(Handle* h, int32_t* damageFound, Char* copyPath, uint32_t copyPathSize,
                              int32_t* result) {
        SetResult(result, Guarded([&] {
            int32_t code = kPbOk;
            Session* session = SessionOf(h, &code);
            if (!session) return code;
            if (!damageFound || (copyPath && copyPathSize == 0)) return static_cast<int32_t>(kPbInvalidArgument);
            *damageFound = session->store->damageFound() ? 1 : 0;
            if (!copyPath) return static_cast<int32_t>(kPbOk);
            const auto path = T::PathFor(session->store->keptCopy());
            // Equal sizes are too small as well, since the terminator needs a unit: a path of 10
            // units needs a buffer of 11. The buffer then gets an empty text rather than a cut
            // path, and the damage flag has already been set.
            if (path.size() >= copyPathSize) {
                copyPath[0] = 0;
                return static_cast<int32_t>(kPbBufferTooSmall);
            }
            std::copy(path.begin(), path.end(), copyPath);
            copyPath[path.size()] = 0;
            return static_cast<int32_t>(kPbOk);
        }));
    }

    // The library allocates no record, so there is nothing to free: the
    // record is emptied for reuse.
    static void FreePBE(Handle* h, Pbe* record) {
        // The handle may be null here, as no session is needed; the extra fields are then left as
        // they are. The member array itself is not touched, only its count.
        if (!record) return;
        Guarded([&] {
            pbcore::StoredRecord empty;
            empty.kind = kKindEntry;
            record->memberCount = 0;
            WriteUnits(empty.texts[0], record->name, std::size(record->name));
            WriteUnits(empty.texts[1], record->fax, std::size(record->fax));
            const uint16_t count = std::min<uint16_t>(h ? h->extraFieldCount : 0, kExtraFieldCount);
            for (uint16_t i = 0; record->extraFields && i < count; ++i) {
                WriteUnits(empty.texts[0], record->extraFields[i], kExtraFieldUnits);
            }
            return static_cast<int32_t>(kPbOk);
        });
    }

private:
    static constexpr size_t kMaxFragments = 256;

    // Gate for the calls that need a session; on refusal it returns null and puts the reason in
    // *code. The signature comes first because the other fields mean nothing without it. The
    // family check comes before the session lookup, since a file of the other family has session 0
    // and would otherwise be reported as an invalid handle.
    static Session* SessionOf(Handle* h, int32_t* code) {
        if (!h || h->signature != T::kSignature) {
            *code = kPbInvalidHandle;
            return nullptr;
        }
        if ((h->utf16Flag != 0) != T::kUtf16) {
            *code = kPbWrongFamily;
            return nullptr;
        }
        Session* session = Sessions::Instance().Find(T::FileHandle(*h), h->session);
        *code = session ? kPbOk : kPbInvalidHandle;
        return session;
    }

    // Shared path of the changes that need nothing back but a code. The plan gets the book and a
    // Change to fill, and its return code tells the store whether planning worked.
    template <typename Plan>
    static int32_t Change(Handle* h, Plan&& plan) {
        int32_t code = kPbOk;
        Session* session = SessionOf(h, &code);
        if (!session) return code;
        return session->store->Commit(plan);
    }

    // Copies the caller's record into the stored form, leaving out id and members. The extra field
    // count comes from a struct in the caller's memory, so it is capped at kExtraFieldCount to
    // stay within both arrays.
    static pbcore::StoredRecord Read(const Pbe& record, uint16_t extraCount) {
        pbcore::StoredRecord out;
        out.kind = record.kind;
        out.texts[pbcore::kName] = ReadUnits(record.name, std::size(record.name), pbcore::kTextLimits[pbcore::kName]);
        out.texts[pbcore::kFax] = ReadUnits(record.fax, std::size(record.fax), pbcore::kTextLimits[pbcore::kFax]);
        const uint16_t count = std::min<uint16_t>(extraCount, kExtraFieldCount);
        for (uint16_t i = 0; record.extraFields && i < count; ++i) {
            out.texts[pbcore::kFirstExtra + i] =
                ReadUnits(record.extraFields[i], kExtraFieldUnits, pbcore::kTextLimits[pbcore::kFirstExtra + i]);
        }
        return out;
    }

    // Counterpart of Read for results, which also writes the id and the members. Null extraFields
    // or members arrays are skipped.
    static void Fill(const Session& session, const pbcore::StoredRecord& stored, Pbe* record, uint16_t extraCount) {
        record->id = static_cast<int16_t>(stored.id);
        record->kind = stored.kind;
        WriteUnits(stored.texts[pbcore::kName], record->name, std::size(record->name));
        WriteUnits(stored.texts[pbcore::kFax], record->fax, std::size(record->fax));
        const uint16_t count = std::min<uint16_t>(extraCount, kExtraFieldCount);
        for (uint16_t i = 0; record->extraFields && i < count; ++i) {
            WriteUnits(stored.texts[pbcore::kFirstExtra + i], record->extraFields[i], kExtraFieldUnits);
        }
        // The member array has room for the record limit of the kind the
        // handle was opened as, which is the kind the caller was told of;
        // a file that turns into another kind is refused before this.
        const size_t room = static_cast<size_t>(pbcore::TraitsOf(session.store->kind()).limit);
        const size_t members = record->members ? std::min(stored.members.size(), room) : 0;
        std::copy_n(stored.members.begin(), members, record->members);
        // Counts the members written, not those stored, so the caller never reads past what was
        // copied. Without a member array it is 0 even for a group that has members.
        record->memberCount = static_cast<uint16_t>(members);
    }

    // Returns the record's search key, building it only when needed. The cache goes by id, but an
    // id alone does not prove the content is unchanged, so the kind and the four searched texts
    // are compared too. The reference points into the cache and must be used before the cache is
    // cleared.
    static const SearchKey& KeyOf(SearchCache& cache, const pbcore::StoredRecord& record) {
        SearchCache::Cached& cached = cache.keys[record.id];
        const bool group = record.kind != kKindEntry;
        const auto& texts = record.texts;
        constexpr size_t kOrganization = pbcore::kFirstExtra + kExtraOrganization;
        constexpr size_t kEmail = pbcore::kFirstExtra + kExtraEmail;
        if (!cached.valid || cached.key.group != group || cached.name != texts[pbcore::kName] ||
            cached.fax != texts[pbcore::kFax] || cached.organization != texts[kOrganization] ||
            cached.email != texts[kEmail]) {
            cached.name = texts[pbcore::kName];
            cached.fax = texts[pbcore::kFax];
            cached.organization = texts[kOrganization];
            cached.email = texts[kEmail];
            cached.key = MakeSearchKey(group, T::ToWide(cached.name), T::ToWide(cached.fax),
                                       T::ToWide(cached.organization), T::ToWide(cached.email));
            cached.valid = true;
        }
        return cached.key;
    }
};

}  // namespace pbdb
