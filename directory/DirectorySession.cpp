#include "directory/DirectorySession.h"

#include <algorithm>

#include "directory/DirectoryFilter.h"

namespace directory_detail {
namespace {

constexpr ULONG kPageSize = 100;
// A field longer than this is no name or number: the rest is not kept.
constexpr ULONG kMostValueBytes = 4096;

bool SameName(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                                          static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

void AddAttributes(const std::vector<std::wstring>& names, std::vector<std::wstring>& read) {
    for (const std::wstring& name : names) {
        if (!IsAttributeName(name) || read.size() >= 64) continue;
        if (std::none_of(read.begin(), read.end(), [&](const std::wstring& r) { return SameName(r, name); })) {
            read.push_back(name);
        }
    }
}

std::wstring FromUtf8(const char* bytes, ULONG size) {
    size = std::min(size, kMostValueBytes);
    if (size == 0) return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), nullptr, 0);
    std::wstring text(length > 0 ? length : 0, L'\0');
    if (length > 0) ::MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), text.data(), length);
    return text;
}

// The first value of the attribute that is not empty.
std::wstring FirstValue(LDAP* ld, LDAPMessage* entry, const std::wstring& attribute) {
    berval** values = Ldap().ldap_get_values_lenW(ld, entry, const_cast<PWCHAR>(attribute.c_str()));
    if (values == nullptr) return {};
    std::wstring first;
    for (berval** v = values; *v != nullptr && first.empty(); ++v) first = FromUtf8((*v)->bv_val, (*v)->bv_len);
    Ldap().ldap_value_free_len(values);
    return first;
}

bool HasDigit(const std::wstring& text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// The recipient an entry stands for; false when it has no fax number to
// dial.
bool ReadRecipient(LDAP* ld, LDAPMessage* entry, const RecipientAttributes& attributes,
                   const std::vector<std::wstring>& read, DirectoryRecipient& recipient) {
    FirstValues values;
    for (const std::wstring& attribute : read) values.Add(attribute, FirstValue(ld, entry, attribute));
    recipient.fields = RecipientFields(attributes, values);
    if (!HasDigit(recipient.fields.fax)) return false;
    if (PWCHAR dn = Ldap().ldap_get_dnW(ld, entry)) {
        recipient.dn = dn;
        Ldap().ldap_memfreeW(dn);
    }
    return true;
}

// The end of one page: the server's code and the cookie for the next.
struct PageEnd {
    ULONG code = LDAP_SUCCESS;
    std::string cookie;
};

bool ReadPageEnd(LDAP* ld, LDAPMessage* message, PageEnd& end) {
    ULONG code = LDAP_SUCCESS;
    PLDAPControlW* controls = nullptr;
    const ULONG parsed = Ldap().ldap_parse_resultW(ld, message, &code, nullptr, nullptr, nullptr, &controls, FALSE);
    if (parsed != LDAP_SUCCESS) return false;
    end.code = code;
    if (controls != nullptr) {
        ULONG total = 0;
        berval* cookie = nullptr;
        if (Ldap().ldap_parse_page_controlW(ld, controls, &total, &cookie) == LDAP_SUCCESS && cookie != nullptr) {
            if (cookie->bv_val != nullptr) end.cookie.assign(cookie->bv_val, cookie->bv_len);
            Ldap().ber_bvfree(cookie);
        }
        Ldap().ldap_controls_freeW(controls);
    }
    return true;
}

// The call that sends one page's request; it owns copies of what it sends.
CallResult SendPageRequest(LDAP* ld, const std::wstring& base, const std::wstring& filter,
                           const std::vector<std::wstring>& read, const std::string& cookie, ULONG timeLimit) {
    CallResult sent;
    berval cookieValue{static_cast<ULONG>(cookie.size()), const_cast<PCHAR>(cookie.data())};
    PLDAPControlW page = nullptr;
    sent.code = Ldap().ldap_create_page_controlW(ld, kPageSize, &cookieValue, FALSE, &page);
    if (sent.code != LDAP_SUCCESS) return sent;
    std::vector<PWCHAR> attributes;
    for (const std::wstring& attribute : read) attributes.push_back(const_cast<PWCHAR>(attribute.c_str()));
    attributes.push_back(nullptr);
    PLDAPControlW controls[] = {page, nullptr};
    sent.code = Ldap().ldap_search_extW(ld, const_cast<PWCHAR>(base.c_str()), LDAP_SCOPE_SUBTREE,
                                   const_cast<PWCHAR>(filter.c_str()), attributes.data(), 0, controls, nullptr,
                                   timeLimit, 0, &sent.id);
    Ldap().ldap_control_freeW(page);
    return sent;
}

}  // namespace

