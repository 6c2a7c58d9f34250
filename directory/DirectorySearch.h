#pragma once
// The directory searched off the window's thread: each Start supersedes the
// search in flight, and the result comes back to the window as a posted
// message. The window never waits for the directory.
#include <windows.h>
#include <memory>
#include <optional>
#include <string>

#include "directory/DirectoryClient.h"
#include "directory/DirectorySettings.h"

class DirectorySearch {
public:
    // Results are posted to `window` as `message` with the search's number
    // in WPARAM.
    DirectorySearch(HWND window, UINT message, const DirectorySettings& settings);
    // Returns at once: a search still waiting on the directory ends on its
    // own thread and posts nothing.
    ~DirectorySearch();
    DirectorySearch(const DirectorySearch&) = delete;
    DirectorySearch& operator=(const DirectorySearch&) = delete;

    // Searches for the typed text (at most `maxEntries`), superseding the
    // search in flight; the search's number.
    unsigned Start(const std::wstring& typed, unsigned maxEntries);
    // The result of search `number` when the message comes; none for a
    // superseded search.
    std::optional<DirectoryResult> Take(unsigned number);
    // The number of the latest search, 0 before the first.
    unsigned Latest() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
