// First inputs of the import fuzzers: the exports of the address books in
// tests/exchange/fixtures as they are (the vCard ones also as ANSI files
// in two code pages), and files at the size of a full book
// (2500 contacts): the same exports grown to that many records, a delimited
// file in the dialog's field order with quoted values, in UTF-8, UTF-16 and
// the ANSI code page, and a vCard file whose cards carry photos and long
// quoted-printable notes, as phones export them.
//   import_seed_maker FIXTURES FOLDER
//   import_seed_maker --slow FOLDER
//       files that readers took minutes over, reading the rest of the file
//       again for every record or line: a column of a million values, a
//       heading of many typed phone columns over many records, a heading of
//       a million columns, vCard lines of many soft breaks and of many folds,
//       a folded vCard name of 10 MB, a photo of 5 MB, a quoted-printable
//       name of soft breaks and folds, a million cards of one line.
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

void SlowFiles(const std::string& folder) {
    constexpr size_t kMiB = 1 << 20;
    Write(folder + "one-column", Options(0), Repeated("", "a\r\n", 2 * kMiB));
    std::string typed = Repeated("Fax,", "Phone 1 - Type,Phone 1 - Value,", kMiB) + "\r\n";
    Write(folder + "typed-phones", Options(0), Repeated(typed, "x\r\n", 2 * kMiB));
    Write(folder + "wide-heading", Options(0), Repeated("", "a,", 4 * kMiB));
    Write(folder + "soft-breaks.vcf", Options(0),
          Repeated("BEGIN:VCARD\r\nNOTE;ENCODING=QUOTED-PRINTABLE:", "ab=\r\n", 2 * kMiB));
    Write(folder + "folds.vcf", Options(0), Repeated("BEGIN:VCARD\r\nNOTE:", "=\r\n ", 2 * kMiB));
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
    const std::string vcf = Read(fixtures + "contacts.vcf");
    Write(folder + "contacts.vcf", Options(0), vcf);
    Write(folder + "full.vcf", Options(0), VCards(2500));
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