DirectorySession::DirectorySession(const DirectorySettings& settings, const ServerAddress* server,
                                   const std::atomic<bool>* cancel)
    : settings_(settings),
      server_(server),
      cancel_(cancel),
      deadline_(Clock::now() + std::chrono::seconds(std::max(1u, settings.timeoutSeconds))) {
    attributes_ = {settings.nameAttributes, settings.faxAttributes, settings.organizationAttributes,
                   settings.phoneAttributes, settings.emailAttributes};
    for (const auto* list : {&attributes_.name, &attributes_.fax, &attributes_.organization, &attributes_.phone,
                             &attributes_.email}) {
        AddAttributes(*list, read_);
    }
    AddAttributes({L"givenName", L"sn"}, read_);
}

DirectorySession::DirectorySession(const DirectorySettings& settings, KeptConnection&& kept,
                                   const std::atomic<bool>* cancel)
    : DirectorySession(settings, nullptr, cancel) {
    kept_ = std::move(kept);
    server_ = kept_.domain ? nullptr : &kept_.address;
    connection_ = std::move(kept_.connection);
    reused_ = connection_ != nullptr;
}

bool DirectorySession::Keep(KeptConnection& kept, const std::wstring& server, const DirectoryResult& result) {
    if (!answered_ || !connection_) return false;
    kept.connection = std::move(connection_);
    kept.server = server;
    kept.encrypted = result.encrypted;
    kept.domain = server_ == nullptr;
    if (server_) kept.address = *server_;
    kept.base = foundBase_;
    kept.used = Clock::now();
    return true;
}

DirectorySession::~DirectorySession() {
    // A search left in the middle keeps the server sending: closing then may
    // wait, so it is done off this thread. One answered whole closes at once.
    if (answered_) connection_.reset();
    else DropConnection(connection_);
}

DirectoryOutcome DirectorySession::Failed(WaitEnd end) {
    return end == WaitEnd::kCancelled ? DirectoryOutcome::kCancelled : DirectoryOutcome::kNoAnswer;
}

DirectoryOutcome DirectorySession::FromCode(ULONG code, DirectoryOutcome otherwise, DirectoryResult& result) {
    result.ldapCode = code;
    switch (code) {
        case LDAP_SUCCESS: return DirectoryOutcome::kOk;
        case LDAP_SERVER_DOWN:
        case LDAP_CONNECT_ERROR: return DirectoryOutcome::kServerDown;
        case LDAP_TIMEOUT: return DirectoryOutcome::kNoAnswer;
        default: return otherwise;
    }
}

DirectoryOutcome DirectorySession::Send(std::function<CallResult(LDAP*)> call, DirectoryOutcome otherwise, ULONG& id,
                                        DirectoryResult& result) {
    CallResult sent;
    const WaitEnd end = RunOnConnection(connection_, std::move(call), deadline_, cancel_, sent);
    if (end != WaitEnd::kDone) return Failed(end);
    id = sent.id;
    return FromCode(sent.code, otherwise, result);
}

DirectoryOutcome DirectorySession::Next(ULONG id, DirectoryOutcome otherwise, UniqueLdapMessage& message, ULONG& type,
                                        DirectoryResult& result) {
    ULONG code = LDAP_SUCCESS;
    const WaitEnd end = NextMessage(connection_->get(), id, deadline_, cancel_, message, type, code);
    if (end != WaitEnd::kDone) return Failed(end);
    return FromCode(code, otherwise, result);
}

void DirectorySession::Run(const std::wstring& filter, unsigned maxEntries, DirectoryResult& result,
                           SessionReport* report) {
    answered_ = false;
    if (reused_) {
        result.outcome = DirectoryOutcome::kOk;
        result.encrypted = kept_.encrypted;
    } else {
        result.outcome = Connect(result);
        if (result.outcome == DirectoryOutcome::kOk && settings_.security == DirectorySecurity::kStartTls) {
            result.outcome = StartTls(result);
        }
        if (result.outcome == DirectoryOutcome::kOk) result.outcome = Bind(result);
    }
    if (result.outcome != DirectoryOutcome::kOk) return;
    const bool anonymous = settings_.bind == DirectoryBind::kAnonymous;
    if (report && !anonymous) report->bound = true;
    std::wstring base = settings_.base.empty() ? kept_.base : settings_.base;
    if (base.empty()) result.outcome = FindBase(base, result);
    if (settings_.base.empty()) foundBase_ = base;
    if (result.outcome == DirectoryOutcome::kOk) result.outcome = ReadPages(base, filter, maxEntries, result);
    // Without a sign-in, the server's answer to the search is what tells.
    if (report && anonymous) {
        report->bound = result.outcome == DirectoryOutcome::kOk || result.outcome == DirectoryOutcome::kSearchFailed;
    }
}

