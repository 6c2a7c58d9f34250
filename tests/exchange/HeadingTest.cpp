// First lines that name their columns, in the languages and letter cases of
// the programs that write them.
#include <gtest/gtest.h>

#include <optional>

#include "exchange/DelimitedFormat.h"
#include "exchange/HeaderRow.h"
#include "exchange/TextDecoding.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

struct ReadByHeading {
    std::optional<HeaderColumns> columns;
    std::vector<EntryFields> records;
};

// The first record as a heading and the records below it read by it.
ReadByHeading Read(std::wstring_view text) {
    DelimitedReader reader(text, L",", L"\r\n", 1);
    std::vector<DelimitedField> fields;
    ReadByHeading read;
    if (!reader.Next(fields)) return read;
    read.columns = HeaderColumns::Recognise(fields, {});
    while (read.columns && reader.Next(fields)) read.records.push_back(read.columns->Read(fields));
    return read;
}

std::string Fixture(const wchar_t* name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(ts::BinFolder() + L"fixtures\\exchange\\" + name, bytes)) << ts::Narrow(name);
    return bytes;
}

}  // namespace

// Outlook's export in German, French and Spanish: business, home and other
// faxes, the name in parts, a company that is its own recipient. Outlook
// writes its CSV in the ANSI code page; the Spanish file is as a
// spreadsheet saves it again, in UTF-8.
TEST(Heading, ReadsOutlooksLocalizedExports) {
    struct Case {
        const wchar_t* file;
        TextEncoding encoding;
        std::vector<EntryFields> expected;
    };
    const Case cases[] = {
        {L"outlook-de.csv",
         TextEncoding::kAnsi,
         {{.name = L"Hans M\u00FCller", .fax = L"+49 30 1234567", .organization = L"M\u00FCller & S\u00F6hne GmbH",
           .phone = L"+49 30 1234560", .email = L"hans@mueller.test"},
          {.name = L"B\u00E4ckerei Schmidt KG", .fax = L"+49 89 7654321", .organization = L"B\u00E4ckerei Schmidt KG",
           .phone = L"+49 89 7654320"},
          {.name = L"J\u00FCrgen Karl Wei\u00DF", .fax = L"+49 40 555111", .phone = L"+49 40 555110"}}},
        {L"outlook-fr.csv",
         TextEncoding::kAnsi,
         {{.name = L"\u00C9lodie Lef\u00E8vre", .fax = L"+33 1 23 45 67 89", .organization = L"Lef\u00E8vre SARL",
           .phone = L"+33 1 23 45 67 80", .email = L"elodie@lefevre.test"},
          {.name = L"Boulangerie Dupont", .fax = L"+33 4 11 22 33 44", .organization = L"Boulangerie Dupont",
           .phone = L"06 11 22 33 44"},
          {.name = L"Fran\u00E7ois Marie B\u00E9langer", .fax = L"+33 5 66 77 88 99", .phone = L"+33 5 66 77 88 90"}}},
        {L"outlook-es.csv",
         TextEncoding::kUtf8,
         {{.name = L"Jos\u00E9 Luis Garc\u00EDa P\u00E9rez", .fax = L"+34 91 123 45 67",
           .organization = L"Construcciones Garc\u00EDa, S.A.", .phone = L"+34 91 123 45 60",
           .email = L"jose@garcia.test"},
          {.name = L"Farmacia L\u00F3pez", .fax = L"+34 93 765 43 21", .organization = L"Farmacia L\u00F3pez",
           .phone = L"600 123 456"},
          {.name = L"Luc\u00EDa N\u00FA\u00F1ez", .fax = L"+34 95 444 55 66", .phone = L"+34 95 444 55 60",
           .email = L"lucia@nunez.test"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ts::Narrow(c.file));
        const DecodedText text = DecodeText(Fixture(c.file), true);
        EXPECT_EQ(text.encoding, c.encoding);
        const ReadByHeading read = Read(text.text);
        ASSERT_TRUE(read.columns.has_value());
        EXPECT_EQ(read.records, c.expected);
    }
}

TEST(Heading, KnowsTheNamesInAnyCaseAndLanguage) {
    struct Case {
        const char* what;
        std::wstring text;  // the heading and one record
        EntryFields expected;
    };
    const Case cases[] = {
        {"a business program's customer export, in lower case", L"name,fax,phone,email,company\r\n"
                                                                 L"Anna Adams,030 1,030 2,anna@acme.test,Acme\r\n",
         {.name = L"Anna Adams", .fax = L"030 1", .organization = L"Acme", .phone = L"030 2",
          .email = L"anna@acme.test"}},
        {"upper and mixed case", L"NAME,Fax Number,E-MAIL ADDRESS,cOMPANY\r\nAnna,030 1,a@b.test,Acme\r\n",
         {.name = L"Anna", .fax = L"030 1", .organization = L"Acme", .email = L"a@b.test"}},
        {"accented capitals", L"PR\u00C9NOM,NOM,T\u00C9L\u00C9COPIE (BUREAU),SOCI\u00C9T\u00C9\r\n"
                              L"\u00C9lodie,Lef\u00E8vre,+33 1,Lef\u00E8vre SARL\r\n",
         {.name = L"\u00C9lodie Lef\u00E8vre", .fax = L"+33 1", .organization = L"Lef\u00E8vre SARL"}},
        {"a company and no person", L"Company,Fax,Phone\r\nAcme Ltd,030 1,030 2\r\n",
         {.name = L"Acme Ltd", .fax = L"030 1", .organization = L"Acme Ltd", .phone = L"030 2"}},
        // Thunderbird heads its columns in the language of its interface.
        {"Thunderbird in German",
         L"Vorname,Nachname,Anzeigename,Spitzname,Prim\u00E4re E-Mail-Adresse,Sekund\u00E4re E-Mail-Adresse,"
         L"Tel. dienstlich,Tel. privat,Fax-Nummer,Pager-Nummer,Mobil-Tel.-Nr.,Organisation\r\n"
         L"Hans,M\u00FCller,Hans M\u00FCller,,hans@mueller.test,,030 10,,030 11,,,M\u00FCller AG\r\n",
         {.name = L"Hans M\u00FCller", .fax = L"030 11", .organization = L"M\u00FCller AG", .phone = L"030 10",
          .email = L"hans@mueller.test"}},
        {"Thunderbird in French",
         L"Pr\u00E9nom,Nom de famille,Nom \u00E0 afficher,Adresse e-mail principale,T\u00E9l. professionnel ,"
         L"T\u00E9l. personnel,Fax,Portable,Soci\u00E9t\u00E9\r\n"
         L"\u00C9lodie,Lef\u00E8vre,,elodie@lefevre.test,,01 02,01 03,06 04,Lef\u00E8vre SARL\r\n",
         {.name = L"\u00C9lodie Lef\u00E8vre", .fax = L"01 03", .organization = L"Lef\u00E8vre SARL",
          .phone = L"06 04", .email = L"elodie@lefevre.test"}},
        {"Thunderbird in Spanish",
         L"Nombre,Apellidos,Nombre mostrado,Direcci\u00F3n de correo electr\u00F3nico principal,Tel\u00E9fono (Trabajo),"
         L"Tel\u00E9fono particular,Fax,Tel\u00E9fono m\u00F3vil,Organizaci\u00F3n\r\n"
         L"Jos\u00E9,Garc\u00EDa,Jos\u00E9 Garc\u00EDa,jose@garcia.test,91 1,,91 2,600 1,Garc\u00EDa SA\r\n",
         {.name = L"Jos\u00E9 Garc\u00EDa", .fax = L"91 2", .organization = L"Garc\u00EDa SA", .phone = L"91 1",
          .email = L"jose@garcia.test"}},
        {"Thunderbird in Hebrew",
         L"\u05E9\u05DD \u05E4\u05E8\u05D8\u05D9,\u05E9\u05DD \u05DE\u05E9\u05E4\u05D7\u05D4,\u05E9\u05DD "
         L"\u05EA\u05E6\u05D5\u05D2\u05D4,\u05D3\u05D5\u05D0\u05F4\u05DC \u05E8\u05D0\u05E9\u05D9,\u05D8\u05DC\u05E4"
         L"\u05D5\u05DF \u05D1\u05E2\u05D1\u05D5\u05D3\u05D4,\u05DE\u05E1\u05E4\u05E8 \u05E4\u05E7\u05E1,"
         L"\u05D0\u05E8\u05D2\u05D5\u05DF\r\n"
         L"\u05DE\u05E9\u05D4,\u05DB\u05D4\u05DF,,moshe@cohen.test,03-1,03-2,\u05DB\u05D4\u05DF \u05D1\u05E2\u05F4\u05DE\r\n",
         {.name = L"\u05DE\u05E9\u05D4 \u05DB\u05D4\u05DF", .fax = L"03-2",
          .organization = L"\u05DB\u05D4\u05DF \u05D1\u05E2\u05F4\u05DE", .phone = L"03-1",
          .email = L"moshe@cohen.test"}},
        // Google's newer export: labels beside the values, several values in one.
        {"Google with labels",
         L"First Name,Middle Name,Last Name,Organization Name,Labels,E-mail 1 - Label,E-mail 1 - Value,"
         L"Phone 1 - Label,Phone 1 - Value,Phone 2 - Label,Phone 2 - Value\r\n"
         L"Dora,,Diaz,Diaz SL,* myContacts,* Work,dora@diaz.test ::: d@home.test,Mobile,0171 4,Work Fax,+34 91 4444\r\n",
         {.name = L"Dora Diaz", .fax = L"+34 91 4444", .organization = L"Diaz SL", .phone = L"0171 4",
          .email = L"dora@diaz.test"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadByHeading read = Read(c.text);
        ASSERT_TRUE(read.columns.has_value());
        EXPECT_EQ(read.records, std::vector<EntryFields>{c.expected});
    }
}

TEST(Heading, NamesStandBareOfSpacesAndQuotes) {
    const ReadByHeading read = Read(L" \"Name\" ,'Fax',\"  Company \",\"\"\"Phone\"\"\"\r\nAnna,030 1,Acme,030 2\r\n");
    ASSERT_TRUE(read.columns.has_value());
    EXPECT_EQ(read.columns->ColumnsRead(), (std::vector<std::wstring>{L"Name", L"Fax", L"Company", L"Phone"}));
    EXPECT_EQ(read.records, (std::vector<EntryFields>{
                                {.name = L"Anna", .fax = L"030 1", .organization = L"Acme", .phone = L"030 2"}}));
}

// Digits of other scripts ("²", Arabic-Indic "١", full-width "１") number no
// typed phone column, and neither throw nor stop the heading.
TEST(Heading, TypedPhoneColumnsAreNumberedInAsciiDigitsOnly) {
    const ReadByHeading read = Read(
        L"Name,Fax,Phone \u00B2 - Type,Phone \u00B2 - Value,Phone \u0661 - Value,Phone \uFF11 - Label,Phone \uFF11 - Value\r\n"
        L"Anna,030 1,Work Fax,030 9,030 8,Work Fax,030 7\r\n");
    ASSERT_TRUE(read.columns.has_value());
    EXPECT_EQ(read.columns->ColumnsRead(), (std::vector<std::wstring>{L"Name", L"Fax"}));
    EXPECT_EQ(read.records, (std::vector<EntryFields>{{.name = L"Anna", .fax = L"030 1"}}));
    EXPECT_FALSE(Read(L"Name,Phone \u0661 - Value\r\nAnna,030 1\r\n").columns.has_value());  // no fax column
}

// However wide the first line, the names in it are found; the columns read
// are the first 256 named.
TEST(Heading, AWideFirstLineReadsItsNamedColumns) {
    std::wstring wide;
    for (int i = 0; i < 20000; ++i) wide += L"Notes " + std::to_wstring(i) + L",";
    const ReadByHeading read = Read(wide + L"Name,Fax\r\n" + std::wstring(20000, L',') + L"Anna,030 1\r\n");
    ASSERT_TRUE(read.columns.has_value());
    EXPECT_EQ(read.records, (std::vector<EntryFields>{{.name = L"Anna", .fax = L"030 1"}}));

    std::wstring faxes = L"Name";
    for (int i = 0; i < 300; ++i) faxes += L",Fax";
    const ReadByHeading many = Read(faxes + L"\r\nAnna,030 1\r\n");
    ASSERT_TRUE(many.columns.has_value());
    EXPECT_EQ(many.columns->ColumnsRead().size(), 256u);
}
