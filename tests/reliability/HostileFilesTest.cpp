// Damaged phonebooks and damaged or hostile delimited files, through the real
// program: no crash, a clear message, nothing written, nothing garbled kept.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "controls/CheckList.h"
#include "resources/ImportExportRes.h"
#include "resources/MainDialogRes.h"
#include "resources/ResultDialogRes.h"
#include "shell/AppState.h"
#include "shell/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/TextFormat.h"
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
    // gets the file and OK, a message window is read and closed.
    void AnyDialog() {
        driver.Then([this](HWND d) {
            if (::GetDlgItem(d, IDC_IE_FILE)) {
                ::SetDlgItemTextW(d, IDC_IE_FILE, importFile.c_str());
                ts::PressButton(d, IDOK);
            } else {
                lastMessage = ts::ItemText(d, IDC_RESULT_TEXT);
                ts::PressButton(d, IDC_RESULT_BUTTON);
            }
        });
    }
    std::wstring importFile;
    std::wstring lastMessage;
};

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
        {"invalid UTF-8", "\xff\xfe\xfd,\xc3\x28\r\n\xe2\x82,030 1\r\n"},
        {"odd UTF-16", "\xff\xfe" "A\0,\0" "0"},
        {"quotes without end", "\"\"\"\"\"\"\"\"\r\n\"abc\r\n"},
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
    }
    // Whatever came in has a fax number of fax characters and a name.
    CPhonebook* model = Window()->model();
    for (int row = 0; row < model->GetItemCount(); ++row) {
        if (!model->IsEntry(row)) continue;
        EXPECT_FALSE(cvn::IsBlank(model->GetName(row)));
        EXPECT_EQ(model->GetFaxNumber(row).find_first_not_of(model->faxCharacters()), std::wstring::npos);
    }
    EXPECT_TRUE(Close());
    std::string check;
    EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"check \"" + book + L"\"", &check), 0u) << check;
}

}  // namespace
