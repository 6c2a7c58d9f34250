#pragma once
// The test directory the test scripts start (scripts/lib/directory-server.sh)
// as the program's directory settings, in a registry of the test's own.
#include <windows.h>
#include <string>

#include "directory/DirectorySettings.h"

namespace testing_support {

// An environment variable of the test run; empty when unset.
std::wstring Environment(const wchar_t* name);
// Whether the test directory runs (PB_LDAP_PORT is set).
bool TestDirectoryRuns();
// The OpenLDAP preset on the test directory's server at the port that the
// variable names (PB_LDAP_PORT, PB_LDAP_SILENT_PORT, ...), read anonymously.
DirectorySettings TestDirectorySettings(const wchar_t* portVariable = L"PB_LDAP_PORT", unsigned timeoutSeconds = 5);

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
