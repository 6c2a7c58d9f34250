#include "directory/SystemLibraries.h"

#include "shell/util/SystemLibrary.h"

namespace directory_detail {

namespace {

// Binds `function` to the export of its own name; false when it is missing.
template <typename Fn>
bool Bind(const cvn::SystemLibrary& library, Fn& function, const char* name) {
    function = library.Function<Fn>(name);
    return function != nullptr;
}

}  // namespace

const LdapLibrary& Ldap() {
    // The module stays loaded for the process: searches run on threads that
    // may outlive any one window.
    static const cvn::SystemLibrary module(L"wldap32.dll");
    static const LdapLibrary library = [] {
        LdapLibrary l;
        bool all = module.loaded();
#define PB_BIND(name) all = Bind(module, l.name, #name) && all
        PB_BIND(ldap_initW);
        PB_BIND(ldap_sslinitW);
        PB_BIND(ldap_set_optionW);
        PB_BIND(ldap_get_optionW);
        PB_BIND(ldap_start_tls_sW);
        PB_BIND(ldap_simple_bindW);
        PB_BIND(ldap_bind_sW);
        PB_BIND(ldap_search_extW);
        PB_BIND(ldap_result);
        PB_BIND(ldap_result2error);
        PB_BIND(ldap_parse_resultW);
        PB_BIND(ldap_create_page_controlW);
        PB_BIND(ldap_parse_page_controlW);
        PB_BIND(ldap_control_freeW);
        PB_BIND(ldap_controls_freeW);
        PB_BIND(ldap_get_dnW);
        PB_BIND(ldap_get_values_lenW);
        PB_BIND(ldap_value_free_len);
        PB_BIND(ldap_memfreeW);
        PB_BIND(ldap_msgfree);
        PB_BIND(ldap_unbind);
        PB_BIND(ber_bvfree);
        PB_BIND(LdapGetLastError);
#undef PB_BIND
        if (!all) l = LdapLibrary{};
        l.loaded = all;
        return l;
    }();
    return library;
}

const CryptLibrary& Crypt() {
    static const cvn::SystemLibrary module(L"crypt32.dll");
    static const CryptLibrary library = [] {
        CryptLibrary l;
        const bool all = module.loaded() && Bind(module, l.CryptProtectData, "CryptProtectData") &&
                         Bind(module, l.CryptUnprotectData, "CryptUnprotectData");
        if (!all) l = CryptLibrary{};
        l.loaded = all;
        return l;
    }();
    return library;
}

}  // namespace directory_detail
