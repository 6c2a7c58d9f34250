// The readers under the import: records and fields, quoting and heading
// rows (the file's encoding is in DecodingTest.cpp, vCards in VCardTest.cpp).
#include <gtest/gtest.h>

#include "exchange/DelimitedFormat.h"
#include "exchange/HeaderRow.h"
#include "exchange/TextDecoding.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

std::vector<std::vector<std::wstring>> Records(std::wstring_view text, const std::wstring& field,
                                               const std::wstring& record, int fieldsWhenSame = 2) {
    DelimitedReader reader(text, field, record, fieldsWhenSame);
    std::vector<std::vector<std::wstring>> records;
    std::vector<DelimitedField> fields;
    while (reader.Next(fields)) {
        records.emplace_back();
        for (auto& f : fields) records.back().push_back(f.text);
    }
    return records;
}

std::vector<DelimitedField> Fields(std::wstring_view text) {
    DelimitedReader reader(text, L",", L"\r\n", 1);
    std::vector<DelimitedField> fields;
    reader.Next(fields);
    return fields;
}

std::string ReadFixture(const wchar_t* name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(ts::BinFolder() + L"fixtures\\exchange\\" + name, bytes)) << ts::Narrow(name);
    return bytes;
}

}  // namespace

TEST(DelimitedReader, SplitsRecordsAndFields) {
    using R = std::vector<std::vector<std::wstring>>;
    struct Case {
        const char* what;
        std::wstring text, field, record;
        R expected;
    };
    const Case cases[] = {
        {"plain", L"a,b\r\nc,d\r\n", L",", L"\r\n", R{{L"a", L"b"}, {L"c", L"d"}}},
        {"empty lines are skipped", L"a,b\r\n\r\n  \r\nc,d", L",", L"\r\n", R{{L"a", L"b"}, {L"c", L"d"}}},
        {"trailing empty field", L"a,b,\r\n", L",", L"\r\n", R{{L"a", L"b", L""}}},
        {"RFC quotes", L"\"North, \"\"Team\"\"\",\"\"\"Best\"\" Corp\"\r\nx", L",", L"\r\n",
         R{{L"North, \"Team\"", L"\"Best\" Corp"}, {L"x"}}},
        {"line break inside quotes", L"\"two\r\nlines\",b\r\nc", L",", L"\r\n", R{{L"two\r\nlines", L"b"}, {L"c"}}},
        {"quoted last field", L"a,\"b\"\r\nc", L",", L"\r\n", R{{L"a", L"b"}, {L"c"}}},
        {"empty quotes", L"\"\",b", L",", L"\r\n", R{{L"", L"b"}}},
        // Not well formed: the older rule (the value ends at the next quote).
        {"older rule", L"\"abc\"def,g\r\nh", L",", L"\r\n", R{{L"abc", L"ef", L"g"}, {L"h"}}},
        {"unclosed quote", L"\"abc,d\r\ne", L",", L"\r\n", R{{L"abc,d"}, {L"e"}}},
        {"tab and semicolon", L"a\tb;c\td", L"\t", L";", R{{L"a", L"b"}, {L"c", L"d"}}},
        {"long record", std::wstring(5000, L'x') + L",y\r\nz", L",", L"\r\n",
         R{{std::wstring(5000, L'x'), L"y"}, {L"z"}}},
        {"same delimiters: two fields a record", L"a,b,c,d,e", L",", L",", R{{L"a", L"b"}, {L"c", L"d"}, {L"e"}}},
        // A field delimiter that runs into the record delimiter ends no field:
        // the record is read once, and the next ones after it.
        {"field delimiter across the record's end", L"a,\r\nb\r\nc", L",\r", L"\r\n", R{{L"a,"}, {L"b"}, {L"c"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Records(c.text, c.field, c.record), c.expected);
    }
    EXPECT_TRUE(Fields(L"\" spaced \",x")[0].quoted);
    EXPECT_FALSE(Fields(L" plain ,x")[0].quoted);
}

TEST(DelimitedReader, ReadsBackEveryValueThatWasQuoted) {
    const std::wstring values[] = {L"North, \"Team\"", L"\"Best\" Corp", L"two\r\nlines", L"  leading",
                                   L"trailing ", L"\u05E9\u05DC\u05D5\u05DD; \u0416", L"a\tb", L"\"", L"",
                                   L"|x|"};
    const std::pair<std::wstring, std::wstring> delimiters[] = {
        {L",", L"\r\n"}, {L"\t", L"\r\n"}, {L",", L"\r"}, {L";", L"\f"}, {L"|", L"#"}, {L"::", L"\n"}};
    for (const auto& [field, record] : delimiters) {
        SCOPED_TRACE(ts::Narrow(field + L" / " + record));
        std::wstring text;
        for (const std::wstring& value : values) {
            text += L"first" + field + QuoteDelimitedField(value, field, record) + field + L"last" + record;
        }
        DelimitedReader reader(text, field, record, 3);
        std::vector<DelimitedField> fields;
        for (const std::wstring& value : values) {
            ASSERT_TRUE(reader.Next(fields));
            ASSERT_EQ(fields.size(), 3u);
            EXPECT_EQ(fields[1].text, value);
            EXPECT_EQ(fields[2].text, L"last");
        }
        EXPECT_FALSE(reader.Next(fields));
    }
}

TEST(HeaderRow, MapsTheColumnsOfCommonExportsByName) {
    struct Case {
        const wchar_t* file;
        std::vector<EntryFields> expected;
    };
    const Case cases[] = {
        {L"outlook.csv",
         {{.name = L"Anna Adams", .fax = L"+49 30 1111", .organization = L"Acme, Inc.", .phone = L"+49 30 1110",
           .email = L"anna@acme.test"},
          {.name = L"Bert J. Brown", .fax = L"030 2222", .phone = L"0170 2", .email = L"bert@brown.test"},
          {.name = L"Cleo Cole", .organization = L"Cole & Co", .phone = L"030 3330"}}},
        {L"google.csv",
         {{.name = L"Dora Diaz", .fax = L"+34 91 4444", .organization = L"Diaz SL", .phone = L"0171 4",
           .email = L"dora@diaz.test"},
          {.name = L"Emil Engel", .fax = L"089 5555", .phone = L"089 5550"}}},
        {L"thunderbird.csv",
         {{.name = L"Fritz F\u00FCrst", .fax = L"040 6666", .organization = L"F\u00FCrst GmbH", .phone = L"040 6660",
           .email = L"fritz@fuerst.test"},
          {.name = L"Greta Gray", .email = L"greta@gray.test"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ts::Narrow(c.file));
        DecodedText text = DecodeText(ReadFixture(c.file), true);
        DelimitedReader reader(text.text, L",", L"\r\n", 1);
        std::vector<DelimitedField> fields;
        ASSERT_TRUE(reader.Next(fields));
        auto columns = HeaderColumns::Recognise(fields, {});
        ASSERT_TRUE(columns.has_value());
        std::vector<EntryFields> read;
        while (reader.Next(fields)) read.push_back(columns->Read(fields));
        EXPECT_EQ(read, c.expected);
    }
}

TEST(HeaderRow, TakesAFirstRecordForAHeadingOnlyWhenItNamesAFaxColumn) {
    const std::vector<OwnColumnName> own = {{L"Fax number", &EntryFields::fax, 0}, {L"Name", &EntryFields::name, 0}};
    EXPECT_FALSE(HeaderColumns::Recognise(Fields(L"Anna Adams,030 1"), own));
    EXPECT_FALSE(HeaderColumns::Recognise(Fields(L"Name,Company,E-mail Address"), own));  // no fax column
    EXPECT_FALSE(HeaderColumns::Recognise(Fields(L"Fax,030 1"), own));                     // one name only
    auto columns = HeaderColumns::Recognise(Fields(L"fax number , name,Notes"), own);       // the dialog's own texts
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->ColumnsRead(), (std::vector<std::wstring>{L"fax number", L"name"}));
    EXPECT_EQ(columns->Read(Fields(L"030 1,Anna,x")), (EntryFields{.name = L"Anna", .fax = L"030 1"}));
}
