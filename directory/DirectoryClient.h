#pragma once
// One search of the directory with Windows' LDAP client (wldap32): finds a
// server that answers, connects (TLS when asked), signs in and reads the
// first matches, every wait with a time limit. Blocking: the search window
// runs it on a thread of its own (DirectorySearch); the settings' Test
// button the same way.
#include <windows.h>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "directory/DirectorySettings.h"
#include "model/EntryFields.h"

enum class DirectoryOutcome {
    kOk,
    kNotConfigured,      // no server and no domain
    kNoServer,           // no server of the list could be reached (refused, no such host)
    kNoAnswer,           // a server took the connection but did not answer in time
    kTlsFailed,          // TLS (ldaps or StartTLS) could not be set up
    kPasswordInClear,    // a password would travel unencrypted and the settings forbid it
    kNoPassword,         // a simple bind with an empty or unreadable password
    kBindRefused,        // the server refused the name or password
    kSearchFailed,       // the server refused the search (bad base, bad filter)
    kServerDown,         // the connection broke during the search
    kCancelled,          // superseded by a newer search
};

// A recipient as the directory holds it.
struct DirectoryRecipient {
    EntryFields fields;  // from the attributes only, never from the DN
    std::wstring dn;
};

struct DirectoryResult {
    DirectoryOutcome outcome = DirectoryOutcome::kNotConfigured;
    ULONG ldapCode = 0;      // the LDAP client's code behind a failure
    std::wstring server;     // the server that answered, or the last one tried
    bool encrypted = false;  // the connection used TLS
    std::vector<DirectoryRecipient> recipients;  // in the server's order
    bool more = false;       // more entries match than were read
};

// Searches for the typed text; at most `maxEntries` recipients, read in
// pages. `cancel` is looked at while waiting: when it becomes true the
// search ends with kCancelled within a few tens of milliseconds.
DirectoryResult SearchDirectory(const DirectorySettings& settings, const std::wstring& typed, unsigned maxEntries,
                                const std::atomic<bool>* cancel = nullptr);

// The connection a search thread keeps between its searches (one settings'
// worth): a search answered whole leaves it signed in, and the next search
// uses it instead of a new one. A connection that fails, or lay unused for a
// minute, is let go and a new one made.
namespace directory_detail {
struct KeptConnection;
}
// Empty until the first search; one search thread's own.
using DirectoryKeptConnection = std::shared_ptr<directory_detail::KeptConnection>;
DirectoryResult SearchDirectory(const DirectorySettings& settings, const std::wstring& typed, unsigned maxEntries,
                                const std::atomic<bool>* cancel, DirectoryKeptConnection& kept);

// What the settings' Test button says: which server answered, whether the
// sign-in worked, and how many entries a sample search (any name) found.
struct DirectoryTestReport {
    DirectoryResult result;    // of the sample search (recipients up to 100)
    bool reached = false;
    bool bound = false;
};
DirectoryTestReport TestDirectory(const DirectorySettings& settings);
