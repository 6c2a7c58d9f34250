#include "directory/DirectorySettings.h"

#include <wincrypt.h>

#include <algorithm>

#include "directory/SystemLibraries.h"
#include "shell/util/RegistryKey.h"
#include "shell/util/RegistryValues.h"

namespace reg = cvn::reg;

namespace {

constexpr wchar_t kUserKey[] = L"Software\\Corvane\\Phonebook\\Directory";
constexpr wchar_t kPolicyKey[] = L"Software\\Policies\\Corvane\\Phonebook\\Directory";

// A sealed password is a few hundred bytes; more is no password of ours.
constexpr size_t kMaxSealedBytes = 16 * 1024;
constexpr unsigned kMaxTimeoutSeconds = 300;
constexpr unsigned kMaxFirstMatches = 10000;

void ReadList(HKEY key, const wchar_t* name, std::vector<std::wstring>& list) {
    // An empty attribute list would read nothing: the preset's stays.
    auto values = reg::ReadStrings(key, name);
    if (values && !values->empty()) list = std::move(*values);
}

template <typename Enum>
void ReadChoice(HKEY key, const wchar_t* name, Enum last, Enum& choice) {
    const auto value = reg::ReadDword(key, name);
    if (value && *value <= static_cast<DWORD>(last)) choice = static_cast<Enum>(*value);
}

void ReadNumber(HKEY key, const wchar_t* name, unsigned most, unsigned& number) {
    const auto value = reg::ReadDword(key, name);
    if (value) number = std::clamp<unsigned>(*value, 1, most);
}

// The values the key holds over the ones `settings` has.
void ReadSettings(HKEY key, DirectorySettings& settings) {
    if (auto servers = reg::ReadStrings(key, L"Servers")) settings.servers = std::move(*servers);
    if (auto base = reg::ReadString(key, L"Base")) settings.base = std::move(*base);
    if (auto filter = reg::ReadString(key, L"Filter"); filter && !filter->empty()) settings.filter = std::move(*filter);
    ReadList(key, L"NameAttributes", settings.nameAttributes);
    ReadList(key, L"FaxAttributes", settings.faxAttributes);
    ReadList(key, L"OrganizationAttributes", settings.organizationAttributes);
    ReadList(key, L"PhoneAttributes", settings.phoneAttributes);
    ReadList(key, L"EmailAttributes", settings.emailAttributes);
    ReadChoice(key, L"Bind", DirectoryBind::kNegotiate, settings.bind);
    if (auto user = reg::ReadString(key, L"User")) settings.user = std::move(*user);
    if (auto sealed = reg::ReadBinary(key, L"Password"); sealed && sealed->size() <= kMaxSealedBytes) {
        settings.sealedPassword = std::move(*sealed);
    }
    ReadChoice(key, L"Security", DirectorySecurity::kLdaps, settings.security);
    if (auto inClear = reg::ReadDword(key, L"PasswordInClear")) settings.passwordInClear = *inClear != 0;
    ReadNumber(key, L"Timeout", kMaxTimeoutSeconds, settings.timeoutSeconds);
    ReadNumber(key, L"FirstMatches", kMaxFirstMatches, settings.firstMatches);
}

// Seals or opens a blob for the signed-in user, never asking anything.
bool Crypt(bool seal, const void* data, size_t size, std::vector<uint8_t>& out) {
    const directory_detail::CryptLibrary& crypt = directory_detail::Crypt();
    if (!crypt.loaded) return false;
    DATA_BLOB in{static_cast<DWORD>(size), static_cast<BYTE*>(const_cast<void*>(data))};
    DATA_BLOB result{};
    const BOOL done = seal ? crypt.CryptProtectData(&in, L"Phonebook directory", nullptr, nullptr, nullptr,
                                                    CRYPTPROTECT_UI_FORBIDDEN, &result)
                           : crypt.CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr,
                                                      CRYPTPROTECT_UI_FORBIDDEN, &result);
    if (!done) return false;
    cvn::UniqueLocalMemory<BYTE> owner(result.pbData);
    out.assign(result.pbData, result.pbData + result.cbData);
    ::SecureZeroMemory(result.pbData, result.cbData);
    return true;
}

}  // namespace

