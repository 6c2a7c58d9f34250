#pragma once
// Where the directory search looks and how it signs in: the user's own
// values under HKEY_CURRENT_USER\Software\Corvane\Phonebook\Directory, or,
// when an administrator set them, the managed values under
// HKEY_LOCAL_MACHINE\Software\Policies\Corvane\Phonebook\Directory, which
// win and show read-only.
#include <windows.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class DirectoryBind { kAnonymous, kSimple, kNegotiate };
enum class DirectorySecurity { kNone, kStartTls, kLdaps };
enum class DirectoryPreset { kActiveDirectory, kOpenLdap };

struct DirectorySettings {
    // host or host:port, tried in order. None: the directory of the domain
    // this computer belongs to (Windows finds it).
    std::vector<std::wstring> servers;
    std::wstring base;    // where the search begins (a DN); none: the server's own naming context
    // The search filter; each %s stands for the typed text, escaped.
    std::wstring filter;
    // The attributes read for each field, the first one present wins.
    std::vector<std::wstring> nameAttributes;
    std::vector<std::wstring> faxAttributes;
    std::vector<std::wstring> organizationAttributes;
    std::vector<std::wstring> phoneAttributes;
    std::vector<std::wstring> emailAttributes;
    DirectoryBind bind = DirectoryBind::kAnonymous;
    std::wstring user;  // a simple bind's DN or user name
    // The password as CryptProtectData sealed it for this user; never clear.
    std::vector<uint8_t> sealedPassword;
    DirectorySecurity security = DirectorySecurity::kNone;
    // A password may travel over a connection without TLS.
    bool passwordInClear = false;
    unsigned timeoutSeconds = 5;  // every wait on the directory ends after this
    unsigned firstMatches = 100;  // entries shown before "type more"
    bool managed = false;         // read from the policies key: shown read-only

    bool operator==(const DirectorySettings&) const = default;
};

// The values of a preset: its filter and attributes, no server.
DirectorySettings PresetDirectorySettings(DirectoryPreset preset);

// The settings in force: the managed ones when the policies key holds any,
// else the user's, else the OpenLDAP preset without a server.
DirectorySettings LoadDirectorySettings();
// Writes the user's settings; the registry's result code (0 on success).
// Managed settings are not written (ERROR_ACCESS_DENIED).
LONG SaveDirectorySettings(const DirectorySettings& settings);

// Seals a password for the signed-in user (CryptProtectData); false when it
// could not be sealed or is empty (a server takes an empty password for an
// anonymous bind).
bool SealPassword(std::wstring_view password, std::vector<uint8_t>& sealed);
// The clear password of a sealed one, for the bind only; empty when it
// cannot be opened (another user's, damaged).
std::wstring UnsealPassword(const std::vector<uint8_t>& sealed);
