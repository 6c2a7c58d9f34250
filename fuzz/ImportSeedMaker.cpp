// First inputs of the import fuzzers: the exports of the address books in
// tests/exchange/fixtures as they are (the vCard ones also as ANSI files
// in two code pages), and files at the size of a full book
// (2500 contacts): the same exports grown to that many records, a delimited
// file in the dialog's field order with quoted values, in UTF-8, UTF-16 and
// the ANSI code page, and a vCard file whose cards carry photos and long
// quoted-printable notes, as phones export them, and an LDIF book whose
// entries lists name.
//   import_seed_maker FIXTURES FOLDER
//   import_seed_maker --slow FOLDER
//       files that readers took minutes over, reading the rest of the file
//       again for every record or line: a column of a million values, a
//       heading of many typed phone columns over many records, a heading of
//       a million columns, vCard lines of many soft breaks and of many folds;
//       files made to be read slowly: an LDIF value of a million folds,
//       an LDIF base64 value of megabytes, lists of many members; and files
//       made for what the decoding and the headings weigh: an 8 MiB
//       first line of names in every form, a name in an 8 MiB cell, 4 MiB
//       UTF-16 lists without a mark in Hebrew and CJK, and 4 MiB of 8-bit
//       lines mixing UTF-8 and Windows-1252; and vCards: a folded name of
//       10 MB, a photo of 5 MB, a quoted-printable name of soft breaks and
//       folds, a million cards of one line.
// Each input starts with the fuzzers' options byte (see ImportFuzzer.cpp).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The options byte: ANSI code page 1252, the UTF-8 box ticked, records end
// at CR LF and fields at commas; `ticked` fields (index into 2, 4, 6, 8).
std::string Options(int tickedIndex, int delimiters = 0) {
    return std::string(1, static_cast<char>(4 | (delimiters << 3) | (tickedIndex << 6)));
}

void Write(const std::string& path, const std::string& options, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << options << bytes;
    if (!out) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        std::perror(path.c_str());
        std::exit(1);
    }
    return bytes.str();
}

// The heading line kept, the records after it `copies` times.
std::string Grown(const std::string& file, int copies) {
    const size_t body = file.find('\n') + 1;
    std::string grown = file.substr(0, body);
    for (int i = 0; i < copies; ++i) grown += file.substr(body);
    return grown;
}

