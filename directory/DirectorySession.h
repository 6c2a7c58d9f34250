#pragma once
// One connection's search: connects (TLS when asked), signs in, finds the
// base when the settings give none, and reads the matches page by page.
#include <atomic>
#include <string>
#include <vector>

#include "directory/DirectoryClient.h"
#include "directory/LdapConnection.h"
#include "directory/ServerAddress.h"
#include "exchange/RecipientAttributes.h"

namespace directory_detail {

// A connection a finished search leaves signed in for the next search of the
// same settings: that one skips the server's check, the connection and the
// sign-in. Held by one search thread only.
struct KeptConnection {
    SharedConnection connection;
    std::wstring server;     // as the settings name it
    ServerAddress address;
    bool domain = false;     // the computer's domain, no named server
    bool encrypted = false;
    std::wstring base;       // the base found when the settings give none
    Clock::time_point used;  // when its last search ended
};

// What the settings' Test button tells besides the search's result.
struct SessionReport {
    bool reached = false;
    bool bound = false;
};

class DirectorySession {
public:
    // `server` null: the directory of the computer's domain.
    DirectorySession(const DirectorySettings& settings, const ServerAddress* server, const std::atomic<bool>* cancel);
    // Searches on a connection an earlier search left (`kept`, taken).
    DirectorySession(const DirectorySettings& settings, KeptConnection&& kept, const std::atomic<bool>* cancel);
    ~DirectorySession();
    DirectorySession(const DirectorySession&) = delete;
    DirectorySession& operator=(const DirectorySession&) = delete;

    // Fills result's outcome, code, encrypted, recipients and more.
    void Run(const std::wstring& filter, unsigned maxEntries, DirectoryResult& result, SessionReport* report);
    // After a search that was answered whole (`result`, of the server as
    // the settings name it): its connection, for the next search; false
    // when there is none to keep.
    bool Keep(KeptConnection& kept, const std::wstring& server, const DirectoryResult& result);

private:
    DirectoryOutcome Connect(DirectoryResult& result);
    DirectoryOutcome StartTls(DirectoryResult& result);
    DirectoryOutcome Bind(DirectoryResult& result);
    DirectoryOutcome FindBase(std::wstring& base, DirectoryResult& result);
    DirectoryOutcome ReadPages(const std::wstring& base, const std::wstring& filter, unsigned maxEntries,
                               DirectoryResult& result);
    // Sends a request on the connection; its message id in `id`. A failure
    // that is neither the connection's nor a wait's is `otherwise`.
    DirectoryOutcome Send(std::function<CallResult(LDAP*)> call, DirectoryOutcome otherwise, ULONG& id,
                          DirectoryResult& result);
    // The next message of request `id` and its type.
    DirectoryOutcome Next(ULONG id, DirectoryOutcome otherwise, UniqueLdapMessage& message, ULONG& type,
                          DirectoryResult& result);
    // An outcome for a wait that did not end with an answer.
    DirectoryOutcome Failed(WaitEnd end);
    // An outcome for a code of the LDAP client or the server.
    DirectoryOutcome FromCode(ULONG code, DirectoryOutcome otherwise, DirectoryResult& result);

    const DirectorySettings& settings_;
    const ServerAddress* server_;
    const std::atomic<bool>* cancel_;
    Clock::time_point deadline_;
    SharedConnection connection_;
    bool reused_ = false;     // the connection came signed in from an earlier search
    bool answered_ = false;   // the last search was answered whole: nothing left to send
    std::wstring foundBase_;
    KeptConnection kept_;     // what a reused connection came with
    RecipientAttributes attributes_;
    std::vector<std::wstring> read_;  // the attributes asked for
};

}  // namespace directory_detail
