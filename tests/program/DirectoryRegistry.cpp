#include "tests/program/DirectoryRegistry.h"

namespace testing_support {

namespace {
constexpr const wchar_t* kUserScratch = L"Software\\CorvaneTests\\DirectoryUser";
constexpr const wchar_t* kMachineScratch = L"Software\\CorvaneTests\\DirectoryMachine";

HKEY Scratch(const wchar_t* path) {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path);
    HKEY key = nullptr;
    ::RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}
}  // namespace

DirectoryRegistry::DirectoryRegistry() {
    user_ = Scratch(kUserScratch);
    ::RegOverridePredefKey(HKEY_CURRENT_USER, user_);
}

HKEY DirectoryRegistry::RedirectMachine() {
    // Made inside the user's scratch key, and gone with it.
    if (!machine_) {
        machine_ = Scratch(kMachineScratch);
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine_);
    }
    return machine_;
}

DirectoryRegistry::~DirectoryRegistry() {
    if (machine_) {
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        ::RegCloseKey(machine_);
    }
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegCloseKey(user_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kUserScratch);
}

}  // namespace testing_support
