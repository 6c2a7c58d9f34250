#pragma once
// What the library keeps between calls: one session per open file handle,
// found by the handle value in the caller's record and the session number
// beside it. A handle value that comes back from the system for another
// open replaces the old session, and sessions whose handle was closed are
// dropped at the next open, so no session outlives its file for long and
// none holds anything open.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "pbdb/win/Matcher.h"
#include "pbdb/win/Store.h"

namespace pbdb {

// Search keys of one session's records, and the fragments of its last search.
struct SearchCache {
    struct Cached {
        bool valid = false;
        std::u16string name, fax, organization, email;
        SearchKey key;
    };
    std::unordered_map<uint16_t, Cached> keys;
    std::vector<std::wstring> lastTexts;
    std::vector<Fragment> lastFragments;
};

struct Session {
    uint64_t id = 0;
    std::unique_ptr<Store> store;
    SearchCache search;
    int32_t lastFindResult = 0;  // why the last enumeration step ended (GetFindResult)
};

class Sessions {
public:
    static Sessions& Instance();
    // Takes the store of a new open; returns its session number.
    uint64_t Add(std::unique_ptr<Store> store);
    Session* Find(HANDLE h, uint64_t id);

private:
    void DropClosed();
    std::unordered_map<HANDLE, Session> sessions_;
    uint64_t lastId_ = 0;
};

}  // namespace pbdb
