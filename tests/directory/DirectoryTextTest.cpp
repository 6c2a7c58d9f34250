// What the directory is sent: the filter with the typed text escaped, and
// the servers of the settings' list.
#include <gtest/gtest.h>

#include "directory/DirectoryFilter.h"
#include "directory/ServerAddress.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

TEST(DirectoryFilter, TypedTextIsAValueAndNeverPartOfTheFilter) {
    const struct {
        const char* what;
        std::wstring typed;
        std::wstring escaped;
    } cases[] = {
        {"an attempt to widen the filter", L"*)(objectClass=*", L"\\2a\\29\\28objectClass=\\2a"},
        {"a backslash", L"Back\\slash", L"Back\\5cslash"},
        {"a NUL", std::wstring(L"a\0b", 3), L"a\\00b"},
        {"parentheses", L"(Office)", L"\\28Office\\29"},
        {"Hebrew passes as it is", L"דנה כהן", L"דנה כהן"},
        {"accents and a character outside the BMP", L"Zoë \U0001F600", L"Zoë \U0001F600"},
        {"nothing to escape", L"Dana Levi", L"Dana Levi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ts::Narrow(EscapeFilterValue(c.typed)), ts::Narrow(c.escaped));
    }
}

TEST(DirectoryFilter, EveryPlaceholderTakesTheTextAndAFaxNumberIsRequired) {
    const std::vector<std::wstring> fax = {L"facsimileTelephoneNumber", L"otherFacsimileTelephoneNumber"};
    const struct {
        const char* what;
        std::wstring filterTemplate;
        std::wstring typed;
        std::vector<std::wstring> fax;
        std::wstring filter;
    } cases[] = {
        {"the OpenLDAP preset", L"(&(objectClass=inetOrgPerson)(|(displayName=*%s*)(cn=*%s*)(o=*%s*)))", L"a(b", fax,
         L"(&(&(objectClass=inetOrgPerson)(|(displayName=*a\\28b*)(cn=*a\\28b*)(o=*a\\28b*)))"
         L"(|(facsimileTelephoneNumber=*)(otherFacsimileTelephoneNumber=*)))"},
        {"no text: any name", L"(|(cn=*%s*)(o=*%s*))", L"", {L"fax"}, L"(&(|(cn=*)(o=*))(|(fax=*)))"},
        {"a template without its parentheses", L"cn=%s*", L"Ann", {L"fax"}, L"(&(cn=Ann*)(|(fax=*)))"},
        {"a percent sign of another kind stays", L"(cn=%d%s)", L"x", {L"fax"}, L"(&(cn=%dx)(|(fax=*)))"},
        {"a fax attribute that is no name is left out", L"(cn=%s)", L"x", {L"fax", L"x=*)(cn"},
         L"(&(cn=x)(|(fax=*)))"},
        {"no fax attribute", L"(cn=%s)", L"x", {}, L"(cn=x)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ts::Narrow(SearchFilter(c.filterTemplate, c.typed, c.fax)), ts::Narrow(c.filter));
    }
}

TEST(DirectoryServers, HostsPortsAndBracketedAddresses) {
    const struct {
        std::wstring text;
        bool valid;
        std::wstring host;
        unsigned short port;
    } cases[] = {
        {L"ldap.example.test", true, L"ldap.example.test", 389},
        {L"ldap.example.test:3268", true, L"ldap.example.test", 3268},
        {L" 10.0.0.5:1389 ", true, L"10.0.0.5", 1389},
        {L"[2001:db8::1]", true, L"2001:db8::1", 389},
        {L"[2001:db8::1]:636", true, L"2001:db8::1", 636},
        {L"2001:db8::1", true, L"2001:db8::1", 389},
        {L"host:0", false, L"", 0},
        {L"host:65536", false, L"", 0},
        {L"host:ab", false, L"", 0},
        {L"host:", false, L"", 0},
        {L"[2001:db8::1", false, L"", 0},
        {L"[2001:db8::1]x", false, L"", 0},
        {L":389", false, L"", 0},
        {L"", false, L"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ts::Narrow(c.text));
        ServerAddress address;
        ASSERT_EQ(ParseServerAddress(c.text, 389, address), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(ts::Narrow(address.host), ts::Narrow(c.host));
        EXPECT_EQ(address.port, c.port);
    }
}
