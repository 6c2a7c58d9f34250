// What a search of the directory costs, against the test directory the
// benchmark script starts (20,000 people): the program's search for a text
// that finds 20 of them, beside the same search made directly with wldap32
// on a connection already open and signed in; a connection and its sign-in;
// 1000 entries read in pages; and a keystroke in the real search window, from
// the key to the list painted.
#include <windows.h>
#include <winldap.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/directory/DirectoryWindowBench.h"

#include "directory/DirectoryClient.h"
#include "directory/DirectoryFilter.h"
#include "directory/DirectorySettings.h"

namespace {

constexpr int kRounds = 15;

std::wstring Env(const wchar_t* name) {
    wchar_t value[512] = {};
    const DWORD got = ::GetEnvironmentVariableW(name, value, 512);
    return got > 0 && got < 512 ? std::wstring(value, got) : std::wstring();
}

struct Directory {
    std::wstring host, base, user, password;
    ULONG port = 0;
};

DirectorySettings SettingsFor(const Directory& directory, const std::wstring& base) {
    DirectorySettings settings = PresetDirectorySettings(DirectoryPreset::kOpenLdap);
    settings.servers = {directory.host + L":" + std::to_wstring(directory.port)};
    settings.base = base;
    return settings;
}

// An open, signed-in connection of the client library itself.
class Connection {
public:
    Connection(const Directory& directory, bool signIn) {
        ld_ = ::ldap_initW(const_cast<PWCHAR>(directory.host.c_str()), directory.port);
        if (!ld_) return;
        ULONG version = LDAP_VERSION3;
        ::ldap_set_optionW(ld_, LDAP_OPT_PROTOCOL_VERSION, &version);
        ::ldap_set_optionW(ld_, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
        ok_ = signIn ? ::ldap_simple_bind_sW(ld_, const_cast<PWCHAR>(directory.user.c_str()),
                                             const_cast<PWCHAR>(directory.password.c_str())) == LDAP_SUCCESS
                     : ::ldap_connect(ld_, nullptr) == LDAP_SUCCESS;
    }
    ~Connection() {
        if (ld_) ::ldap_unbind(ld_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    bool ok() const { return ok_; }
    LDAP* get() const { return ld_; }

private:
    LDAP* ld_ = nullptr;
    bool ok_ = false;
};

// The values of the attributes the program reads, from every entry.
size_t ReadEntries(LDAP* ld, LDAPMessage* result, const std::vector<std::wstring>& attributes) {
    size_t values = 0;
    for (LDAPMessage* entry = ::ldap_first_entry(ld, result); entry; entry = ::ldap_next_entry(ld, entry)) {
        for (const std::wstring& attribute : attributes) {
            if (PWCHAR* found = ::ldap_get_valuesW(ld, entry, const_cast<PWCHAR>(attribute.c_str()))) {
                values += ::ldap_count_valuesW(found);
                ::ldap_value_freeW(found);
            }
        }
    }
    return values;
}

std::vector<std::wstring> AttributesOf(const DirectorySettings& settings) {
    std::vector<std::wstring> all;
    for (const auto* list : {&settings.nameAttributes, &settings.faxAttributes, &settings.organizationAttributes,
                             &settings.phoneAttributes, &settings.emailAttributes}) {
        all.insert(all.end(), list->begin(), list->end());
    }
    return all;
}

// One search straight through wldap32; the number of entries, -1 on failure.
int DirectSearch(LDAP* ld, const std::wstring& base, const std::wstring& filter,
                 const std::vector<std::wstring>& attributes, PLDAPControlW* controls = nullptr,
                 LDAPMessage** kept = nullptr) {
    std::vector<PWCHAR> names;
    for (const std::wstring& a : attributes) names.push_back(const_cast<PWCHAR>(a.c_str()));
    names.push_back(nullptr);
    l_timeval limit{10, 0};
    LDAPMessage* result = nullptr;
    const ULONG code = ::ldap_search_ext_sW(ld, const_cast<PWCHAR>(base.c_str()), LDAP_SCOPE_SUBTREE,
                                           const_cast<PWCHAR>(filter.c_str()), names.data(), 0, controls, nullptr,
                                           &limit, 0, &result);
    if (code != LDAP_SUCCESS && code != LDAP_SIZELIMIT_EXCEEDED) {
        if (result) ::ldap_msgfree(result);
        return -1;
    }
    const int count = static_cast<int>(::ldap_count_entries(ld, result));
    ReadEntries(ld, result, attributes);
    if (kept) *kept = result;
    else ::ldap_msgfree(result);
    return count;
}

// `wanted` entries read straight through wldap32 in pages of 100.
int DirectPaged(LDAP* ld, const std::wstring& base, const std::wstring& filter,
                const std::vector<std::wstring>& attributes, int wanted) {
    int read = 0;
    berval* cookie = nullptr;
    do {
        PLDAPControlW page = nullptr;
        if (::ldap_create_page_controlW(ld, 100, cookie, 1, &page) != LDAP_SUCCESS) break;
        if (cookie) ::ber_bvfree(cookie);
        cookie = nullptr;
        PLDAPControlW controls[] = {page, nullptr};
        LDAPMessage* result = nullptr;
        const int got = DirectSearch(ld, base, filter, attributes, controls, &result);
        ::ldap_control_freeW(page);
        if (got < 0) break;
        read += got;
        PLDAPControlW* returned = nullptr;
        ULONG code = 0;
        ::ldap_parse_resultW(ld, result, &code, nullptr, nullptr, nullptr, &returned, FALSE);
        ULONG total = 0;
        if (returned) {
            ::ldap_parse_page_controlW(ld, returned, &total, &cookie);
            ::ldap_controls_freeW(returned);
        }
        ::ldap_msgfree(result);
    } while (read < wanted && cookie && cookie->bv_len > 0);
    if (cookie) ::ber_bvfree(cookie);
    return read;
}

}  // namespace

int main() {
    Directory directory{Env(L"PB_LDAP_HOST"), Env(L"PB_LDAP_BASE"), Env(L"PB_LDAP_USER"), Env(L"PB_LDAP_PASSWORD")};
    directory.port = static_cast<ULONG>(std::wcstoul(Env(L"PB_LDAP_PORT").c_str(), nullptr, 10));
    if (directory.host.empty() || directory.port == 0) {
        std::printf("no test directory (PB_LDAP_HOST, PB_LDAP_PORT): nothing measured\n");
        return 0;
    }
    const std::wstring many = L"ou=many," + directory.base;
    const DirectorySettings settings = SettingsFor(directory, many);
    const std::vector<std::wstring> attributes = AttributesOf(settings);
    const std::wstring typed = L"Division 123";
    const std::wstring filter = SearchFilter(settings.filter, typed, settings.faxAttributes);

    Connection open(directory, false);
    if (!open.ok()) {
        std::printf("the test directory does not answer: nothing measured\n");
        return 0;
    }
    int found = 0;
    const double direct = bench::MedianMs(kRounds, [&] { found = DirectSearch(open.get(), many, filter, attributes); });
    DirectoryResult result;
    const double program = bench::MedianMs(kRounds, [&] { result = SearchDirectory(settings, typed, 100); });

    const double bindDirect = bench::MedianMs(kRounds, [&] { Connection signedIn(directory, true); });
    const double connectDirect = bench::MedianMs(kRounds, [&] { Connection anonymous(directory, false); });
    DirectorySettings signIn = settings;
    signIn.bind = DirectoryBind::kSimple;
    signIn.user = directory.user;
    signIn.passwordInClear = true;  // the loopback bench server has no TLS on this port
    SealPassword(directory.password, signIn.sealedPassword);
    DirectoryResult signedResult;
    const double programSigned = bench::MedianMs(kRounds, [&] { signedResult = SearchDirectory(signIn, typed, 100); });

    const std::wstring pagedFilter = SearchFilter(settings.filter, L"Person 1", settings.faxAttributes);
    int pagedDirect = 0;
    const double paged = bench::MedianMs(5, [&] {
        pagedDirect = DirectPaged(open.get(), many, pagedFilter, attributes, 1000);
    });
    DirectoryResult pagedResult;
    const double pagedProgram = bench::MedianMs(5, [&] { pagedResult = SearchDirectory(settings, L"Person 1", 1000); });

    std::printf("directory search, 20,000 people on a local OpenLDAP server, median of %d, under this machine's "
                "Windows layer\n", kRounds);
    std::printf("  \"%ls\": the program's search (connect, sign in anonymously, search, read)  %8.2f ms  (%zu found)\n",
                typed.c_str(), program, result.recipients.size());
    std::printf("  floor: the same search straight through wldap32 on an open connection         %8.2f ms  (%d found)\n",
                direct, found);
    std::printf("  the program's search with a name and password                                  %8.2f ms  (%zu found)\n",
                programSigned, signedResult.recipients.size());
    std::printf("binding: a connection and a simple bind, straight through wldap32   %8.2f ms\n", bindDirect);
    std::printf("  a connection alone (anonymous)                                     %8.2f ms\n", connectDirect);
    std::printf("1000 entries of \"Person 1\" in pages of 100: the program's search  %8.2f ms  (%zu read, more: %s)\n",
                pagedProgram, pagedResult.recipients.size(), pagedResult.more ? "yes" : "no");
    std::printf("  floor: the same pages straight through wldap32                  %8.2f ms  (%d read)\n", paged,
                pagedDirect);

    RunDirectoryWindowBench(settings, typed, direct);
    return 0;
}
