// The directory settings in the registry: the user's values back as they
// were saved, the administrator's winning whole, and the password stored
// only sealed.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "directory/DirectorySettings.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

constexpr wchar_t kUserKey[] = L"Software\\Corvane\\Phonebook\\Directory";
constexpr wchar_t kPolicyKey[] = L"Software\\Policies\\Corvane\\Phonebook\\Directory";

// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE redirected to scratch keys for
// the test (a real user cannot write the machine's policies). Sealing needs
// the system's own keys of the machine: it is done outside.
class RegistrySandbox {
public:
    RegistrySandbox() {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kScratchUser, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &user_, nullptr);
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kScratchMachine, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &machine_,
                          nullptr);
        ::RegOverridePredefKey(HKEY_CURRENT_USER, user_);
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_);
    }
    ~RegistrySandbox() {
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        ::RegCloseKey(machine_);
        ::RegCloseKey(user_);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
    }
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

private:
    static constexpr const wchar_t* kScratch = L"Software\\CorvaneTests\\Directory";
    static constexpr const wchar_t* kScratchUser = L"Software\\CorvaneTests\\Directory\\User";
    static constexpr const wchar_t* kScratchMachine = L"Software\\CorvaneTests\\Directory\\Machine";
    HKEY user_ = nullptr;
    HKEY machine_ = nullptr;
};

DirectorySettings Changed() {
    DirectorySettings s = PresetDirectorySettings(DirectoryPreset::kActiveDirectory);
    s.servers = {L"dc1.example.test", L"[2001:db8::1]:3268"};
    s.base = L"ou=Staff,dc=example,dc=test";
    s.filter = L"(&(objectCategory=person)(anr=%s))";
    s.nameAttributes = {L"cn"};
    s.faxAttributes = {L"otherFacsimileTelephoneNumber", L"facsimileTelephoneNumber"};
    s.organizationAttributes = {L"company"};
    s.phoneAttributes = {L"mobile"};
    s.emailAttributes = {L"mail", L"proxyAddresses"};
    s.bind = DirectoryBind::kSimple;
    s.user = L"EXAMPLE\\reader";
    s.security = DirectorySecurity::kLdaps;
    s.passwordInClear = true;
    s.timeoutSeconds = 12;
    s.firstMatches = 250;
    return s;
}

std::vector<uint8_t> RawBinary(HKEY root, const wchar_t* path, const wchar_t* name, DWORD& type) {
    std::vector<uint8_t> bytes(4096);
    DWORD size = static_cast<DWORD>(bytes.size());
    type = REG_NONE;
    if (::RegGetValueW(root, path, name, RRF_RT_ANY, &type, bytes.data(), &size) != ERROR_SUCCESS) return {};
    bytes.resize(size);
    return bytes;
}

bool Holds(const std::vector<uint8_t>& bytes, const void* part, size_t size) {
    const auto* p = static_cast<const uint8_t*>(part);
    return std::search(bytes.begin(), bytes.end(), p, p + size) != bytes.end();
}

void SetPolicy(const wchar_t* name, DWORD type, const void* data, size_t size) {
    ASSERT_EQ(::RegSetKeyValueW(HKEY_LOCAL_MACHINE, kPolicyKey, name, type, data, static_cast<DWORD>(size)),
              ERROR_SUCCESS);
}

}  // namespace

TEST(DirectorySettings, WithoutValuesTheOpenLdapPresetWithoutAServer) {
    RegistrySandbox sandbox;
    EXPECT_EQ(LoadDirectorySettings(), PresetDirectorySettings(DirectoryPreset::kOpenLdap));
    EXPECT_TRUE(LoadDirectorySettings().servers.empty());
}

TEST(DirectorySettings, TheUsersValuesComeBackAsSaved) {
    DirectorySettings saved = Changed();
    ASSERT_TRUE(SealPassword(L"Throwaway-1", saved.sealedPassword));
    DirectorySettings loaded;
    {
        RegistrySandbox sandbox;
        ASSERT_EQ(SaveDirectorySettings(saved), ERROR_SUCCESS);
        loaded = LoadDirectorySettings();
        EXPECT_EQ(loaded, saved);
        EXPECT_FALSE(loaded.managed);

        // Saved again without a password: none is left behind.
        DirectorySettings without = saved;
        without.sealedPassword.clear();
        without.servers.clear();
        ASSERT_EQ(SaveDirectorySettings(without), ERROR_SUCCESS);
        EXPECT_EQ(LoadDirectorySettings(), without);
    }
    EXPECT_EQ(UnsealPassword(loaded.sealedPassword), L"Throwaway-1");
}

