// vCard files: the cards of each version and of the programs that write
// them, values in their own character sets, the fallbacks of a card's name,
// preference among fax numbers, lists and the mailbox, folded lines, and the
// writer, whose cards read back as the entries they were written from.
#include <gtest/gtest.h>

#include <ostream>

#include "exchange/Charsets.h"
#include "exchange/TextDecoding.h"
#include "exchange/VCard.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

// How a failing check shows a contact.
void PrintTo(const ImportedContact& contact, std::ostream* out) {
    const EntryFields& f = contact.fields;
    *out << "{" << ts::Narrow(f.name) << " | " << ts::Narrow(f.fax) << " | " << ts::Narrow(f.organization) << " | "
         << ts::Narrow(f.phone) << " | " << ts::Narrow(f.email) << " | " << ts::Narrow(f.mailbox) << " | groups:";
    for (const std::wstring& group : contact.groups) *out << " [" << ts::Narrow(group) << "]";
    *out << "}";
}

namespace {

using Contacts = std::vector<ImportedContact>;
using Groups = std::vector<std::wstring>;

std::string ReadFixture(const wchar_t* name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(ts::BinFolder() + L"fixtures\\exchange\\" + name, bytes)) << ts::Narrow(name);
    return bytes;
}

// One card of `version` holding the lines (each ended here with CR LF).
std::string Card(const char* version, const std::string& lines) {
    return std::string("BEGIN:VCARD\r\nVERSION:") + version + "\r\n" + lines + "END:VCARD\r\n";
}

ImportedContact With(EntryFields fields, Groups groups = {}) { return {std::move(fields), std::move(groups)}; }

ImportedContact Only(const std::string& file, UINT codePage = CP_UTF8) {
    const Contacts contacts = ReadVCards(file, codePage);
    EXPECT_EQ(contacts.size(), 1u);
    return contacts.empty() ? ImportedContact{} : contacts[0];
}

}  // namespace

TEST(VCard, ReadsTheContactsOfEachVersion) {
    const std::string file = ReadFixture(L"contacts.vcf");
    EXPECT_TRUE(LooksLikeVCard(DecodeText(file, true).text));
    EXPECT_TRUE(LooksLikeVCard(L"\r\n  \r\nbegin:vcard\r\n"));
    EXPECT_TRUE(LooksLikeVCard(L"BEGIN:VC\r\n ARD\r\n"));
    EXPECT_FALSE(LooksLikeVCard(L"Name,Fax\r\nBEGIN:VCARD"));
    const Contacts expected = {
        With({.name = L"Hans Müller", .fax = L"+49 40 7777", .organization = L"Müller AG", .phone = L"+49 40 7770",
          .email = L"hans@mueller.test"}),
        With({.name = L"Ida Ivers", .fax = L"030 8889", .organization = L"Ivers, Ivers ; Partner", .phone = L"0172 8",
          .email = L"ida@ivers.test"}),
        With({.name = L"Jonas Jahn", .fax = L"+49-69-9999", .organization = L"Jahn", .phone = L"+49-69-9990",
          .email = L"jonas@jahn.test"}),
        With({.name = L"Kurt Klein", .phone = L"0173 1"}),
    };
    EXPECT_EQ(ReadVCards(file, CP_UTF8), expected);
    EXPECT_EQ(ReadVCards(file, 1252), expected);  // every value that is not ASCII says its CHARSET
}

