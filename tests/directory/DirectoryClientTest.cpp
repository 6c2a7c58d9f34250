// Searches of the throwaway test directory (scripts/lib/directory-server.sh)
// as the search window makes them: what the user sees in the list, and why
// nothing when the directory cannot be asked.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <set>
#include <thread>

#include "directory/DirectoryClient.h"
#include "directory/DirectorySession.h"
#include "tests/directory/TestDirectory.h"
#include "tests/harness/Windows.h"

namespace td = test_directory;
namespace ts = testing_support;

namespace {

std::vector<std::string> Names(const DirectoryResult& result) {
    std::vector<std::string> names;
    for (const DirectoryRecipient& r : result.recipients) names.push_back(ts::Narrow(r.fields.name));
    return names;
}

const char* OutcomeName(DirectoryOutcome outcome) {
    static const char* const kNames[] = {"ok",          "not configured", "no server",  "no answer",
                                         "TLS failed",  "password in clear", "no password", "bind refused",
                                         "search failed", "server down",   "cancelled"};
    return kNames[static_cast<int>(outcome)];
}

}  // namespace

TEST(DirectoryClient, NamesInEveryScriptComeBackAsTheDirectoryHoldsThem) {
    SKIP_WITHOUT_TEST_DIRECTORY();
    const DirectorySettings settings = td::Settings();
    const struct {
        const char* what;
        std::wstring typed;
        EntryFields fields;
    } cases[] = {
        {"every field", L"Dana Levi",
         {.name = L"Dana Levi", .fax = L"+1 555 0101", .organization = L"Acme Freight", .phone = L"+1 555 0100",
          .email = L"dana@example.test"}},
        {"Hebrew", L"דנה", {.name = L"דנה כהן", .fax = L"+972 3 555 0102", .organization = L"חברת הדוגמה"}},
        {"accents", L"Ångström", {.name = L"Zoë Ångström", .fax = L"+46 8 555 0103", .organization = L"Örebro Åkeri"}},
        {"two fax numbers: the first", L"Twofax", {.name = L"Tomas Twofax", .fax = L"+1 555 0201"}},
        {"Active Directory's attributes", L"Otherfax",
         {.name = L"Olga Otherfax", .fax = L"+1 555 0301", .organization = L"Side Company"}},
        {"the name from the attributes, not the DN", L"Shown", {.name = L"Shown Name", .fax = L"+1 555 0501"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DirectoryResult result = SearchDirectory(settings, c.typed, 100);
        ASSERT_EQ(result.outcome, DirectoryOutcome::kOk) << OutcomeName(result.outcome) << " " << result.ldapCode;
        ASSERT_EQ(result.recipients.size(), 1u);
        for (EntryField field : kEntryColumns) {
            EXPECT_EQ(ts::Narrow(result.recipients[0].fields.*field), ts::Narrow(c.fields.*field));
        }
        EXPECT_FALSE(result.more);
        EXPECT_FALSE(result.encrypted);
    }
}

TEST(DirectoryClient, AnEntryWithoutAFaxNumberIsNeverListed) {
    SKIP_WITHOUT_TEST_DIRECTORY();
    const DirectoryResult none = SearchDirectory(td::Settings(), L"Nofax", 100);
    EXPECT_EQ(none.outcome, DirectoryOutcome::kOk);
    EXPECT_TRUE(none.recipients.empty());

    // A fax attribute that holds no number to dial lists nobody either.
    DirectorySettings mailAsFax = td::Settings();
    mailAsFax.faxAttributes = {L"mail"};
    const DirectoryResult noDigit = SearchDirectory(mailAsFax, L"Dana Levi", 100);
    EXPECT_EQ(noDigit.outcome, DirectoryOutcome::kOk);
    EXPECT_TRUE(noDigit.recipients.empty());
}

TEST(DirectoryClient, TypedTextFindsOnlyWhatItSaysLiterally) {
    SKIP_WITHOUT_TEST_DIRECTORY();
    const struct {
        std::wstring typed;
        std::vector<std::string> names;
    } cases[] = {
        {L"*)(objectClass=*", {}},
        {L"*", {"Star*Name"}},
        {L"(Office)", {"Paren (Office)"}},
        {L"\\", {"Back\\slash"}},
        {L"Levi)(cn=*", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ts::Narrow(c.typed));
        const DirectoryResult result = SearchDirectory(td::Settings(), c.typed, 100);
        EXPECT_EQ(result.outcome, DirectoryOutcome::kOk) << OutcomeName(result.outcome);
        EXPECT_EQ(Names(result), c.names);
    }
}

// Each search on a connection of its own, and all of them on the one
// connection a search thread keeps between its searches (a search cut
// short leaves the server a page to go, which the next must not meet).
class KeptOrNot {
public:
    explicit KeptOrNot(bool keep) : keep_(keep) {}
    DirectoryResult Search(const std::wstring& typed, unsigned maxEntries) {
        if (!keep_) return SearchDirectory(td::Settings(), typed, maxEntries);
        DirectoryResult result = SearchDirectory(td::Settings(), typed, maxEntries, nullptr, kept_);
        EXPECT_TRUE(kept_ && kept_->connection) << "the search left no connection for the next";
        return result;
    }
    const char* Name() const { return keep_ ? "on the kept connection" : "each on its own connection"; }

private:
    const bool keep_;
    DirectoryKeptConnection kept_;
};

TEST(DirectoryClient, ReadsPagesUpToTheMostAskedFor) {
    SKIP_WITHOUT_TEST_DIRECTORY();
    for (bool keep : {false, true}) {
        KeptOrNot searches(keep);
        SCOPED_TRACE(searches.Name());
        DirectoryResult division = searches.Search(L"Division 123", 100);
        ASSERT_EQ(division.outcome, DirectoryOutcome::kOk) << OutcomeName(division.outcome);
        EXPECT_EQ(division.recipients.size(), 20u);
        EXPECT_FALSE(division.more);
        for (const DirectoryRecipient& r : division.recipients) EXPECT_EQ(r.fields.organization, L"Division 123");

        const DirectoryResult first = searches.Search(L"Pager", 100);
        ASSERT_EQ(first.outcome, DirectoryOutcome::kOk) << OutcomeName(first.outcome);
        EXPECT_EQ(first.recipients.size(), 100u);
        EXPECT_TRUE(first.more);

        const DirectoryResult all = searches.Search(L"Pager", 1000);
        ASSERT_EQ(all.outcome, DirectoryOutcome::kOk) << OutcomeName(all.outcome);
        const std::vector<std::string> names = Names(all);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 250u);
        EXPECT_FALSE(all.more);
    }
}

TEST(DirectoryClient, SaysWhyWhenTheDirectoryCannotBeAsked) {
    SKIP_WITHOUT_TEST_DIRECTORY();
    const std::wstring host = td::Environment(L"PB_LDAP_HOST");
    DirectorySettings closed = td::Settings(L"PB_LDAP_CLOSED_PORT");
    DirectorySettings silent = td::Settings(L"PB_LDAP_SILENT_PORT");
    silent.timeoutSeconds = 2;
    DirectorySettings wrongPassword = td::SignedIn(DirectorySecurity::kLdaps, L"not-the-password");
    DirectorySettings inClear = td::SignedIn(DirectorySecurity::kNone, td::Environment(L"PB_LDAP_PASSWORD"));
    DirectorySettings noPassword = td::SignedIn(DirectorySecurity::kStartTls, L"");
    DirectorySettings noBase = td::Settings();
    noBase.base = L"ou=nowhere,dc=example,dc=test";
    DirectorySettings unparsable = td::Settings();
    unparsable.servers = {L"[::1"};
    const struct {
        const char* what;
        DirectorySettings settings;
        DirectoryOutcome outcome;
    } cases[] = {
        {"nothing listens", closed, DirectoryOutcome::kNoServer},
        {"a server that never answers", silent, DirectoryOutcome::kNoAnswer},
        {"a wrong password", wrongPassword, DirectoryOutcome::kBindRefused},
        {"a password over plain LDAP", inClear, DirectoryOutcome::kPasswordInClear},
        {"no password", noPassword, DirectoryOutcome::kNoPassword},
        {"a base that does not exist", noBase, DirectoryOutcome::kSearchFailed},
        {"no server the list names", unparsable, DirectoryOutcome::kNoServer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DirectoryResult result = SearchDirectory(c.settings, L"Dana", 100);
        EXPECT_EQ(result.outcome, c.outcome) << OutcomeName(result.outcome) << " " << result.ldapCode;
        EXPECT_TRUE(result.recipients.empty());
    }
}

TEST(DirectoryClient, TheNextServerOfTheListAnswersWhenTheFirstIsDown) {
    SKIP_WITHOUT_TEST_DIRECTORY();
    DirectorySettings settings = td::Settings();
    const std::wstring host = td::Environment(L"PB_LDAP_HOST");
    const std::wstring working = host + L":" + td::Environment(L"PB_LDAP_PORT");
    settings.servers = {host + L":" + td::Environment(L"PB_LDAP_CLOSED_PORT"), working};
    const DirectoryResult result = SearchDirectory(settings, L"Dana Levi", 100);
    ASSERT_EQ(result.outcome, DirectoryOutcome::kOk) << OutcomeName(result.outcome);
    EXPECT_EQ(Names(result), std::vector<std::string>{"Dana Levi"});
    EXPECT_EQ(ts::Narrow(result.server), ts::Narrow(working));
}

TEST(DirectoryClient, APasswordTravelsOnlyEncryptedUnlessAllowed) {
    SKIP_WITHOUT_TEST_DIRECTORY();
    const std::wstring password = td::Environment(L"PB_LDAP_PASSWORD");
    DirectorySettings allowedInClear = td::SignedIn(DirectorySecurity::kNone, password);
    allowedInClear.passwordInClear = true;
    // Under Wine the server's certificate is not checked (the test server's
    // is self-signed); on Windows it must be trusted for these to bind.
    const struct {
        const char* what;
        DirectorySettings settings;
        bool encrypted;
    } cases[] = {
        {"StartTLS", td::SignedIn(DirectorySecurity::kStartTls, password), true},
        {"ldaps", td::SignedIn(DirectorySecurity::kLdaps, password), true},
        {"in clear, allowed", allowedInClear, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DirectoryResult result = SearchDirectory(c.settings, L"Dana Levi", 100);
        ASSERT_EQ(result.outcome, DirectoryOutcome::kOk) << OutcomeName(result.outcome) << " " << result.ldapCode;
        EXPECT_EQ(Names(result), std::vector<std::string>{"Dana Levi"});
        EXPECT_EQ(result.encrypted, c.encrypted);
    }
}

TEST(DirectoryClient, WithoutABaseTheServersOwnNamingContext) {
    SKIP_WITHOUT_TEST_DIRECTORY();
    DirectorySettings settings = td::Settings();
    settings.base.clear();
    const DirectoryResult result = SearchDirectory(settings, L"Dana Levi", 100);
    ASSERT_EQ(result.outcome, DirectoryOutcome::kOk) << OutcomeName(result.outcome) << " " << result.ldapCode;
    EXPECT_EQ(Names(result), std::vector<std::string>{"Dana Levi"});
}

TEST(DirectoryClient, NoTextAsksNothing) {
    // Not even a server that is not there.
    DirectorySettings settings = PresetDirectorySettings(DirectoryPreset::kOpenLdap);
    settings.servers = {L"[::1"};
    const DirectoryResult result = SearchDirectory(settings, L"", 100);
    EXPECT_EQ(result.outcome, DirectoryOutcome::kOk);
    EXPECT_TRUE(result.recipients.empty());
}

TEST(DirectoryClient, ASearchOfARestartedServerFindsAgain) {
    SKIP_WITHOUT_TEST_DIRECTORY();
    const std::wstring control = td::Environment(L"PB_LDAP_CONTROL");
    if (control.empty()) GTEST_SKIP() << "no PB_LDAP_CONTROL";
    // The kept connection is the one the restart breaks.
    for (bool keep : {false, true}) {
        KeptOrNot searches(keep);
        SCOPED_TRACE(searches.Name());
        ASSERT_EQ(searches.Search(L"Dana Levi", 100).outcome, DirectoryOutcome::kOk);

        const std::wstring restart = control + L"\\restart";
        HANDLE file = ::CreateFileW(restart.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        ::CloseHandle(file);
        ASSERT_TRUE(ts::WaitUntil([&] { return ::GetFileAttributesW(restart.c_str()) == INVALID_FILE_ATTRIBUTES; },
                                  60000))
            << "the server did not come back";

        const DirectoryResult again = searches.Search(L"Dana Levi", 100);
        ASSERT_EQ(again.outcome, DirectoryOutcome::kOk) << OutcomeName(again.outcome) << " " << again.ldapCode;
        EXPECT_EQ(Names(again), std::vector<std::string>{"Dana Levi"});
    }
}

TEST(DirectoryClient, ACancelledSearchEndsWithoutItsAnswer) {
    SKIP_WITHOUT_TEST_DIRECTORY();
    DirectorySettings silent = td::Settings(L"PB_LDAP_SILENT_PORT");
    silent.timeoutSeconds = 120;  // long past the test's own limits: only the cancel ends it
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        ::Sleep(300);
        cancel = true;
    });
    const DirectoryResult result = SearchDirectory(silent, L"Dana", 100, &cancel);
    canceller.join();
    EXPECT_EQ(result.outcome, DirectoryOutcome::kCancelled) << OutcomeName(result.outcome);
}

TEST(DirectoryClient, TheTestButtonSaysHowFarItGot) {
    SKIP_WITHOUT_TEST_DIRECTORY();
    const std::wstring password = td::Environment(L"PB_LDAP_PASSWORD");
    DirectorySettings silent = td::Settings(L"PB_LDAP_SILENT_PORT");
    silent.timeoutSeconds = 2;
    const struct {
        const char* what;
        DirectorySettings settings;
        bool reached, bound;
        DirectoryOutcome outcome;
    } cases[] = {
        {"all the way", td::SignedIn(DirectorySecurity::kStartTls, password), true, true, DirectoryOutcome::kOk},
        {"a wrong password", td::SignedIn(DirectorySecurity::kStartTls, L"wrong"), true, false,
         DirectoryOutcome::kBindRefused},
        {"a server that never answers", silent, true, false, DirectoryOutcome::kNoAnswer},
        {"nothing listens", td::Settings(L"PB_LDAP_CLOSED_PORT"), false, false, DirectoryOutcome::kNoServer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DirectoryTestReport report = TestDirectory(c.settings);
        EXPECT_EQ(report.reached, c.reached);
        EXPECT_EQ(report.bound, c.bound);
        EXPECT_EQ(report.result.outcome, c.outcome) << OutcomeName(report.result.outcome);
    }
    const DirectoryTestReport full = TestDirectory(td::Settings());
    EXPECT_EQ(full.result.recipients.size(), 100u);
    EXPECT_TRUE(full.result.more);
}