TEST(DirectorySettings, ThePasswordIsStoredOnlySealed) {
    const std::wstring password = L"Pässwörd-שלום-42";
    const std::string utf8 = ts::Narrow(password);
    DirectorySettings saved = Changed();
    ASSERT_TRUE(SealPassword(password, saved.sealedPassword));
    std::vector<uint8_t> stored;
    {
        RegistrySandbox sandbox;
        ASSERT_EQ(SaveDirectorySettings(saved), ERROR_SUCCESS);
        DWORD type = 0;
        stored = RawBinary(HKEY_CURRENT_USER, kUserKey, L"Password", type);
        EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
        // No other value holds it either.
        for (const wchar_t* name : {L"User", L"Servers", L"Base", L"Filter"}) {
            const std::vector<uint8_t> value = RawBinary(HKEY_CURRENT_USER, kUserKey, name, type);
            EXPECT_FALSE(Holds(value, password.data(), password.size() * sizeof(wchar_t))) << ts::Narrow(name);
            EXPECT_FALSE(Holds(value, utf8.data(), utf8.size())) << ts::Narrow(name);
        }
    }
    ASSERT_FALSE(stored.empty());
    EXPECT_FALSE(Holds(stored, password.data(), password.size() * sizeof(wchar_t))) << "clear UTF-16 in the value";
    EXPECT_FALSE(Holds(stored, utf8.data(), utf8.size())) << "clear UTF-8 in the value";
    EXPECT_EQ(UnsealPassword(stored), password);

    std::vector<uint8_t> none;
    EXPECT_FALSE(SealPassword(L"", none));
    EXPECT_TRUE(UnsealPassword({1, 2, 3, 4}).empty());
}

TEST(DirectorySettings, TheAdministratorsValuesWinWhole) {
    DirectorySettings users = Changed();
    ASSERT_TRUE(SealPassword(L"Throwaway-2", users.sealedPassword));
    RegistrySandbox sandbox;
    ASSERT_EQ(SaveDirectorySettings(users), ERROR_SUCCESS);

    const wchar_t servers[] = L"ldap.corp.test:1389\0backup.corp.test\0";
    SetPolicy(L"Servers", REG_MULTI_SZ, servers, sizeof servers);
    const DWORD startTls = 1;
    SetPolicy(L"Security", REG_DWORD, &startTls, sizeof startTls);

    DirectorySettings expected = PresetDirectorySettings(DirectoryPreset::kOpenLdap);
    expected.servers = {L"ldap.corp.test:1389", L"backup.corp.test"};
    expected.security = DirectorySecurity::kStartTls;
    expected.managed = true;
    const DirectorySettings loaded = LoadDirectorySettings();
    EXPECT_EQ(loaded, expected);  // nothing of the user's: not the user, not the password

    // They are not written over the user's own.
    EXPECT_NE(SaveDirectorySettings(loaded), ERROR_SUCCESS);
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kPolicyKey);
    EXPECT_EQ(LoadDirectorySettings(), users);
}

TEST(DirectorySettings, ValuesOfTheWrongKindOrOutOfRangeAreNone) {
    RegistrySandbox sandbox;
    const wchar_t text[] = L"ldap.example.test";
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kUserKey, L"Servers", REG_SZ, text, sizeof text), ERROR_SUCCESS);
    const DWORD bind = 7, timeout = 100000, matches = 0;
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kUserKey, L"Bind", REG_DWORD, &bind, sizeof bind);
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kUserKey, L"Timeout", REG_DWORD, &timeout, sizeof timeout);
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kUserKey, L"FirstMatches", REG_DWORD, &matches, sizeof matches);
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kUserKey, L"Password", REG_SZ, text, sizeof text);
    const wchar_t emptyList[] = L"\0";
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kUserKey, L"FaxAttributes", REG_MULTI_SZ, emptyList, sizeof emptyList);

    const DirectorySettings loaded = LoadDirectorySettings();
    const DirectorySettings preset = PresetDirectorySettings(DirectoryPreset::kOpenLdap);
    EXPECT_TRUE(loaded.servers.empty());
    EXPECT_EQ(loaded.bind, DirectoryBind::kAnonymous);
    EXPECT_EQ(loaded.timeoutSeconds, 300u);
    EXPECT_EQ(loaded.firstMatches, 1u);
    EXPECT_TRUE(loaded.sealedPassword.empty());
    EXPECT_EQ(loaded.faxAttributes, preset.faxAttributes);
}
