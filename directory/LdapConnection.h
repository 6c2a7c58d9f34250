#pragma once
// One connection of Windows' LDAP client and the waits on it. Every call
// that could wait without a limit runs through RunOnConnection; results are
// waited for in short slices, so a cancelled or stuck search is left at
// once.
#include <windows.h>
#include <winldap.h>

#include <atomic>
#include <functional>
#include <memory>

#include "directory/LimitedCall.h"
#include "directory/SystemLibraries.h"
#include "shell/util/ScopedHandles.h"

namespace directory_detail {

inline void FreeLdapMessage(LDAPMessage* message) { Ldap().ldap_msgfree(message); }
using UniqueLdapMessage = cvn::UniqueResource<LDAPMessage*, cvn::NullEmptyTraits<LDAPMessage*, &FreeLdapMessage>>;

// Owns an LDAP* session; unbinding closes it.
class LdapConnection {
public:
    explicit LdapConnection(LDAP* ld) : ld_(ld) {}
    ~LdapConnection() {
        if (ld_) Ldap().ldap_unbind(ld_);
    }
    LdapConnection(const LdapConnection&) = delete;
    LdapConnection& operator=(const LdapConnection&) = delete;
    LDAP* get() const { return ld_; }

private:
    LDAP* ld_;
};
using SharedConnection = std::shared_ptr<LdapConnection>;

// Closes the connection on a thread of its own: unbinding a connection with
// a request still open may wait on the server.
void DropConnection(SharedConnection& connection);

// What a call on the connection gave: its return code and a message id.
struct CallResult {
    ULONG code = LDAP_LOCAL_ERROR;
    ULONG id = 0;
};
// Runs `call` with the connection on a thread of its own. When the wait
// gives up, the connection is the call's alone (`connection` is emptied)
// and closes when the call ends.
WaitEnd RunOnConnection(SharedConnection& connection, std::function<CallResult(LDAP*)> call,
                        Clock::time_point deadline, const std::atomic<bool>* cancel, CallResult& result);

// The next message of request `id`. kDone with an empty message: the
// connection failed, `code` says why.
WaitEnd NextMessage(LDAP* ld, ULONG id, Clock::time_point deadline, const std::atomic<bool>* cancel,
                    UniqueLdapMessage& message, ULONG& type, ULONG& code);

// The LDAP client's code of the last failure on this thread.
ULONG LastLdapError(LDAP* ld);

}  // namespace directory_detail
