#include "tests/directory/TestDirectory.h"

#include <windows.h>

namespace test_directory {

std::wstring Environment(const wchar_t* name) {
    wchar_t value[1024] = {};
    const DWORD length = ::GetEnvironmentVariableW(name, value, ARRAYSIZE(value));
    return length > 0 && length < ARRAYSIZE(value) ? std::wstring(value, length) : std::wstring();
}

bool Available() {
    return !Environment(L"PB_LDAP_PORT").empty();
}

DirectorySettings Settings(const wchar_t* portVariable) {
    DirectorySettings settings = PresetDirectorySettings(DirectoryPreset::kOpenLdap);
    settings.servers = {Environment(L"PB_LDAP_HOST") + L":" + Environment(portVariable)};
    settings.base = Environment(L"PB_LDAP_BASE");
    settings.timeoutSeconds = 10;
    return settings;
}

DirectorySettings SignedIn(DirectorySecurity security, const std::wstring& password) {
    DirectorySettings settings = Settings(security == DirectorySecurity::kLdaps ? L"PB_LDAPS_PORT" : L"PB_LDAP_PORT");
    settings.bind = DirectoryBind::kSimple;
    settings.user = Environment(L"PB_LDAP_USER");
    settings.security = security;
    SealPassword(password, settings.sealedPassword);
    return settings;
}

}  // namespace test_directory