std::string Utf16Le(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

std::string Number(int n, int width) {
    std::string digits = std::to_string(n);
    return std::string(digits.size() < static_cast<size_t>(width) ? width - digits.size() : 0, '0') + digits;
}

// Name, fax, organization, phone, e-mail, mailbox: the dialog's field order.
// `accent` is how the file writes u-umlaut (UTF-8, or one byte of 1252).
std::string ListOrder(int records, const std::string& accent) {
    std::string text;
    for (int i = 0; i < records; ++i) {
        const std::string n = std::to_string(i);
        std::string name = i % 7 == 0 ? "\"M" + accent + "ller, Hans " + n + "\"" : "Contact " + n + " M" + accent + "ller";
        std::string org = i % 11 == 0 ? "\"Acme \"\"Fax\"\" Ltd.\r\nsecond line\"" : "Organization " + std::to_string(i % 97);
        text += name + ",+49 30 " + Number(1000000 + i, 7) + "," + org + ",030 " + Number(i, 5) + ",contact" + n +
                "@example.test," + Number(i % 1000, 3) + "\r\n";
    }
    return text;
}

std::string Base64Photo(int bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string photo;
    unsigned state = 12345;
    for (int i = 0; i < bytes; ++i) {
        state = state * 1103515245 + 12345;
        photo += kDigits[(state >> 16) % 64];
    }
    return photo + "==";
}

// Lines longer than 75 characters folded as 3.0 and 4.0 fold them.
std::string Folded(const std::string& line) {
    std::string out = line.substr(0, 75);
    for (size_t at = 75; at < line.size(); at += 74) out += "\r\n " + line.substr(at, 74);
    return out + "\r\n";
}

std::string VCards(int cards) {
    std::string text;
    for (int i = 0; i < cards; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 3) {
        case 0: {
            // 2.1 with quoted-printable values and a note over soft line breaks.
            text += "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller" + n +
                    ";Hans\r\nFN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Hans M=FCller" + n +
                    "\r\nORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller AG\r\nTEL;WORK;FAX:+49 40 " + n +
                    "\r\nTEL;WORK;VOICE:+49 40 7770\r\nNOTE;ENCODING=QUOTED-PRINTABLE:";
            for (int k = 0; k < 20; ++k) text += "A note of many words, written over soft line breaks=0D=0A=\r\n";
            text += "end\r\nEMAIL;PREF;INTERNET:hans" + n + "@mueller.test\r\nEND:VCARD\r\n";
            break;
        }
        case 1:
            text += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ivers" + n + ";Ida;;;\r\nFN:Ida Ivers " + n +
                    "\r\nORG:Ivers\\, Ivers \\; Partner\r\nTEL;TYPE=HOME,FAX:030 8888\r\nTEL;TYPE=WORK,FAX:030 " + n +
                    "\r\nTEL;TYPE=CELL:0172 8\r\nEMAIL;TYPE=INTERNET:ida" + n + "@ivers.test\r\n";
            if (i % 10 == 1) text += Folded("PHOTO;ENCODING=b;TYPE=JPEG:" + Base64Photo(8000));
            text += "END:VCARD\r\n";
            break;
        default:
            text += "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Jonas Jahn " + n + "\r\nN:Jahn;Jonas;;;\r\nORG:Jahn\r\n"
                    "TEL;VALUE=uri;TYPE=\"work,fax\":tel:+49-69-" + n +
                    "\r\nTEL;VALUE=uri;TYPE=\"work,voice\":tel:+49-69-9990\r\nEMAIL:jonas" + n + "@jahn.test\r\n";
            if (i % 10 == 2) text += Folded("PHOTO:data:image/jpeg;base64," + Base64Photo(12000));
            text += "END:VCARD\r\n";
            break;
        }
    }
    return text;
}

std::string Repeated(const std::string& start, const std::string& piece, size_t bytes) {
    std::string text = start;
    while (text.size() + piece.size() <= bytes) text += piece;
    return text;
}

// An address book of `people` entries as directories export it: DNs and
// names in base64, values folded at 76 columns, photos, and lists of the
// entries before and after them.
std::string LdifBook(int people) {
    std::string text = "version: 1\n";
    auto list = [&](int n) {
        text += "dn: cn=List " + std::to_string(n) + "\nobjectClass: top\nobjectClass: groupOfNames\ncn: List " +
                std::to_string(n) + "\n";
        for (int i = n % 7; i < people; i += 7) text += "member: cn=Person " + std::to_string(i) + ",ou=People\n";
        text += "\n";
    };
    list(0);
    for (int i = 0; i < people; ++i) {
        const std::string n = std::to_string(i);
        text += "# Person " + n + "\ndn: cn=Person " + n + ",ou=People\nobjectClass: inetOrgPerson\n";
        switch (i % 3) {
        case 0:
            text += "cn:: UGVyc29uIE3DvGxsZXI=\nsn: M\nfacsimileTelephoneNumber: +49 30 " + n + "\n";
            break;
        case 1:
            text += "givenName: Per\nsn: Son " + n + "\nfax: 030 " + n + "\nmobile: 0170 " + n + "\n";
            break;
        default:
            text += "displayName: Person " + n + "\ntelephoneNumber: 1\n";
            text += Folded("description: " + std::string(200, 'd'));
            break;
        }
        text += "mail: p" + n + "@example.test\n";
        if (i % 10 == 3) text += Folded("jpegPhoto:: " + Base64Photo(6000));
        text += "\n";
    }
    for (int n = 1; n < 7; ++n) list(n);
    return text;
}