TEST(VCard, ReadsTheExportsOfOtherPrograms) {
    struct Case {
        const wchar_t* file;
        UINT codePage;  // what the import found the file as a whole to be in
        Contacts expected;
    };
    const Case cases[] = {
        // Each card in the code page of the machine that wrote it, raw, with
        // CHARSET saying which; however the whole file was read.
        {L"vcard-outlook-2.1.vcf", 1252,
         {With({.name = L"Jürgen Grün", .fax = L"+49 221 555 0101", .organization = L"Grün & Söhne",
            .phone = L"+49 221 555 0100", .email = L"juergen@gruen.test"}),
          With({.name = L"דוד לוי", .fax = L"03-555-0102", .organization = L"לוי ובניו", .phone = L"03-555-0100",
            .email = L"david@levi.test"})}},
        {L"vcard-outlook-2.1.vcf", CP_UTF8,
         {With({.name = L"Jürgen Grün", .fax = L"+49 221 555 0101", .organization = L"Grün & Söhne",
            .phone = L"+49 221 555 0100", .email = L"juergen@gruen.test"}),
          With({.name = L"דוד לוי", .fax = L"03-555-0102", .organization = L"לוי ובניו", .phone = L"03-555-0100",
            .email = L"david@levi.test"})}},
        // Soft line breaks inside a character's bytes; a work fax before a
        // home fax; without a fax, a preferred cell phone.
        {L"vcard-phone-2.1.vcf", 1252,
         {With({.name = L"Иван Петров", .fax = L"+7 495 555-01-03", .organization = L"ООО «Петров»",
            .phone = L"+7 912 555-01-02", .email = L"ivan@petrov.test"}),
          With({.name = L"Ольга", .phone = L"+7 916 555-02-01"})}},
        // A company card without a name takes its organization's.
        {L"vcard-apple-3.0.vcf", CP_UTF8,
         {With({.name = L"中村 由紀", .fax = L"+81 3-5555-0102", .organization = L"中村商事株式会社",
            .phone = L"+81 3-5555-0101", .email = L"yuki@nakamura.test"}),
          With({.name = L"東京工業", .fax = L"+81 3-5555-0200", .organization = L"東京工業"})}},
        {L"vcard-google-3.0.vcf", CP_UTF8,
         {With({.name = L"Dora Díaz", .fax = L"+34 91 555 0101", .organization = L"Díaz SL", .phone = L"+34 91 555 0100",
            .email = L"dora@home.test"},
           {L"Clientes", L"myContacts"})}},
        // 4.0 is UTF-8 whatever the file was taken for; PREF=1 among work faxes.
        {L"vcard-4.0.vcf", 1252,
         {With({.name = L"Élise Tremblay", .fax = L"+1-418-555-0102", .organization = L"Laboratoire Nord",
            .phone = L"+1-418-555-0100", .email = L"elise@nord.test"},
           {L"Recherche", L"Partenaires, Québec"})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ts::Narrow(c.file) + " in " + std::to_string(c.codePage));
        EXPECT_EQ(ReadVCards(ReadFixture(c.file), c.codePage), c.expected);
    }
}

TEST(Charsets, KnowsTheNamesWritersGiveAndTheirAliases) {
    const std::pair<const char*, UINT> cases[] = {
        {"UTF-8", CP_UTF8},         {"utf8", CP_UTF8},          {"UTF-7", 65000},
        {"US-ASCII", 20127},        {"ANSI_X3.4-1968", 20127},
        // Read as Windows' supersets, which writers that name them mean.
        {"ISO-8859-1", 1252},       {"latin1", 1252},           {"ISO-8859-9", 1254},
        {"ISO_8859-2:1987", 28592}, {"iso8859-2", 28592},       {"ISO-8859-5", 28595},
        {"ISO-8859-7", 28597},      {"ISO-8859-8-I", 28598},    {"ISO-8859-13", 28603},
        {"Latin-9", 28605},         {"windows-1250", 1250},     {"Windows-1255", 1255},
        {"cp1258", 1258},           {"Shift_JIS", 932},         {"MS_Kanji", 932},
        {"windows-31j", 932},       {"SJIS", 932},              {"EUC-JP", 20932},
        {"ISO-2022-JP", 50220},     {"GB2312", 936},            {"GBK", 936},
        {"CP936", 936},             {"GB18030", 54936},         {"Big5", 950},
        {"Big5-HKSCS", 950},        {"EUC-KR", 949},            {"KS_C_5601-1987", 949},
        {"KOI8-R", 20866},          {"koi8-u", 21866},          {"IBM866", 866},
        {"TIS-620", 874},           {"windows-874", 874},       {"macintosh", 10000},
        {"x-mac-cyrillic", 10007},  {"IBM437", 437},            {"cp850", 850},
        // Windows has no code page for these.
        {"ISO-8859-10", 0},         {"ISO-8859-16", 0},         {"UTF-16", 0},
        {"x-unknown", 0},           {"", 0},                    {"--", 0},
        {"utf-8-and-a-great-deal-more-than-any-name-ever-holds", 0},
    };
    for (const auto& [name, page] : cases) EXPECT_EQ(CodePageOfCharset(name), page) << name;
}

TEST(VCard, ReadsEachValueInItsOwnCharset) {
    struct Case {
        const char* what;
        const char* version;
        std::string line;  // the name's line
        UINT codePage;     // the file's
        std::wstring name;
    };
    const Case cases[] = {
        // A trail byte that is a backslash, before a semicolon: the escapes
        // are undone in the text, not in the bytes.
        {"Shift_JIS raw", "2.1", "N;CHARSET=Shift_JIS:\x95\x5C;\x91\xBE\x98\x59", 1252, L"太郎 表"},
        {"Shift_JIS quoted-printable", "2.1", "N;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=95=5C;=91=BE=98Y",
         CP_UTF8, L"太郎 表"},
        {"ISO-8859-2", "2.1", "FN;CHARSET=ISO-8859-2;QUOTED-PRINTABLE:Pawe=B3 =A6wi=B1tek", 1252, L"Paweł Świątek"},
        {"ISO-8859-5", "2.1", "FN;CHARSET=ISO-8859-5:\xB8\xD2\xD0\xDD \xBF\xD5\xE2\xE0\xDE\xD2", 1252,
         L"Иван Петров"},
        {"ISO-8859-7", "2.1",
         "FN;CHARSET=ISO-8859-7;ENCODING=QUOTED-PRINTABLE:=C3=E9=FE=F1=E3=EF=F2 =D0=E1=F0=E1=E4=FC=F0=EF=F5=EB=EF=F2",
         1252, L"Γιώργος Παπαδόπουλος"},
        {"KOI8-R", "2.1", "FN;CHARSET=KOI8-R:\xF0\xA3\xD4\xD2 \xF3\xCD\xC9\xD2\xCE\xCF\xD7", 1255, L"Пётр Смирнов"},
        {"GB2312", "2.1", "FN;CHARSET=GB2312:\xCD\xF5\xD0\xA1\xC3\xF7", 1252, L"王小明"},
        {"Big5, a trail byte that is a backslash", "2.1", "N;CHARSET=Big5:\xB3\x5C;\xA7\xD3\xA9\xFA", 1252,
         L"志明 許"},
        {"windows-1255", "2.1", "FN;CHARSET=windows-1255:\xE3\xE5\xE3 \xEC\xE5\xE9", 1252, L"דוד לוי"},
        {"ISO-8859-8-I", "2.1", "FN;CHARSET=ISO-8859-8-I:\xF9\xF8\xE4 \xEB\xE4\xEF", 1252, L"שרה כהן"},
        {"EUC-JP", "2.1", "FN;CHARSET=EUC-JP:\xBB\xB3\xC5\xC4 \xB2\xD6\xBB\xD2", 1252, L"山田 花子"},
        {"EUC-KR", "2.1", "FN;CHARSET=EUC-KR:\xB1\xE8\xB9\xCE\xBC\xF6", 1252, L"김민수"},
        {"ISO-8859-1 as 1252", "2.1", "FN;CHARSET=ISO-8859-1:O\x92" "Brien", CP_UTF8, L"O’Brien"},
        {"base64 in KOI8-R", "3.0", "FN;CHARSET=KOI8-R;ENCODING=B:78zYx8E=", 1252, L"Ольга"},
        {"BASE64 in UTF-8", "2.1", "FN;CHARSET=UTF-8;BASE64:Wm/DqyDDnG5hbA==", 1255, L"Zoë Ünal"},
        // An unknown CHARSET, or a wrong one, gives way to the file's page.
        {"unknown", "2.1", "FN;CHARSET=X-UNKNOWN:M\xFCller", 1252, L"Müller"},
        {"no code page in Windows", "2.1", "FN;CHARSET=ISO-8859-16:M\xFCller", 1252, L"Müller"},
        {"said to be ASCII", "2.1", "FN;CHARSET=US-ASCII:M\xFCller", 1252, L"Müller"},
        {"said to be UTF-8", "2.1", "FN;CHARSET=UTF-8:M\xFCller", 1252, L"Müller"},
        // Bytes of a file read as UTF-8 that are UTF-8 are UTF-8, whatever
        // the label says; in a file read in a code page, the label holds.
        {"mislabelled in a UTF-8 file", "2.1", "FN;CHARSET=ISO-8859-1:M\xC3\xBCller", CP_UTF8, L"Müller"},
        {"labelled in an ANSI file", "2.1", "FN;CHARSET=ISO-8859-1:M\xC3\xBCller", 1252, L"MÃ¼ller"},
        // Without CHARSET: an encoded value in UTF-8 when it is, else the
        // file's page; a raw value in the file's page; 4.0 in UTF-8.
        {"quoted-printable UTF-8", "2.1", "FN;ENCODING=QUOTED-PRINTABLE:M=C3=BCller", 1252, L"Müller"},
        {"quoted-printable 1255", "2.1", "FN;ENCODING=QUOTED-PRINTABLE:=E3=E5=E3", 1255, L"דוד"},
        {"raw in the file's page", "3.0", "FN:\xE3\xE5\xE3", 1255, L"דוד"},
        {"raw in a 4.0 card", "4.0", "FN:M\xC3\xBCller", 1252, L"Müller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Only(Card(c.version, c.line + "\r\n"), c.codePage).fields.name, c.name);
    }
}

TEST(VCard, NamesACardWithoutAFormattedNameAsItsWriterShowsIt) {
    struct Case {
        const char* what;
        std::string lines;
        std::wstring name;
    };
    const Case cases[] = {
        {"FN first", "FN:Anna Adams\r\nN:Berg;Bea;;;\r\nORG:Acme\r\n", L"Anna Adams"},
        {"given, additional, family", "N:Stevenson;John;Philip,Paul;Dr.;Jr.\r\n", L"John Philip Paul Stevenson"},
        {"an escaped comma is a comma", "N:Smith\\, Jr.;John;;;\r\n", L"John Smith, Jr."},
        {"empty FN and N: the organization", "N:;;;;\r\nFN:\r\nORG:Acme Ltd.;Sales\r\n", L"Acme Ltd."},
        {"the organization before the file-as name",
         "ORG:Acme Ltd.\r\nX-EVOLUTION-FILE-AS:Acme\\, Sales\r\n", L"Acme Ltd."},
        {"the file-as name last", "N:;;;;\r\nX-EVOLUTION-FILE-AS:Doe\\, John\r\n", L"Doe, John"},
        // Apple's company card: the organization is the name.
        {"shown as the company", "N:Berg;Bea;;;\r\nORG:Acme Ltd.;\r\nX-ABShowAs:COMPANY\r\n", L"Acme Ltd."},
        {"shown as the company, FN first", "FN:Bea Berg\r\nORG:Acme Ltd.;\r\nX-ABShowAs:COMPANY\r\n", L"Bea Berg"},
        // This program's own card means what it says.
        {"this program's card", "PRODID:-//Corvane//Fax Phonebook//EN\r\nFN:\r\nN:;;;;\r\nORG:Acme\r\n", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Only(Card("3.0", c.lines)).fields.name, c.name);
    }
}

TEST(VCard, ChoosesThePreferredFaxOfTheFirstKind) {
    struct Case {
        const char* what;
        const char* version;
        std::string lines;
        std::wstring fax, phone;
    };
    const Case cases[] = {
        {"2.1 bare PREF", "2.1", "TEL;WORK;FAX:1\r\nTEL;WORK;FAX;PREF:2\r\nTEL;PREF;WORK;FAX:3\r\n", L"2", L""},
        {"a work fax before a preferred other one", "2.1", "TEL;HOME;FAX;PREF:1\r\nTEL;FAX;WORK:2\r\n", L"2", L""},
        {"3.0 TYPE=PREF", "3.0", "TEL;TYPE=WORK,FAX:1\r\nTEL;TYPE=work;TYPE=fax;TYPE=pref:2\r\n", L"2", L""},
        {"3.0 among home faxes", "3.0", "TEL;TYPE=HOME,FAX:1\r\nTEL;TYPE=FAX,HOME,PREF:2\r\n", L"2", L""},
        {"4.0 the lowest PREF", "4.0",
         "TEL;TYPE=\"work,fax\";PREF=3:1\r\nTEL;TYPE=\"work,fax\";PREF=1:2\r\nTEL;TYPE=\"work,fax\";PREF=2:3\r\n", L"2",
         L""},
        {"4.0 any PREF before none", "4.0", "TEL;TYPE=work,fax:1\r\nTEL;PREF=90;TYPE=work,fax:2\r\n", L"2", L""},
        {"without preference the first", "3.0", "TEL;TYPE=WORK,FAX:1\r\nTEL;TYPE=WORK,FAX:2\r\n", L"1", L""},
        {"phones alike", "3.0", "TEL;TYPE=CELL:1\r\nTEL;TYPE=HOME,PREF:2\r\nTEL;TYPE=WORK,VOICE:3\r\n", L"", L"3"},
        {"4.0 URIs", "4.0",
         "TEL;VALUE=uri;TYPE=\"work,fax\":tel:+1-555-0100;ext=5\r\nTEL;VALUE=uri;TYPE=cell:TEL:+1-555-0199\r\n",
         L"+1-555-0100", L"+1-555-0199"},
        // A text number stays as written, "tel:" too.
        {"3.0 text", "3.0", "TEL;TYPE=WORK,FAX:tel:0301\r\n", L"tel:0301", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EntryFields read = Only(Card(c.version, c.lines)).fields;
        EXPECT_EQ(read.fax, c.fax);
        EXPECT_EQ(read.phone, c.phone);
    }
}

TEST(VCard, ReadsCategoriesAsGroupsAndTheMailbox) {
    struct Case {
        const char* what;
        std::string lines;
        Groups groups;
        std::wstring mailbox;
    };
    const Case cases[] = {
        {"a list", "CATEGORIES:Work,Friends\r\n", {L"Work", L"Friends"}, L""},
        {"escaped commas kept", "CATEGORIES:Smith\\, Jones,A\\;B\r\n", {L"Smith, Jones", L"A;B"}, L""},
        {"every CATEGORIES, no empty names", "CATEGORIES:a,, b ,\r\nCATEGORIES:c\r\n", {L"a", L"b", L"c"}, L""},
        {"in a CHARSET", "CATEGORIES;CHARSET=KOI8-R:\xF0\xA3\xD4\xD2,x\r\n", {L"Пётр", L"x"}, L""},
        {"the mailbox", "X-FAX-MAILBOX:0042\r\n", {}, L"0042"},
        {"the mailbox in a group", "item1.x-fax-mailbox: 7 \r\n", {}, L"7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportedContact read = Only(Card("3.0", c.lines));
        EXPECT_EQ(read.groups, c.groups);
        EXPECT_EQ(read.fields.mailbox, c.mailbox);
    }
}

TEST(VCard, ReadsTheLinesOfAFileAsTheyWereFolded) {
    struct Case {
        const char* what;
        std::string file;
        Contacts expected;
    };
    const std::string kPhoto = "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n /9j/4AAQSkZJRgABAQEAYABgAAD\r\n QkZJRgAB\r\n\r\n";
    const Case cases[] = {
        {"a fold of a space and of a tab", Card("3.0", "FN:Anna \r\n Ad\r\n\tams\r\nORG:Ac\r\n me\r\n"),
         {With({.name = L"Anna Adams", .organization = L"Acme"})}},
        {"a fold inside a character", Card("3.0", "FN:M\xC3\r\n \xBCller\r\n"), {With({.name = L"Müller"})}},
        {"a soft break keeps the white space after it",
         Card("2.1", "FN;ENCODING=QUOTED-PRINTABLE:Anna=\r\n Adams\r\nORG:Acme\r\n"),
         {With({.name = L"Anna Adams", .organization = L"Acme"})}},
        {"an empty line after a soft break ends the value",
         Card("2.1", "NOTE;QUOTED-PRINTABLE:a=\r\n\r\nFN:Anna\r\n"), {With({.name = L"Anna"})}},
        {"QUOTED-PRINTABLE in a value is not an encoding", Card("3.0", "NOTE:QUOTED-PRINTABLE=\r\nFN:Anna\r\n"),
         {With({.name = L"Anna"})}},
        {"LF and CR line ends", "BEGIN:VCARD\nFN:Anna\nEND:VCARD\rBEGIN:VCARD\rFN:Bert\rEND:VCARD\r",
         {With({.name = L"Anna"}), With({.name = L"Bert"})}},
        {"a photo ended by an empty line", Card("2.1", kPhoto + "FN:Anna\r\nTEL;WORK;FAX:1\r\n"),
         {With({.name = L"Anna", .fax = L"1"})}},
        {"quoted parameters with colons and semicolons",
         Card("4.0", "TEL;X-LABEL=\"a:b;c\";TYPE=\"work,fax\":+1 555\r\nFN:Anna\r\n"),
         {With({.name = L"Anna", .fax = L"+1 555"})}},
        {"names and types in any case, grouped",
         "begin:vCard\r\nitem1.fn:Anna\r\nITEM2.Tel;type=Fax:1\r\nend:VCARD\r\n",
         {With({.name = L"Anna", .fax = L"1"})}},
        // 2.1 carries an agent's card inside the card; it is not this one's.
        {"an agent's card", Card("2.1", "FN:Anna\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Bert\r\nTEL;FAX:2\r\nEND:VCARD\r\n"
                                        "TEL;FAX:1\r\n"),
         {With({.name = L"Anna", .fax = L"1"})}},
        // A card without its end may be cut short: never a part of a number.
        {"a card without END before another",
         "BEGIN:VCARD\r\nFN:Anna\r\nTEL;FAX:030 12\r\n" + Card("3.0", "FN:Bert\r\n"),
         {With({.name = L"Bert"})}},
        {"a card without END at the end", Card("3.0", "FN:Anna\r\n") + "BEGIN:VCARD\r\nFN:Bert\r\nTEL;FAX:030 12",
         {With({.name = L"Anna"})}},
        {"a UTF-8 mark, and a zero byte ends the file",
         "\xEF\xBB\xBF" + Card("3.0", "FN:Anna\r\n") + std::string(1, '\0') + Card("3.0", "FN:Bert\r\n"),
         {With({.name = L"Anna"})}},
        {"nothing outside a card", "FN:Anna\r\nEND:VCARD\r\n" + Card("3.0", "FN:Bert\r\n"), {With({.name = L"Bert"})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadVCards(c.file, CP_UTF8), c.expected);
    }
}

TEST(VCardWriter, WritesAVersion3CardFoldedAt75Octets) {
    const EntryFields entry{.name = L"Müller, Hans; Dr.",
                            .fax = L"+49 40 7777",
                            .organization = L"A\\B",
                            .phone = L"+49 40 7770",
                            .email = L"hans@mueller.test",
                            .mailbox = L"12"};
    EXPECT_EQ(WriteVCard(entry, {L"Kunden, alt", L"Hamburg"}),
              "BEGIN:VCARD\r\n"
              "VERSION:3.0\r\n"
              "PRODID:-//Corvane//Fax Phonebook//EN\r\n"
              "FN:M\xC3\xBCller\\, Hans\\; Dr.\r\n"
              "N:M\xC3\xBCller\\, Hans\\; Dr.;;;;\r\n"
              "ORG:A\\\\B\r\n"
              "TEL;TYPE=WORK,FAX:+49 40 7777\r\n"
              "TEL;TYPE=WORK,VOICE:+49 40 7770\r\n"
              "EMAIL;TYPE=INTERNET:hans@mueller.test\r\n"
              "CATEGORIES:Kunden\\, alt,Hamburg\r\n"
              "X-FAX-MAILBOX:12\r\n"
              "END:VCARD\r\n");
    EXPECT_EQ(WriteVCard({.name = L"Anna", .fax = L"1"}, {}),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Corvane//Fax Phonebook//EN\r\nFN:Anna\r\nN:Anna;;;;\r\n"
              "TEL;TYPE=WORK,FAX:1\r\nEND:VCARD\r\n");
    // 75 octets, then a space and 74.
    const std::string folded = WriteVCard({.name = std::wstring(160, L'x')}, {});
    const std::string lines =
        "FN:" + std::string(72, 'x') + "\r\n " + std::string(74, 'x') + "\r\n " + std::string(14, 'x') + "\r\nN:xx";
    EXPECT_EQ(folded.substr(folded.find("FN:"), lines.size()), lines);
}

TEST(VCardWriter, NeverFoldsInsideACharacter) {
    const std::wstring pieces[] = {L"ש", L"中", L"😀", L"é", L"a"};
    for (const std::wstring& piece : pieces) {
        for (size_t count = 20; count < 90; ++count) {
            std::wstring text;
            for (size_t i = 0; i < count; ++i) text += piece;
            const std::string card = WriteVCard({.name = text, .organization = L"x" + text}, {});
            SCOPED_TRACE(ts::Narrow(text));
            for (size_t start = 0; start < card.size();) {
                const size_t end = card.find("\r\n", start);
                ASSERT_NE(end, std::string::npos);
                EXPECT_LE(end - start, 75u);
                start = end + 2;
                // A line after a fold starts with the space, then a character's first byte.
                if (start < card.size() && card[start] == ' ') {
                    ASSERT_LT(start + 1, card.size());
                    EXPECT_NE(static_cast<unsigned char>(card[start + 1]) & 0xC0, 0x80);
                }
            }
            EXPECT_EQ(Only(card).fields.name, text);
        }
    }
}

TEST(VCardWriter, ReadsBackEveryEntryItWrites) {
    const std::wstring k59 = std::wstring(58, L'm') + L"ü";
    const std::wstring cjk59(59, L'語');
    std::wstring emoji59;
    for (int i = 0; i < 59; ++i) emoji59 += L"😀";
    struct Case {
        const char* what;
        EntryFields entry;
        Groups groups;
    };
    const Case cases[] = {
        {"every field",
         {.name = L"Anna Adams", .fax = L"+49 30 1", .organization = L"Acme", .phone = L"030 2",
          .email = L"anna@acme.test", .mailbox = L"7"},
         {L"Kunden"}},
        {"commas, semicolons, backslashes",
         {.name = L"Berg, Bea; Dr.", .fax = L"0301,,22", .organization = L"A;B,C\\D", .phone = L"\\",
          .email = L"a\\,b@x", .mailbox = L";"},
         {L"a,b", L"c;d", L"e\\f", L"\\,"}},
        {"escapes that are no escapes",
         {.name = L"a\\nb", .fax = L"\\:", .organization = L"x\\", .phone = L"QUOTED-PRINTABLE=", .email = L"tel:1",
          .mailbox = L"=C3=BC"},
         {}},
        {"lines of the format as values",
         {.name = L"BEGIN:VCARD", .fax = L"END:VCARD", .organization = L"N:a;b", .phone = L"FN:x", .email = L"AGENT:"},
         {L"END:VCARD"}},
        {"Hebrew", {.name = L"דוד לוי", .fax = L"03-555", .organization = L"לוי ובניו"}, {L"לקוחות"}},
        {"CJK", {.name = L"中村 由紀", .organization = L"中村商事株式会社"}, {L"取引先", L"東京"}},
        {"emoji", {.name = L"Anna 😀", .fax = L"1", .organization = L"😀😀"}, {L"😀"}},
        {"59 characters",
         {.name = k59, .fax = k59, .organization = k59, .phone = k59, .email = k59, .mailbox = k59},
         {k59}},
        {"59 CJK characters",
         {.name = cjk59, .fax = L"1", .organization = cjk59, .email = cjk59, .mailbox = cjk59},
         {cjk59, cjk59}},
        {"59 emoji",
         {.name = emoji59, .fax = L"1", .organization = emoji59, .phone = emoji59, .email = emoji59,
          .mailbox = emoji59},
         {emoji59}},
        // No name: not filled in from the organization.
        {"an organization without a name", {.fax = L"1", .organization = L"Acme"}, {}},
        {"nothing", {}, {}},
    };
    std::string file;
    Contacts all;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string card = WriteVCard(c.entry, c.groups);
        EXPECT_EQ(ReadVCards(card, CP_UTF8), (Contacts{{c.entry, c.groups}}));
        file += card;
        all.push_back({c.entry, c.groups});
    }
    EXPECT_EQ(ReadVCards(file, CP_UTF8), all);  // cards one after the other, as an export writes them
}
