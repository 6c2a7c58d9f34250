// Damaged phonebooks and damaged or hostile delimited files, through the real
// program: no crash, a clear message, nothing written, nothing garbled kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "controls/CheckList.h"
#include "resources/ImportExportRes.h"
#include "resources/MainDialogRes.h"
#include "resources/ResultDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CharacterList.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/BookDump.h"
#include "tests/harness/Windows.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

std::string ReadAll(const std::wstring& path) {
    std::ifstream in(ts::Narrow(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::wstring& path, const std::string& bytes) {
    std::ofstream(ts::Narrow(path), std::ios::binary) << bytes;
}

class HostileFiles : public ProgramFixture {
protected:
    // Handles whichever of the program's dialogs comes: the import dialog
    // gets the file and OK (and Cancel, when it stays open after its
    // message), a message window is read and closed.
    void AnyDialog() {
        driver.Then([this](HWND d) {
            if (::GetDlgItem(d, IDC_IE_FILE)) {
                ::SetDlgItemTextW(d, IDC_IE_FILE, importFile.c_str());
                utf8Chosen = ::IsWindowVisible(::GetDlgItem(d, IDC_IE_UTF8)) &&
                             ::IsDlgButtonChecked(d, IDC_IE_UTF8) == BST_CHECKED;
                ts::ClickNow(d, IDOK);
                // A file of no format the import reads keeps the dialog open.
                if (::IsWindow(d) && ::IsWindowVisible(d)) ts::PressButton(d, IDCANCEL);
            } else {
                lastMessage = ts::ItemText(d, IDC_RESULT_TEXT);
                ts::PressButton(d, IDC_RESULT_BUTTON);
            }
        });
    }
    std::wstring importFile;
    std::wstring lastMessage;
    bool utf8Chosen = false;  // the import dialog's UTF-8 box, as the import ran
};

std::wstring FromUtf8(const std::string& bytes) {
    if (bytes.empty()) return {};
    int n = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

TEST_F(HostileFiles, DamagedPhonebooksAreRefusedWithTheirPathAndLeftAlone) {
    std::string good = ReadAll(MakeBook(L"good.cpb2", L"cpb2", kSmallBook));
    std::string goodOld = ReadAll(MakeBook(L"good.pb", L"pb", kSmallBook));
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    auto flipped = [&](std::string bytes, size_t at) {
        bytes[at % bytes.size()] ^= 0x5A;
        return bytes;
    };
    const std::pair<const wchar_t*, std::string> cases[] = {
        {L"empty.cpb2", ""},
        {L"noise.cpb2", noise},
        {L"text.cpb2", "Name,Fax\r\nAnna,030 1\r\n"},
        {L"header-only.cpb2", good.substr(0, 16)},
        {L"half.cpb2", good.substr(0, good.size() / 2)},
        {L"flipped-early.cpb2", flipped(good, 40)},
        {L"flipped-old.pb", flipped(goodOld, 24)},
        {L"zeros.pb", std::string(2048, '\0')},
    };
    ASSERT_NE(Start(L""), nullptr);
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(ts::Narrow(name));
        std::wstring path = folder.File(name);
        WriteAll(path, bytes);
        lastMessage.clear();
        AnyDialog();
        if (Window()->OpenPhonebookFile(path)) {
            // Only damage the library recovers from cleanly opens; then it
            // lists what it could read, and never garbage.
            for (const auto& row : Rows()) EXPECT_LT(row.size(), 32u);
        } else {
            EXPECT_EQ(lastMessage, cvn::FormatText(app::Text(txt::OpenFailed), {path}));
        }
        Window()->model()->CloseBook();
        EXPECT_EQ(ReadAll(path), bytes) << "the file was changed";
    }
}

TEST_F(HostileFiles, HostileDelimitedFilesImportNothingGarbled) {
    std::wstring book = MakeBook(L"book.cpb2", L"cpb2", kSmallBook);
    ASSERT_NE(Start(L"-f \"" + book + L"\""), nullptr);
    std::mt19937 random(11);
    std::string binary(20000, '\0');
    for (char& c : binary) c = static_cast<char>(random());
    const std::pair<const char*, std::string> cases[] = {
        {"binary", binary},
        {"one huge line", std::string(100000, 'a')},
        {"only delimiters", std::string(5000, ',')},
        {"many empty lines", std::string(20000, '\n')},
        {"invalid UTF-16", "\xff\xfe\xfd,\xc3\x28\r\n\xe2\x82,030 1\r\n"},  // its mark makes it UTF-16
        // No mark and no zero bytes: read as the UTF-8 the dialog's box asks
        // for, with a lone continuation byte, a cut sequence, a byte that never
        // occurs in UTF-8 and an overlong form, between good records whose
        // UTF-8 characters outnumber the damaged bytes (were they fewer, the
        // file would be read in the code page).
        {"invalid UTF-8", "Bad\x80Name,030 5\r\nValid J\xc3\xbcrgen,030 6\r\nCut\xe2\x82,030 7\r\n"
                          "Never\xff,030 8\r\nLong\xc0\xaf,030 9\r\nLast G\xc3\xb6\xc3\xb6" "d \xc3\x84\xc3\x96\xc3\x9c\xc3\x9f,030 10\r\n"},
        {"odd UTF-16", "\xff\xfe" "A\0,\0" "0"},
        {"fax numbers with other characters", "Mallory,030-CALL-ME\r\nEve,030\xe2\x80\x93" "1\r\n"},
        {"quotes without end", "\"\"\"\"\"\"\"\"\r\n\"abc\r\n"},
        // The readers of address-book exports: vCards cut short, broken
        // quoted-printable, a name folded over thousands of lines; heading
        // lines alone or with thousands of columns.
        {"vCard without end", "BEGIN:VCARD\r\nFN:Open\r\nTEL;TYPE=FAX:030 11\r\n"},
        {"vCard with broken encodings",
         "BEGIN:VCARD\r\nFN;ENCODING=QUOTED-PRINTABLE;CHARSET=nonsense:=ZZ=4=\r\n=\r\nTEL;FAX:tel:\r\n"
         "TEL;FAX:030 12\r\nN:;;;;;;;;\r\nEND:VCARD\r\nEND:VCARD\r\nBEGIN:VCARD\r\n:\r\n;;;\r\n"},
        {"vCard folded forever", [] {
             std::string card = "BEGIN:VCARD\r\nFN:Fold";
             for (int i = 0; i < 10000; ++i) card += "\r\n x";
             return card + "\r\nTEL;TYPE=WORK,FAX:030 13\r\nEND:VCARD\r\n";
         }()},
        {"heading only", "Name,Fax\r\n"},
        {"heading with many columns", [] {
             std::string heading = "Name,Business Fax";
             for (int i = 0; i < 10000; ++i) heading += ",Phone " + std::to_string(i) + " - Value";
             return heading + "\r\nHeaded,030 14\r\n";
         }()},
    };
    importFile = folder.File(L"hostile.csv");
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        WriteAll(importFile, bytes);
        AnyDialog();
        AnyDialog();  // the summary, when there is one
        ::PostMessageW(Main(), WM_COMMAND, IDM_IMPORT, 0);
        Pump(400);
        EXPECT_TRUE(::IsWindowVisible(Main()));
        if (std::string(what) == "invalid UTF-8") {
            EXPECT_TRUE(utf8Chosen);
        }
    }
    EXPECT_TRUE(Close());
    std::string check;
    EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"check \"" + book + L"\"", &check), 0u) << check;

    // Whatever came in, as the file holds it: a name, and a fax number of
    // fax characters only; no text holds a character that stands for bytes
    // that could not be read.
    const cvn::CharacterSet faxCharacters = cvn::ListedCharacters(app::Text(txt::FaxCharacters));
    ASSERT_TRUE(faxCharacters.test('0'));
    bool read = false;
    const std::vector<ts::DumpedRecord> records = ts::DumpBook(book, &read);
    ASSERT_TRUE(read);
    ASSERT_GE(records.size(), 4u);  // the book's own three entries and group at least
    std::vector<std::string> fromInvalidUtf8;  // the fax numbers 030 5 to 030 10 are its own
    for (const ts::DumpedRecord& record : records) {
        if (record.kind != "entry") continue;
        for (int n = 5; n <= 10; ++n) {
            if (record.fax == "030 " + std::to_string(n)) fromInvalidUtf8.push_back(record.name + "/" + record.fax);
        }
        SCOPED_TRACE(record.name + " / " + record.fax);
        const std::wstring name = FromUtf8(record.name);
        const std::wstring fax = FromUtf8(record.fax);
        EXPECT_FALSE(cvn::IsBlank(name));
        EXPECT_FALSE(fax.empty());
        for (wchar_t c : fax) {
            EXPECT_TRUE(c <= 0xFF && faxCharacters.test(c)) << "fax character U+" << std::hex << static_cast<int>(c);
        }
        for (const std::string& text : {record.name, record.fax}) {
            EXPECT_EQ(FromUtf8(text).find(L'\xFFFD'), std::wstring::npos) << "a replacement character was stored";
        }
    }
    // Of the file with bytes that are not UTF-8, exactly its good records
    // came in, whole.
    std::sort(fromInvalidUtf8.begin(), fromInvalidUtf8.end());
    EXPECT_EQ(fromInvalidUtf8, (std::vector<std::string>{"Last G\xc3\xb6\xc3\xb6" "d \xc3\x84\xc3\x96\xc3\x9c\xc3\x9f/030 10",
                                                       "Valid J\xc3\xbcrgen/030 6"}));
}

}  // namespace