// `lines` repeated to `bytes` as UTF-16 without a mark, in either order.
std::string Utf16NoMark(const std::u16string& lines, size_t bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes);
    while (out.size() + 2 * lines.size() <= bytes) {
        for (char16_t c : lines) {
            const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
            out += bigEndian ? std::string{high, low} : std::string{low, high};
        }
    }
    return out;
}

void SlowFiles(const std::string& folder) {
    constexpr size_t kMiB = 1 << 20;
    Write(folder + "one-column", Options(0), Repeated("", "a\r\n", 2 * kMiB));
    std::string typed = Repeated("Fax,", "Phone 1 - Type,Phone 1 - Value,", kMiB) + "\r\n";
    Write(folder + "typed-phones", Options(0), Repeated(typed, "x\r\n", 2 * kMiB));
    Write(folder + "wide-heading", Options(0), Repeated("", "a,", 4 * kMiB));
    Write(folder + "soft-breaks.vcf", Options(0),
          Repeated("BEGIN:VCARD\r\nNOTE;ENCODING=QUOTED-PRINTABLE:", "ab=\r\n", 2 * kMiB));
    Write(folder + "folds.vcf", Options(0), Repeated("BEGIN:VCARD\r\nNOTE:", "=\r\n ", 2 * kMiB));
    Write(folder + "folds.ldif", Options(0), Repeated("dn: cn=a\r\ncn: ", "x\r\n ", 4 * kMiB));
    Write(folder + "base64.ldif", Options(0), Repeated("dn: cn=a\ncn:: ", "QUJD", 4 * kMiB));
    // Many entries of one DN, and many lists naming it: each list names its
    // first entry only, or the groups would be entries times lists.
    std::string members = Repeated("", "dn: cn=a\ncn: x\n\n", kMiB);
    for (int n = 0; members.size() < 4 * kMiB; ++n) {
        members += "dn: cn=g" + std::to_string(n) + "\nobjectClass: groupOfNames\ncn: " + std::string(100, 'g') +
                   std::to_string(n) + "\nmember: cn=a\nmember: CN = A\n\n";
    }
    Write(folder + "members.ldif", Options(0), members);
    // A first line of 8 MiB of names in every form the headings take (cases,
    // quotes, spaces, typed phones numbered in ASCII and in other digits)
    // between cells longer than any name; a name in one cell of 8 MiB, most
    // of it the spaces around it.
    Write(folder + "huge-heading", Options(0),
          Repeated("", "NAME,\" fax \",'Fax Number',Phone 7 - Type,Phone 7 - Value,Phone \xC2\xB2 - Value,"
                       "Phone \xD9\xA1 - Label,T\xC3\x89L\xC3\x89" "COPIE (BUREAU)," + std::string(300, 'x') + ",",
                   8 * kMiB) + "\r\nAnna,030 1\r\n");
    Write(folder + "long-cell-heading", Options(0),
          std::string(4 * kMiB, ' ') + "Fax" + std::string(4 * kMiB, ' ') + ",Name\r\n030 1,Anna\r\n");
    // UTF-16 lists without a mark whose letters are not Latin: only their
    // delimiters, digits and line breaks have a zero byte.
    Write(folder + "utf16-hebrew-nomark", Options(0),
          Utf16NoMark(u"\u05DE\u05E9\u05D4 \u05DB\u05D4\u05DF,03-1234567,\u05DB\u05D4\u05DF \u05D1\u05E2\"\u05DE\r\n",
                      4 * kMiB, false));
    Write(folder + "utf16be-cjk-nomark", Options(0),
          Utf16NoMark(u"\u5C71\u7530\u592A\u90CE,03-1234-5678,\u682A\u5F0F\u4F1A\u793E\u4E00\u4E0A\r\n", 4 * kMiB, true));
    // 8-bit text of 4 MiB that mixes UTF-8 and Windows-1252 lines, to weigh.
    Write(folder + "mixed-utf8-1252", Options(0), Repeated("", "M\xC3\xBCller,030 1\r\nG\xE9rard,030 2\r\n", 4 * kMiB));
    // Values the reader keeps and values it passes over, each as large as
    // a file: a folded name of 10 MB, a photo of 5 MB, a quoted-printable
    // name over soft breaks and folds, and a million cards of one line.
    const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    Write(folder + "long-name.vcf", Options(0),
          card + Folded("FN:" + Repeated("", "Anna Adams ", 10 * kMiB)) + "END:VCARD\r\n");
    Write(folder + "photo.vcf", Options(0),
          card + "FN:Anna\r\nTEL;TYPE=WORK,FAX:1\r\n" + Folded("PHOTO;ENCODING=b;TYPE=JPEG:" + Base64Photo(5 * kMiB)) +
              "END:VCARD\r\n");
    Write(folder + "soft-break-name.vcf", Options(0),
          Repeated(card + "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:", "M=C3=BC=\r\n ller =\r\n", 4 * kMiB) +
              "\r\nEND:VCARD\r\n");
    Write(folder + "tiny-cards.vcf", Options(0), Repeated("", "BEGIN:VCARD\r\nFN:a\r\nEND:VCARD\r\n", 30 * 1000000));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--slow") {
        SlowFiles(std::string(argv[2]) + "/");
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: import_seed_maker FIXTURES FOLDER | --slow FOLDER\n");
        return 2;
    }
    const std::string fixtures = std::string(argv[1]) + "/", folder = std::string(argv[2]) + "/";
    for (const char* name : {"outlook.csv", "google.csv", "thunderbird.csv"}) {
        const std::string file = Read(fixtures + name);
        Write(folder + name, Options(0), file);
        Write(folder + "grown-" + name, Options(0), Grown(file, 2500 / 3));
    }
    for (const char* name : {"outlook-de.csv", "outlook-fr.csv", "outlook-es.csv"}) Write(folder + name, Options(0), Read(fixtures + name));
    const std::string vcf = Read(fixtures + "contacts.vcf");
    Write(folder + "contacts.vcf", Options(0), vcf);
    Write(folder + "full.vcf", Options(0), VCards(2500));
    for (const char* name : {"thunderbird.ldif", "openldap.ldif", "ldifde.ldif"}) {
        Write(folder + name, Options(0), Read(fixtures + name));
    }
    Write(folder + "full.ldif", Options(0), LdifBook(2500));
    // The exports of other programs, each also read as an ANSI file (the
    // UTF-8 box off) in the code pages 1255 and 932.
    for (const char* name : {"vcard-outlook-2.1.vcf", "vcard-phone-2.1.vcf", "vcard-apple-3.0.vcf",
                             "vcard-google-3.0.vcf", "vcard-4.0.vcf"}) {
        const std::string file = Read(fixtures + name);
        Write(folder + name, Options(0), file);
        Write(folder + "ansi-1255-" + name, std::string(1, '\x01'), file);
        Write(folder + "ansi-932-" + name, std::string(1, '\x02'), file);
    }
    const std::string utf8 = ListOrder(2500, "\xC3\xBC");
    Write(folder + "list-utf8.csv", Options(2), utf8);
    Write(folder + "list-utf8-mark.csv", Options(2), "\xEF\xBB\xBF" + utf8);
    Write(folder + "list-1252.csv", Options(2), ListOrder(2500, "\xFC"));
    Write(folder + "list-utf16.csv", Options(2), Utf16Le(ListOrder(2500, "ue")));
    Write(folder + "list-utf16-nomark.csv", Options(2), Utf16Le(ListOrder(300, "ue")).substr(2));
    Write(folder + "list-tabs.txt", Options(2, 1), "Anna\t+49 30 1\tAcme\r\nBob\t2\t\"Tab\tinside\"\r\n");
    Write(folder + "list-same.txt", Options(2, 5), "Anna;+49 30 1;Acme;030;a@b.test;;Bob;2;;;;");
    return 0;
}
