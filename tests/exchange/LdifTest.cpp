// The LDIF reader: which texts are LDIF, the lines as the format writes them
// (folds, comments, base64, options), the fields each entry gives, the
// records it passes over, and the groups that lists make.
#include <gtest/gtest.h>

#include "exchange/Ldif.h"
#include "exchange/TextDecoding.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

using Contacts = std::vector<ImportedContact>;

std::wstring ReadLdifFixture(const wchar_t* name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(ts::BinFolder() + L"fixtures\\exchange\\" + name, bytes)) << ts::Narrow(name);
    return DecodeText(bytes, true).text;
}

// The fields of the one entry the text holds.
EntryFields OnlyEntry(std::wstring_view text) {
    const Contacts read = ReadLdif(text);
    EXPECT_EQ(read.size(), 1u);
    return read.empty() ? EntryFields{} : read[0].fields;
}

}  // namespace

TEST(Ldif, KnowsAnLdifFileByItsFirstLine) {
    const struct {
        const char* what;
        std::wstring_view text;
        bool ldif;
    } cases[] = {
        {"version line", L"version: 1\r\ndn: cn=Anna\r\ncn: Anna\r\n", true},
        {"version in capitals", L"VERSION: 1\n", true},
        {"another version", L"version: 2\ndn: cn=Anna\ncn: Anna\n", false},
        {"comments and blank lines first", L"# export\n#\n\n\ndn: cn=Anna\ncn: Anna\n", true},
        {"a folded comment first", L"# a comment that goes on\n over a fold\ndn: cn=Anna\nsn: A\n", true},
        {"dn in capitals, base64", L"DN:: Y249QW5uYQ==\r\nCN: Anna\r\n", true},
        {"dn with a comment before its attributes", L"dn: cn=Anna\n# c\nobjectClass: person\n", true},
        {"dn alone", L"dn: cn=Anna\n", false},
        {"delimited text with dn: as its first cell", L"dn:,cn,mail\r\nAnna,Anna,anna@a.test\r\n", false},
        {"delimited text with dn: and a colon later", L"dn: x,First Name: y\r\nAnna,Bea: 2\r\n", false},
        {"another attribute first", L"cn: Anna\ndn: cn=Anna\n", false},
        {"vCard", L"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nEND:VCARD\r\n", false},
        {"delimited heading", L"Name,Fax\r\nAnna,1\r\n", false},
        {"nothing", L"", false},
        {"blank lines only", L"\r\n\r\n  \r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LooksLikeLdif(c.text), c.ldif);
    }
}

TEST(Ldif, ReadsTheExportsOfAddressBooksAndDirectories) {
    const struct {
        const wchar_t* file;
        Contacts expected;
    } cases[] = {
        // Lists come before and after their members; the members' DNs are
        // base64 where they are not ASCII, like the cards' own.
        {L"thunderbird.ldif",
         {{{.name = L"Fritz F\u00FCrst", .fax = L"040 6666", .organization = L"F\u00FCrst GmbH", .phone = L"040 6660",
            .email = L"fritz@fuerst.test"},
           {L"Fax-Runde"}},
          {{.name = L"Greta Gray", .phone = L"0170 5550", .email = L"greta@gray.test"}, {L"Fax-Runde", L"Kollegen"}},
          {{.name = L"Hans Haber", .fax = L"+49 30 1234", .phone = L"030 999", .email = L"hans@haber.test"},
           {L"Kollegen"}}}},
        // The folder entry gives nothing; folded base64 DNs and values, a
        // folded photo passed over, a value that begins with a colon.
        {L"openldap.ldif",
         {{{.name = L"J\u00FCrgen M\u00FCller", .fax = L"+49 89 1234567",
            .organization = L"Example Aktiengesellschaft fuer Fernkopie und Nachrichtentechnik, Niederlassung "
                            L"Muenchen-Sued",
            .phone = L"+49 89 1234560", .email = L"juergen.mueller@example.com"},
           {}},
          {{.name = L"\u05D3\u05D5\u05D3 \u05DB\u05D4\u05DF - \u05DE\u05D7\u05DC\u05E7\u05EA \u05D4\u05E0\u05D4\u05DC"
                    L"\u05EA \u05D7\u05E9\u05D1\u05D5\u05E0\u05D5\u05EA, \u05E1\u05E0\u05D9\u05E3 \u05EA\u05DC "
                    L"\u05D0\u05D1\u05D9\u05D1",
            .fax = L"+972 3 5550123", .phone = L"+972 50 5550123"},
           {}},
          {{.name = L"Leading Space", .fax = L"030 1", .organization = L":Colon Corp"}, {}}}},
        // Every record an addition; a directory group of both.
        {L"ldifde.ldif",
         {{{.name = L"Anna Adams (Sales)", .fax = L"+1 425 555 0101", .organization = L"Example Corp",
            .phone = L"+1 425 555 0100", .email = L"anna.adams@corp.example.com"},
           {L"Fax Users"}},
          {{.name = L"Bob Brown", .organization = L"Example Corp", .phone = L"+1 425 555 0199"}, {L"Fax Users"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ts::Narrow(c.file));
        const std::wstring text = ReadLdifFixture(c.file);
        EXPECT_TRUE(LooksLikeLdif(text));
        EXPECT_EQ(ReadLdif(text), c.expected);
    }
}

TEST(Ldif, ReadsLinesAsTheFormatWritesThem) {
    const struct {
        const char* what;
        std::wstring_view text;
        EntryFields expected;
    } cases[] = {
        {"a fold inside a value", L"dn: cn=x\ncn: Barbara J Jen\n sen\nfax: 1\n", {.name = L"Barbara J Jensen", .fax = L"1"}},
        {"one space of a fold is dropped, not two", L"dn: cn=x\r\ncn: Barbara\r\n  Jensen\r\n",
         {.name = L"Barbara Jensen"}},
        {"a fold inside base64", L"dn: cn=x\r\ncn:: SsO8cmd\r\n lbiBNw7xsbGVy\r\n", {.name = L"J\u00FCrgen M\u00FCller"}},
        {"a fold inside the attribute type", L"dn: cn=x\nfacsimileTele\n phoneNumber: 5\n", {.fax = L"5"}},
        {"a folded comment", L"dn: cn=x\n# the old fax was\n fax: 999\ncn: Ann\nfax: 1\n", {.name = L"Ann", .fax = L"1"}},
        {"a blank line ends the record before an indented line", L"dn: cn=x\ncn: Ann\n\n fax: 2\n", {.name = L"Ann"}},
        {"options taken by their base type", L"dn: cn=x\ncn;lang-de: Anna\nCN;lang-en: Ann\nfax;binary: 1\n",
         {.name = L"Anna", .fax = L"1"}},
        {"types in any case", L"dn: cn=x\nDISPLAYNAME: Ann\nFacsimileTelephoneNumber: 1\nMail: a@a.test\n",
         {.name = L"Ann", .fax = L"1", .email = L"a@a.test"}},
        {"other names of the types", L"dn: cn=x\ncommonName: Ann\norganizationName: Acme\nrfc822Mailbox: a@a.test\n",
         {.name = L"Ann", .organization = L"Acme", .email = L"a@a.test"}},
        {"a value by URL is not fetched", L"dn: cn=x\ncn:< file:///etc/passwd\nsn: Berg\n", {.name = L"Berg"}},
        {"damaged UTF-8 in base64", L"dn: cn=x\ncn:: QmFk/w==\n", {.name = L"Bad\uFFFD"}},
        {"line breaks in base64", L"dn: cn=x\no:: QWNtZQ0KR21iSA==\n", {.name = L"Acme GmbH", .organization = L"Acme GmbH"}},
        {"a leading space in base64, trimmed", L"dn: cn=x\ncn:: IEFubmE=\n", {.name = L"Anna"}},
        {"spaces around values", L"dn: cn=x\ncn:    Ann \t\nfax:1  \n", {.name = L"Ann", .fax = L"1"}},
        {"the last line without a line break", L"dn: cn=x\ncn: Ann", {.name = L"Ann"}},
        {"a type with a space is no type", L"dn: cn=x\ncn: Ann\nfax number: 1\n", {.name = L"Ann"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OnlyEntry(c.text), c.expected);
    }
}

TEST(Ldif, TakesEachFieldFromTheAttributesThatHoldIt) {
    const struct {
        const char* what;
        std::wstring_view record;
        EntryFields expected;
    } cases[] = {
        {"displayName before cn", L"cn: Ann A\ndisplayName: Ann (Sales)\ngivenName: Ann\nsn: A\n", {.name = L"Ann (Sales)"}},
        {"cn before the given name", L"givenName: Ann\nsn: Adams\ncn: A. Adams\n", {.name = L"A. Adams"}},
        {"given name and surname", L"sn: Adams\ngivenName: Ann\n", {.name = L"Ann Adams"}},
        {"given name alone", L"givenName: Ann\n", {.name = L"Ann"}},
        {"surname alone", L"sn: Adams\n", {.name = L"Adams"}},
        {"the organization for the name", L"company: Acme\nfax: 1\n", {.name = L"Acme", .fax = L"1", .organization = L"Acme"}},
        {"o before company", L"company: Acme Inc\no: Acme\ncn: Ann\n", {.name = L"Ann", .organization = L"Acme"}},
        {"the first fax number", L"cn: Ann\nfacsimileTelephoneNumber: 1\nfacsimileTelephoneNumber: 2\nfax: 3\n",
         {.name = L"Ann", .fax = L"1"}},
        {"an empty value does not count as the first",
         L"cn: Ann\nfacsimileTelephoneNumber:\nfacsimileTelephoneNumber:  \nfax: 3\n", {.name = L"Ann", .fax = L"3"}},
        {"telephoneNumber before mobile", L"cn: Ann\nhomePhone: 3\nmobile: 2\ntelephoneNumber: 1\n",
         {.name = L"Ann", .phone = L"1"}},
        {"mobile before homePhone", L"cn: Ann\nhomePhone: 3\nmobile: 2\n", {.name = L"Ann", .phone = L"2"}},
        {"homePhone", L"cn: Ann\nhomePhone: 3\n", {.name = L"Ann", .phone = L"3"}},
        {"no fax number", L"cn: Ann\nmail: ann@a.test\n", {.name = L"Ann", .email = L"ann@a.test"}},
        {"never a name from the DN", L"fax: 1\n", {.fax = L"1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OnlyEntry(L"dn: cn=Dn Name,o=Dn Org\n" + std::wstring(c.record)), c.expected);
    }
}

TEST(Ldif, ReadsTheRecordsThatAreEntries) {
    const struct {
        const char* what;
        std::wstring_view text;
        std::vector<std::wstring> names;
    } cases[] = {
        // The change records of the format's documentation: one addition,
        // a deletion, two renames and a change of values.
        {"change records",
         L"version: 1\n"
         L"# Add a new entry\n"
         L"dn: cn=Fiona Jensen, ou=Marketing, dc=airius, dc=com\n"
         L"changetype: add\n"
         L"objectclass: top\nobjectclass: person\nobjectclass: organizationalPerson\n"
         L"cn: Fiona Jensen\nsn: Jensen\nuid: fiona\ntelephonenumber: +1 408 555 1212\n"
         L"jpegphoto:< file:///usr/local/directory/photos/fiona.jpg\n\n"
         L"# Delete an existing entry\n"
         L"dn: cn=Robert Jensen, ou=Marketing, dc=airius, dc=com\nchangetype: delete\n\n"
         L"dn: cn=Paul Jensen, ou=Product Development, dc=airius, dc=com\n"
         L"changetype: modrdn\nnewrdn: cn=Paula Jensen\ndeleteoldrdn: 1\n\n"
         L"dn: ou=PD Accountants, ou=Product Development, dc=airius, dc=com\n"
         L"changetype: modrdn\nnewrdn: ou=Product Development Accountants\ndeleteoldrdn: 0\n"
         L"newsuperior: ou=Accounting, dc=airius, dc=com\n\n"
         L"dn: cn=Paula Jensen, ou=Product Development, dc=airius, dc=com\n"
         L"changetype: modify\nadd: postaladdress\npostaladdress: 123 Anystreet $ Sunnyvale, CA $ 94086\n-\n"
         L"delete: description\n-\nreplace: telephonenumber\ntelephonenumber: +1 408 555 1234\n"
         L"telephonenumber: +1 408 555 5678\n-\ndelete: facsimiletelephonenumber\n"
         L"facsimiletelephonenumber: +1 408 555 9876\n-\n",
         {L"Fiona Jensen"}},
        {"a change record with its controls",
         L"dn: cn=a\ncontrol: 1.2.840.113556.1.4.805 true\nchangetype: delete\n\ndn: cn=b\ncn: B\n", {L"B"}},
        {"a change type in capitals", L"dn: cn=a\nchangetype: MODIFY\nreplace: cn\ncn: A\n-\n\ndn: cn=b\ncn: B\n",
         {L"B"}},
        // The Japanese entry of the documentation: the first cn is one with
        // a language option.
        {"values with language options",
         L"dn:: dWlkPXJvZ2FzYXdhcmEsb3U95Za25qWt6YOoLG89QWlyaXVz\n"
         L"# dn:: uid=<uid>,ou=<JapaneseOU>,o=Airius\n"
         L"objectclass: top\nobjectclass: person\nobjectclass: organizationalPerson\nobjectclass: inetOrgPerson\n"
         L"uid: rogasawara\nmail: rogasawara@airius.co.jp\ngivenname;lang-ja:: 44Ot44OJ44OL44O8\n"
         L"sn;lang-ja:: 5bCP56yg5Y6f\ncn;lang-ja:: 5bCP56yg5Y6fIOODreODieODi+ODvA==\n"
         L"cn:: 5bCP56yg5Y6fIOODreODieODi+ODvA==\ncn;lang-en: Rodney Ogasawara\n",
         {L"\u5C0F\u7B20\u539F \u30ED\u30C9\u30CB\u30FC"}},
        {"records without a blank line between", L"dn: cn=a\ncn: A\ndn: cn=b\ncn: B\n", {L"A", L"B"}},
        {"lines outside a record", L"version: 1\ncn: Stray\n\ndn: cn=a\ncn: A\n\nsearch: 2\nresult: 0 Success\n",
         {L"A"}},
        {"a line of spaces between records", L"dn: cn=a\r\ncn: A\r\n\r\n   \r\ndn: cn=b\r\ncn: B\r\n", {L"A", L"B"}},
        {"a directory's own entries give nothing",
         L"dn: dc=example,dc=com\nobjectClass: domain\ndc: example\n\n"
         L"dn: ou=People,dc=example,dc=com\nobjectClass: organizationalUnit\nou: People\n\n"
         L"dn: cn=a,ou=People,dc=example,dc=com\ncn: A\n",
         {L"A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::wstring> names;
        for (const ImportedContact& contact : ReadLdif(c.text)) names.push_back(contact.fields.name);
        EXPECT_EQ(names, c.names);
    }
}

TEST(Ldif, ListsPutTheEntriesTheyNameInGroups) {
    const std::wstring people =
        L"dn: cn=Ann Adams,ou=People,dc=example\ncn: Ann\nfax: 1\n\n"
        L"dn:: Y249Wm/DqyBaYWhuLG1haWw9em9lQHphaG4udGVzdA==\ncn: Zoe\nfax: 2\n\n"
        L"dn: uid=bob,ou=People,dc=example\ncn: Bob\nfax: 3\n\n";
    const struct {
        const char* what;
        std::wstring lists;
        std::vector<std::vector<std::wstring>> groups;  // of Ann, Zoe, Bob
    } cases[] = {
        {"a DN in any case, with spaces around its separators",
         L"dn: cn=Staff\nobjectClass: groupOfNames\ncn: Staff\nmember: CN = ann adams , OU=people,DC=Example\n",
         {{L"Staff"}, {}, {}}},
        {"a DN in base64", L"dn: cn=Staff\nobjectClass: groupOfNames\ncn: Staff\nmember: cn=Zo\u00EB Zahn,mail=zoe@zahn.test\n",
         {{}, {L"Staff"}, {}}},
        {"unique members, one with its unique id",
         L"dn: cn=Staff\nobjectClass: GroupOfUniqueNames\ncn: Staff\nuniqueMember: uid=bob,ou=People,dc=example#'0101'B\n"
         L"uniqueMember: cn=Ann Adams,ou=People,dc=example\n",
         {{L"Staff"}, {}, {L"Staff"}}},
        {"a directory's group, with its name in base64",
         L"dn: cn=x\nobjectClass: top\nobjectClass: group\ncn:: RsO8cg==\nmember: uid=bob,ou=People,dc=example\n",
         {{}, {}, {L"F\u00FCr"}}},
        {"each group once, however often it names an entry",
         L"dn: cn=A\nobjectClass: groupOfNames\ncn: Staff\nmember: uid=bob,ou=People,dc=example\n"
         L"member: uid=bob,ou=People,dc=example\n\n"
         L"dn: cn=B\nobjectClass: groupOfNames\ncn: Night\nmember: uid=bob,ou=People,dc=example\n\n"
         L"dn: cn=C\nobjectClass: groupOfNames\ncn: Staff\nmember: uid=bob,ou=People,dc=example\n",
         {{}, {}, {L"Staff", L"Night"}}},
        {"members named before the class", L"dn: cn=S\nmember: uid=bob,ou=People,dc=example\ncn: S\nobjectClass: groupOfNames\n",
         {{}, {}, {L"S"}}},
        {"a member that is no entry, a list that is a member, a list without a name",
         L"dn: cn=S\nobjectClass: groupOfNames\ncn: S\nmember: cn=Nobody,dc=example\nmember: cn=T\n\n"
         L"dn: cn=T\nobjectClass: groupOfNames\ncn: T\n\n"
         L"dn: cn=U\nobjectClass: groupOfNames\nmember: uid=bob,ou=People,dc=example\n",
         {{}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool listsFirst : {false, true}) {
            const Contacts read = ReadLdif(listsFirst ? c.lists + L"\n" + people : people + c.lists);
            ASSERT_EQ(read.size(), 3u);
            for (size_t i = 0; i < 3; ++i) EXPECT_EQ(read[i].groups, c.groups[i]) << i << (listsFirst ? " after" : "");
        }
    }
}

TEST(Ldif, AListNamesTheFirstEntryOfADnAndIsCutToItsRoom) {
    const std::wstring longName(kLdifListNameRoom + 20, L'n');
    const Contacts read = ReadLdif(L"dn: cn=a\ncn: First\n\ndn: CN=A\ncn: Second\n\n"
                                   L"dn: cn=g\nobjectClass: groupOfNames\ncn: " + longName + L"\nmember: cn=a\n");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].groups, (std::vector<std::wstring>{longName.substr(0, kLdifListNameRoom)}));
    EXPECT_TRUE(read[1].groups.empty());
}