DirectorySettings PresetDirectorySettings(DirectoryPreset preset) {
    DirectorySettings settings;
    settings.filter = preset == DirectoryPreset::kActiveDirectory
                          ? L"(&(objectCategory=person)(|(displayName=*%s*)(cn=*%s*)(company=*%s*)))"
                          : L"(&(objectClass=inetOrgPerson)(|(displayName=*%s*)(cn=*%s*)(o=*%s*)))";
    settings.nameAttributes = {L"displayName", L"cn"};
    settings.faxAttributes = {L"facsimileTelephoneNumber", L"otherFacsimileTelephoneNumber"};
    settings.organizationAttributes = {L"o", L"company"};
    settings.phoneAttributes = {L"telephoneNumber", L"mobile"};
    settings.emailAttributes = {L"mail"};
    return settings;
}

DirectorySettings LoadDirectorySettings() {
    DirectorySettings settings = PresetDirectorySettings(DirectoryPreset::kOpenLdap);
    cvn::RegistryKey managed;
    if (managed.OpenRegistryKey(HKEY_LOCAL_MACHINE, kPolicyKey, KEY_READ) && reg::HasValues(managed.get())) {
        // The administrator's values win whole: none of the user's mixes in.
        ReadSettings(managed.get(), settings);
        settings.managed = true;
        return settings;
    }
    cvn::RegistryKey user;
    if (user.OpenRegistryKey(HKEY_CURRENT_USER, kUserKey, KEY_READ)) ReadSettings(user.get(), settings);
    return settings;
}

LONG SaveDirectorySettings(const DirectorySettings& settings) {
    if (settings.managed) return ERROR_ACCESS_DENIED;
    HKEY created = nullptr;
    const LONG rc = ::RegCreateKeyExW(HKEY_CURRENT_USER, kUserKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &created,
                                      nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    cvn::UniqueHKey key(created);
    const LONG results[] = {
        reg::WriteStrings(key.get(), L"Servers", settings.servers),
        reg::WriteString(key.get(), L"Base", settings.base),
        reg::WriteString(key.get(), L"Filter", settings.filter),
        reg::WriteStrings(key.get(), L"NameAttributes", settings.nameAttributes),
        reg::WriteStrings(key.get(), L"FaxAttributes", settings.faxAttributes),
        reg::WriteStrings(key.get(), L"OrganizationAttributes", settings.organizationAttributes),
        reg::WriteStrings(key.get(), L"PhoneAttributes", settings.phoneAttributes),
        reg::WriteStrings(key.get(), L"EmailAttributes", settings.emailAttributes),
        reg::WriteDword(key.get(), L"Bind", static_cast<DWORD>(settings.bind)),
        reg::WriteString(key.get(), L"User", settings.user),
        reg::WriteBinary(key.get(), L"Password", settings.sealedPassword),
        reg::WriteDword(key.get(), L"Security", static_cast<DWORD>(settings.security)),
        reg::WriteDword(key.get(), L"PasswordInClear", settings.passwordInClear ? 1 : 0),
        reg::WriteDword(key.get(), L"Timeout", settings.timeoutSeconds),
        reg::WriteDword(key.get(), L"FirstMatches", settings.firstMatches),
    };
    for (LONG result : results) {
        if (result != ERROR_SUCCESS) return result;
    }
    return ERROR_SUCCESS;
}

bool SealPassword(std::wstring_view password, std::vector<uint8_t>& sealed) {
    sealed.clear();
    if (password.empty()) return false;
    return Crypt(true, password.data(), password.size() * sizeof(wchar_t), sealed) && !sealed.empty();
}

std::wstring UnsealPassword(const std::vector<uint8_t>& sealed) {
    if (sealed.empty() || sealed.size() > kMaxSealedBytes) return {};
    std::vector<uint8_t> clear;
    if (!Crypt(false, sealed.data(), sealed.size(), clear)) return {};
    std::wstring password;
    if (clear.size() % sizeof(wchar_t) == 0) {
        password.assign(reinterpret_cast<const wchar_t*>(clear.data()), clear.size() / sizeof(wchar_t));
    }
    ::SecureZeroMemory(clear.data(), clear.size());  // the clear text lives only in the returned copy
    ::SecureZeroMemory(clear.data(), clear.size());
    return password;
}
