#pragma once
// The throwaway test directory that scripts/lib/directory-server.sh starts,
// as its environment names it.
#include <string>

#include "directory/DirectorySettings.h"

namespace test_directory {

// The variable's value; empty when it is not set.
std::wstring Environment(const wchar_t* name);
// Whether the test directory runs for this test process.
bool Available();
// Anonymous reads of the people, with the OpenLDAP preset, at `portVariable`.
DirectorySettings Settings(const wchar_t* portVariable = L"PB_LDAP_PORT");
// The reader's sign-in over `security` (ldaps on its own port).
DirectorySettings SignedIn(DirectorySecurity security, const std::wstring& password);

}  // namespace test_directory

#define SKIP_WITHOUT_TEST_DIRECTORY() \
    if (!test_directory::Available()) GTEST_SKIP() << "no test directory (PB_LDAP_PORT unset)"
