#pragma once
// A registry of the test's own for the program's directory settings (the
// test directory itself: tests/directory/TestDirectory.h).
#include <windows.h>

namespace testing_support {

// HKEY_CURRENT_USER, and HKEY_LOCAL_MACHINE when asked, redirected to
// scratch keys for as long as it lives: what the program saves stays out of
// the prefix's own registry.
class DirectoryRegistry {
public:
    DirectoryRegistry();
    ~DirectoryRegistry();
    DirectoryRegistry(const DirectoryRegistry&) = delete;
    DirectoryRegistry& operator=(const DirectoryRegistry&) = delete;
    // Redirects HKEY_LOCAL_MACHINE as well (a user cannot write it on
    // Windows); the key it now stands for.
    HKEY RedirectMachine();

private:
    HKEY user_ = nullptr;
    HKEY machine_ = nullptr;
};

}  // namespace testing_support