DirectoryOutcome DirectorySession::Connect(DirectoryResult& result) {
    PWCHAR host = server_ ? const_cast<PWCHAR>(server_->host.c_str()) : nullptr;
    const ULONG port = server_ ? server_->port
                               : (settings_.security == DirectorySecurity::kLdaps ? LDAP_SSL_PORT : LDAP_PORT);
    LDAP* ld = settings_.security == DirectorySecurity::kLdaps ? Ldap().ldap_sslinitW(host, port, 1)
                                                                : Ldap().ldap_initW(host, port);
    if (ld == nullptr) {
        result.ldapCode = LastLdapError(nullptr);
        return DirectoryOutcome::kNoServer;
    }
    connection_ = std::make_shared<LdapConnection>(ld);
    ULONG version = LDAP_VERSION3;
    Ldap().ldap_set_optionW(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    Ldap().ldap_set_optionW(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    ULONG seconds = std::max(1u, settings_.timeoutSeconds);
    Ldap().ldap_set_optionW(ld, LDAP_OPT_TIMELIMIT, &seconds);
#ifdef LDAP_OPT_SEND_TIMEOUT
    LDAP_TIMEVAL send{static_cast<LONG>(seconds), 0};
    Ldap().ldap_set_optionW(ld, LDAP_OPT_SEND_TIMEOUT, &send);
#endif
    // A named server is that host, not a domain to look up.
    if (server_) Ldap().ldap_set_optionW(ld, LDAP_OPT_AREC_EXCLUSIVE, LDAP_OPT_ON);
    // The server's certificate is checked by the system's rules (a
    // self-signed one fails on Windows); no callback loosens them.
    result.encrypted = settings_.security == DirectorySecurity::kLdaps;
    return DirectoryOutcome::kOk;
}

DirectoryOutcome DirectorySession::StartTls(DirectoryResult& result) {
    ULONG unused = 0;
    const DirectoryOutcome outcome = Send(
        [](LDAP* ld) {
            CallResult r;
            ULONG serverCode = 0;
            LDAPMessage* message = nullptr;
            r.code = Ldap().ldap_start_tls_sW(ld, &serverCode, &message, nullptr, nullptr);
            if (message) Ldap().ldap_msgfree(message);
            return r;
        },
        DirectoryOutcome::kTlsFailed, unused, result);
    result.encrypted = outcome == DirectoryOutcome::kOk;
    return outcome;
}

DirectoryOutcome DirectorySession::Bind(DirectoryResult& result) {
    if (settings_.bind == DirectoryBind::kAnonymous) return DirectoryOutcome::kOk;
    ULONG id = 0;
    if (settings_.bind == DirectoryBind::kNegotiate) {
        // The signed-in user's own credentials; the call waits for the whole
        // exchange, so it runs with a limit.
        return Send(
            [](LDAP* ld) {
                CallResult r;
                r.code = Ldap().ldap_bind_sW(ld, nullptr, nullptr, LDAP_AUTH_NEGOTIATE);
                return r;
            },
            DirectoryOutcome::kBindRefused, id, result);
    }
    std::wstring password = UnsealPassword(settings_.sealedPassword);
    if (password.empty()) return DirectoryOutcome::kNoPassword;
    DirectoryOutcome outcome = Send(
        [user = settings_.user, password = std::move(password)](LDAP* ld) mutable {
            CallResult r;
            r.id = Ldap().ldap_simple_bindW(ld, user.data(), password.data());
            r.code = r.id == static_cast<ULONG>(-1) ? LastLdapError(ld) : static_cast<ULONG>(LDAP_SUCCESS);
            ::SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
            return r;
        },
        DirectoryOutcome::kBindRefused, id, result);
    UniqueLdapMessage message;
    ULONG type = 0;
    if (outcome == DirectoryOutcome::kOk) outcome = Next(id, DirectoryOutcome::kBindRefused, message, type, result);
    if (outcome != DirectoryOutcome::kOk) return outcome;
    return FromCode(Ldap().ldap_result2error(connection_->get(), message.get(), FALSE), DirectoryOutcome::kBindRefused,
                    result);
}

DirectoryOutcome DirectorySession::FindBase(std::wstring& base, DirectoryResult& result) {
    // The root entry names it: Active Directory's defaultNamingContext, or
    // the first of the naming contexts other servers list.
    ULONG id = 0;
    DirectoryOutcome outcome = Send(
        [](LDAP* ld) {
            CallResult r;
            PWCHAR attributes[] = {const_cast<PWCHAR>(L"defaultNamingContext"), const_cast<PWCHAR>(L"namingContexts"),
                                   nullptr};
            r.code = Ldap().ldap_search_extW(ld, const_cast<PWCHAR>(L""), LDAP_SCOPE_BASE,
                                        const_cast<PWCHAR>(L"(objectClass=*)"), attributes, 0, nullptr, nullptr, 0,
                                        0, &r.id);
            return r;
        },
        DirectoryOutcome::kSearchFailed, id, result);
    while (outcome == DirectoryOutcome::kOk) {
        UniqueLdapMessage message;
        ULONG type = 0;
        outcome = Next(id, DirectoryOutcome::kSearchFailed, message, type, result);
        if (outcome != DirectoryOutcome::kOk) break;
        if (type == LDAP_RES_SEARCH_ENTRY && base.empty()) {
            base = FirstValue(connection_->get(), message.get(), L"defaultNamingContext");
            if (base.empty()) base = FirstValue(connection_->get(), message.get(), L"namingContexts");
        } else if (type == LDAP_RES_SEARCH_RESULT) {
            break;
        }
    }
    return outcome;
}

DirectoryOutcome DirectorySession::ReadPages(const std::wstring& base, const std::wstring& filter,
                                             unsigned maxEntries, DirectoryResult& result) {
    const ULONG timeLimit = std::max(1u, settings_.timeoutSeconds);
    std::string cookie;
    bool moreSeen = false;
    for (;;) {
        ULONG id = 0;
        const DirectoryOutcome sent = Send(
            [base, filter, read = read_, cookie, timeLimit](LDAP* ld) {
                return SendPageRequest(ld, base, filter, read, cookie, timeLimit);
            },
            DirectoryOutcome::kSearchFailed, id, result);
        if (sent != DirectoryOutcome::kOk) return sent;
        PageEnd pageEnd;
        for (bool pageDone = false; !pageDone;) {
            UniqueLdapMessage message;
            ULONG type = 0;
            const DirectoryOutcome answered = Next(id, DirectoryOutcome::kSearchFailed, message, type, result);
            if (answered != DirectoryOutcome::kOk) return answered;
            if (type == LDAP_RES_SEARCH_ENTRY) {
                DirectoryRecipient recipient;
                if (!ReadRecipient(connection_->get(), message.get(), attributes_, read_, recipient)) continue;
                // The rest of the page is read to its end, so that the
                // connection closes with nothing left to send.
                if (result.recipients.size() < maxEntries) {
                    result.recipients.push_back(std::move(recipient));
                } else {
                    moreSeen = true;
                }
            } else if (type == LDAP_RES_SEARCH_RESULT) {
                if (!ReadPageEnd(connection_->get(), message.get(), pageEnd)) {
                    return FromCode(LDAP_DECODING_ERROR, DirectoryOutcome::kSearchFailed, result);
                }
                pageDone = true;
            }
        }
        if (pageEnd.code == LDAP_SIZELIMIT_EXCEEDED || pageEnd.code == LDAP_TIMELIMIT_EXCEEDED) {
            result.more = true;
        } else if (pageEnd.code != LDAP_SUCCESS) {
            return FromCode(pageEnd.code, DirectoryOutcome::kSearchFailed, result);
        }
        if (moreSeen) result.more = true;
        if (pageEnd.cookie.empty() || result.more) break;
        if (result.recipients.size() >= maxEntries) {
            result.more = true;
            break;
        }
        cookie = std::move(pageEnd.cookie);
    }
    // Everything was answered: the connection can serve the next search, or
    // close at once.
    answered_ = true;
    return DirectoryOutcome::kOk;
}

}  // namespace directory_detail
