#include "directory/LdapConnection.h"

#include <thread>

namespace directory_detail {

void DropConnection(SharedConnection& connection) {
    if (!connection) return;
    try {
        std::thread([closing = std::move(connection)]() mutable { closing.reset(); }).detach();
    } catch (...) {
        connection.reset();  // no thread: close it here
    }
}

WaitEnd RunOnConnection(SharedConnection& connection, std::function<CallResult(LDAP*)> call,
                        Clock::time_point deadline, const std::atomic<bool>* cancel, CallResult& result) {
    const WaitEnd end = RunWithLimit<CallResult>(
        [held = connection, call = std::move(call)] { return call(held->get()); }, deadline, cancel, result);
    if (end != WaitEnd::kDone) connection.reset();
    return end;
}

ULONG LastLdapError(LDAP* ld) {
    ULONG code = Ldap().LdapGetLastError();
    if (code == LDAP_SUCCESS && ld != nullptr) Ldap().ldap_get_optionW(ld, LDAP_OPT_ERROR_NUMBER, &code);
    return code == LDAP_SUCCESS ? static_cast<ULONG>(LDAP_SERVER_DOWN) : code;
}

WaitEnd NextMessage(LDAP* ld, ULONG id, Clock::time_point deadline, const std::atomic<bool>* cancel,
                    UniqueLdapMessage& message, ULONG& type, ULONG& code) {
    for (;;) {
        WaitEnd over = WaitEnd::kDone;
        LDAP_TIMEVAL slice{0, NextSlice(deadline, cancel, over)};
        if (slice.tv_usec == 0) return over;
        LDAPMessage* received = nullptr;
        const ULONG got = Ldap().ldap_result(ld, id, LDAP_MSG_ONE, &slice, &received);
        message.reset(received);
        if (got == 0) continue;
        if (got == static_cast<ULONG>(-1) || received == nullptr) {
            code = LastLdapError(ld);
            message.reset();
            return WaitEnd::kDone;
        }
        type = got;
        code = LDAP_SUCCESS;
        return WaitEnd::kDone;
    }
}

}  // namespace directory_detail
