// The one mapping from a directory entry's attributes to a recipient, which
// the LDIF import and the directory search share.
#include <gtest/gtest.h>

#include "exchange/RecipientAttributes.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

TEST(RecipientMapping, FirstAttributePresentWinsAndTheNameFallsBack) {
    const RecipientAttributes directory{.name = {L"displayName", L"cn"},
                                        .fax = {L"facsimileTelephoneNumber", L"otherFacsimileTelephoneNumber"},
                                        .organization = {L"o", L"company"},
                                        .phone = {L"telephoneNumber", L"mobile"},
                                        .email = {L"mail"}};
    using Values = std::vector<std::pair<std::wstring, std::wstring>>;
    const struct {
        const char* what;
        Values values;
        EntryFields fields;
    } cases[] = {
        {"every field",
         {{L"cn", L"Dana L"}, {L"displayName", L"Dana Levi"}, {L"facsimileTelephoneNumber", L"+1 555 0101"},
          {L"o", L"Acme"}, {L"telephoneNumber", L"+1 555 0100"}, {L"mail", L"dana@example.test"}},
         {.name = L"Dana Levi", .fax = L"+1 555 0101", .organization = L"Acme", .phone = L"+1 555 0100",
          .email = L"dana@example.test"}},
        {"names in any case, the list's order over the entry's",
         {{L"COMPANY", L"Side"}, {L"OTHERfacsimileTELEPHONEnumber", L"2"}, {L"Mobile", L"3"}, {L"CN", L"Olga"}},
         {.name = L"Olga", .fax = L"2", .organization = L"Side", .phone = L"3"}},
        {"the first value of an attribute",
         {{L"cn", L"Tomas"}, {L"facsimileTelephoneNumber", L"1"}, {L"facsimileTelephoneNumber", L"2"}},
         {.name = L"Tomas", .fax = L"1"}},
        {"an empty value is none",
         {{L"displayName", L""}, {L"cn", L"Shown"}, {L"o", L""}, {L"company", L"Co"}},
         {.name = L"Shown", .organization = L"Co"}},
        {"given name and surname", {{L"givenName", L"Ann"}, {L"sn", L"Lee"}, {L"o", L"Org"}},
         {.name = L"Ann Lee", .organization = L"Org"}},
        {"a surname alone", {{L"sn", L"Lee"}}, {.name = L"Lee"}},
        {"the organization names an entry without a name", {{L"company", L"Side"}, {L"mail", L"x@y"}},
         {.name = L"Side", .organization = L"Side", .email = L"x@y"}},
        {"attributes of no field", {{L"uid", L"x1"}, {L"description", L"d"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FirstValues values;
        for (const auto& [attribute, value] : c.values) values.Add(attribute, value);
        const EntryFields fields = RecipientFields(directory, values);
        for (EntryField field : kEntryColumns) EXPECT_EQ(ts::Narrow(fields.*field), ts::Narrow(c.fields.*field));
    }
}

TEST(RecipientMapping, TheLdifImportReadsItsAttributes) {
    FirstValues values;
    values.Add(L"homePhone", L"7");
    values.Add(L"company", L"Co");
    values.Add(L"facsimileTelephoneNumber", L"1");
    const EntryFields fields = RecipientFields(LdifRecipientAttributes(), values);
    EXPECT_EQ(fields, (EntryFields{.name = L"Co", .fax = L"1", .organization = L"Co", .phone = L"7"}));
}
