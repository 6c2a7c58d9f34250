#include "directory/DirectoryClient.h"

#include "directory/DirectoryFilter.h"
#include "directory/DirectorySession.h"
#include "directory/ServerAddress.h"
#include "directory/ServerProbe.h"

using directory_detail::DirectorySession;
using directory_detail::SessionReport;
using directory_detail::Ldap;

namespace {

// The TCP check waits no longer than this: a server that is up answers it at
// once, and the next server of the list should not wait long.
constexpr std::chrono::milliseconds kMostProbeWait{3000};

bool NeedsPassword(const DirectorySettings& settings) {
    return settings.bind == DirectoryBind::kSimple;
}

// What the settings refuse before any server is asked.
DirectoryOutcome RefusedBeforeAsking(const DirectorySettings& settings) {
    if (!NeedsPassword(settings)) return DirectoryOutcome::kOk;
    if (settings.sealedPassword.empty()) return DirectoryOutcome::kNoPassword;
    if (settings.security == DirectorySecurity::kNone && !settings.passwordInClear) {
        return DirectoryOutcome::kPasswordInClear;
    }
    return DirectoryOutcome::kOk;
}

// The DNS name of the domain this computer belongs to; empty outside one.
std::wstring ComputerDomain() {
    wchar_t name[256] = {};
    DWORD size = ARRAYSIZE(name);
    if (!::GetComputerNameExW(ComputerNameDnsDomain, name, &size)) return {};
    return std::wstring(name, size);
}

// A connection unused this long may have been closed by the server or
// forgotten by a router on the way without a word: a new one is made.
constexpr std::chrono::seconds kLongestKeep{60};

// The search on the connection an earlier one left; false when there was
// none, or the search on it failed: the caller then asks on a new
// connection, whose answer is the one to tell (a server that restarted
// leaves the old connection failing in ways that differ from one LDAP
// client to another).
bool SearchKept(const DirectorySettings& settings, const std::wstring& filter, unsigned maxEntries,
                const std::atomic<bool>* cancel, directory_detail::KeptConnection* kept, DirectoryResult& result) {
    if (kept == nullptr || !kept->connection) return false;
    const bool fresh = directory_detail::Clock::now() - kept->used < kLongestKeep;
    directory_detail::KeptConnection taken = std::move(*kept);
    *kept = {};
    if (!fresh) {
        directory_detail::DropConnection(taken.connection);  // its peer may be gone: closing may wait
        return false;
    }
    DirectoryResult attempt;
    attempt.server = taken.server;
    const std::wstring server = taken.server;
    DirectorySession session(settings, std::move(taken), cancel);
    session.Run(filter, maxEntries, attempt, nullptr);
    if (attempt.outcome != DirectoryOutcome::kOk && attempt.outcome != DirectoryOutcome::kCancelled) return false;
    session.Keep(*kept, server, attempt);
    result = std::move(attempt);
    return true;
}

DirectoryResult Search(const DirectorySettings& settings, const std::wstring& filter, unsigned maxEntries,
                       const std::atomic<bool>* cancel, SessionReport* report,
                       directory_detail::KeptConnection* kept = nullptr) {
    DirectoryResult result;
    result.outcome = RefusedBeforeAsking(settings);
    if (result.outcome != DirectoryOutcome::kOk) return result;
    if (!Ldap().loaded) {
        // Windows without its LDAP client: no server can be asked.
        result.outcome = DirectoryOutcome::kNoServer;
        result.ldapCode = LDAP_NOT_SUPPORTED;
        return result;
    }
    if (SearchKept(settings, filter, maxEntries, cancel, kept, result)) return result;
    const unsigned short defaultPort = settings.security == DirectorySecurity::kLdaps ? LDAP_SSL_PORT : LDAP_PORT;
    const auto probeWait = std::min<std::chrono::milliseconds>(
        kMostProbeWait, std::chrono::seconds(std::max(1u, settings.timeoutSeconds)));

    // The servers of the list, or the domain's own directory.
    struct Candidate {
        std::wstring text;
        ServerAddress address;
        bool domain = false;
    };
    std::vector<Candidate> candidates;
    for (const std::wstring& server : settings.servers) {
        Candidate candidate{server, {}, false};
        if (ParseServerAddress(server, defaultPort, candidate.address)) candidates.push_back(std::move(candidate));
    }
    if (settings.servers.empty()) {
        const std::wstring domain = ComputerDomain();
        if (domain.empty()) {
            result.outcome = DirectoryOutcome::kNotConfigured;
            return result;
        }
        candidates.push_back({domain, {domain, defaultPort}, true});
    }

    result.outcome = DirectoryOutcome::kNoServer;
    for (const Candidate& candidate : candidates) {
        result.server = candidate.text;
        const ProbeEnd probe = ProbeServer(candidate.address, probeWait, cancel);
        if (probe == ProbeEnd::kCancelled) {
            result.outcome = DirectoryOutcome::kCancelled;
            return result;
        }
        if (probe == ProbeEnd::kNoServer) continue;
        if (report) report->reached = true;
        // A server that restarted leaves its old connection down: one more
        // on a fresh connection.
        for (int attempt = 0; attempt < 2; ++attempt) {
            DirectoryResult attemptResult;
            attemptResult.server = candidate.text;
            DirectorySession session(settings, candidate.domain ? nullptr : &candidate.address, cancel);
            session.Run(filter, maxEntries, attemptResult, report);
            result = std::move(attemptResult);
            if (kept) session.Keep(*kept, candidate.text, result);
            if (result.outcome != DirectoryOutcome::kServerDown) break;
        }
        return result;
    }
    return result;
}

}  // namespace

DirectoryResult SearchDirectory(const DirectorySettings& settings, const std::wstring& typed, unsigned maxEntries,
                                const std::atomic<bool>* cancel) {
    try {
        DirectoryResult result;
        if (typed.empty()) {
            result.outcome = DirectoryOutcome::kOk;
            return result;
        }
        return Search(settings, SearchFilter(settings.filter, typed, settings.faxAttributes), maxEntries, cancel,
                      nullptr);
    } catch (...) {
        DirectoryResult failed;
        failed.outcome = DirectoryOutcome::kSearchFailed;
        failed.ldapCode = LDAP_NO_MEMORY;
        return failed;
    }
}

DirectoryResult SearchDirectory(const DirectorySettings& settings, const std::wstring& typed, unsigned maxEntries,
                                const std::atomic<bool>* cancel, DirectoryKeptConnection& kept) {
    try {
        DirectoryResult result;
        if (typed.empty()) {
            result.outcome = DirectoryOutcome::kOk;
            return result;
        }
        if (!kept) kept = std::make_shared<directory_detail::KeptConnection>();
        return Search(settings, SearchFilter(settings.filter, typed, settings.faxAttributes), maxEntries, cancel,
                      nullptr, kept.get());
    } catch (...) {
        DirectoryResult failed;
        failed.outcome = DirectoryOutcome::kSearchFailed;
        failed.ldapCode = LDAP_NO_MEMORY;
        return failed;
    }
}

DirectoryTestReport TestDirectory(const DirectorySettings& settings) {
    DirectoryTestReport report;
    try {
        SessionReport seen;
        // Any name: the template's "*%s*" becomes a presence test.
        report.result = Search(settings, SearchFilter(settings.filter, L"", settings.faxAttributes), 100, nullptr,
                               &seen);
        report.reached = seen.reached;
        report.bound = seen.bound;
    } catch (...) {
        report.result.outcome = DirectoryOutcome::kSearchFailed;
        report.result.ldapCode = LDAP_NO_MEMORY;
    }
    return report;
}
