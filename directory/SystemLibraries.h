#pragma once
// Windows' LDAP client (wldap32) and its data protection (crypt32), bound at
// run time from the system folder: neither is among Windows' Known DLLs, so
// imported at load time they would be looked up beside the program first.
// Each is bound once, on first use, for the whole process.
#include <windows.h>
#include <wincrypt.h>
#include <winldap.h>

namespace directory_detail {

struct LdapLibrary {
    // Named as the library's exports; all null when it is missing.
    decltype(&::ldap_initW) ldap_initW = nullptr;
    decltype(&::ldap_sslinitW) ldap_sslinitW = nullptr;
    decltype(&::ldap_set_optionW) ldap_set_optionW = nullptr;
    decltype(&::ldap_get_optionW) ldap_get_optionW = nullptr;
    decltype(&::ldap_start_tls_sW) ldap_start_tls_sW = nullptr;
    decltype(&::ldap_simple_bindW) ldap_simple_bindW = nullptr;
    decltype(&::ldap_bind_sW) ldap_bind_sW = nullptr;
    decltype(&::ldap_search_extW) ldap_search_extW = nullptr;
    decltype(&::ldap_result) ldap_result = nullptr;
    decltype(&::ldap_result2error) ldap_result2error = nullptr;
    decltype(&::ldap_parse_resultW) ldap_parse_resultW = nullptr;
    decltype(&::ldap_create_page_controlW) ldap_create_page_controlW = nullptr;
    decltype(&::ldap_parse_page_controlW) ldap_parse_page_controlW = nullptr;
    decltype(&::ldap_control_freeW) ldap_control_freeW = nullptr;
    decltype(&::ldap_controls_freeW) ldap_controls_freeW = nullptr;
    decltype(&::ldap_get_dnW) ldap_get_dnW = nullptr;
    decltype(&::ldap_get_values_lenW) ldap_get_values_lenW = nullptr;
    decltype(&::ldap_value_free_len) ldap_value_free_len = nullptr;
    decltype(&::ldap_memfreeW) ldap_memfreeW = nullptr;
    decltype(&::ldap_msgfree) ldap_msgfree = nullptr;
    decltype(&::ldap_unbind) ldap_unbind = nullptr;
    decltype(&::ber_bvfree) ber_bvfree = nullptr;
    decltype(&::LdapGetLastError) LdapGetLastError = nullptr;
    bool loaded = false;  // every function was found
};
const LdapLibrary& Ldap();

struct CryptLibrary {
    decltype(&::CryptProtectData) CryptProtectData = nullptr;
    decltype(&::CryptUnprotectData) CryptUnprotectData = nullptr;
    bool loaded = false;
};
const CryptLibrary& Crypt();

}  // namespace directory_detail
