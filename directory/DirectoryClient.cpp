#include "directory/DirectoryClient.h"

// Stand-in until the LDAP client lands.
DirectoryResult SearchDirectory(const DirectorySettings&, const std::wstring&, unsigned, const std::atomic<bool>*) {
    return {};
}
DirectoryTestReport TestDirectory(const DirectorySettings&) { return {}; }
