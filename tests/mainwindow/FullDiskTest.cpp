// A full disk under the program: the book on a small drive (drive Q: of the
// test bench, a 1 MB tmpfs) filled to the last byte. Each command that writes
// says what failed, the book keeps every change written before, and no half
// file is left where the user asked for a new one.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/CheckList.h"
#include "resources/EntryDialogRes.h"
#include "resources/ImportExportRes.h"
#include "resources/MainDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/OperatingSystem.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Input.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

class FullDisk : public ProgramFixture {
protected:
    void SetUp() override {
        wchar_t drive[8] = {};
        if (!::GetEnvironmentVariableW(L"PB_SMALL_DRIVE", drive, 8))
            GTEST_SKIP() << "no small drive on this bench (scripts/run-tests.sh mounts one where it can)";
        work_ = std::wstring(drive) + L"\\fulldisk-" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
        ASSERT_TRUE(::CreateDirectoryW(work_.c_str(), nullptr));
    }
    void TearDown() override {
        if (work_.empty()) return;
        Free();
        WIN32_FIND_DATAW data{};
        HANDLE find = ::FindFirstFileW((work_ + L"*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                ::DeleteFileW((work_ + data.cFileName).c_str());
            } while (::FindNextFileW(find, &data));
            ::FindClose(find);
        }
        ::RemoveDirectoryW(work_.c_str());
    }
    std::wstring On(const std::wstring& name) const { return work_ + name; }
    std::wstring Folder() const { return work_.substr(0, work_.size() - 1); }
    // Writes a filler file until the drive takes no more.
    void Fill() {
        HANDLE f = ::CreateFileW(On(L"filler").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        std::string block(4096, 'x');
        DWORD written = 0;
        while (::WriteFile(f, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
               written == block.size()) {
        }
        for (size_t n : {1024u, 256u, 16u, 1u}) {  // to the last byte
            while (::WriteFile(f, block.data(), static_cast<DWORD>(n), &written, nullptr) && written == n) {
            }
        }
        ::CloseHandle(f);
    }
    void Free() { ::DeleteFileW(On(L"filler").c_str()); }
    static bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    std::wstring work_;
};

TEST_F(FullDisk, ChangesSayTheyWereNotWrittenAndTheBookKeepsTheRest) {
    const std::wstring path = MakeBookAt(On(L"book.cpb2"), L"cpb2", kSmallBook);
    ASSERT_TRUE(Exists(path));
    ASSERT_NE(Start(Book(path)), nullptr);
    Fill();

    // New entries until the disk refuses one: that one is said and not kept.
    std::vector<std::string> acknowledged;
    std::wstring refused;
    for (int i = 0; i < 60 && seams.boxes.empty(); ++i) {
        const std::wstring name = L"Full " + std::to_wstring(i);
        bool closed = false;
        driver.Then([&](HWND d) {
            ts::TypeInto(d, IDC_ENTRY_NAME, name);
            ts::TypeInto(d, IDC_ENTRY_FAX, L"040 " + std::to_wstring(i));
            ts::ClickNow(d, IDOK);
            closed = !::IsWindow(d) || !::IsWindowVisible(d);
            if (!closed) ts::PressButton(d, IDCANCEL);
        });
        Key('R', true);
        if (closed) acknowledged.push_back(ts::Narrow(name));
        else refused = name;
    }
    ASSERT_EQ(seams.boxes.size(), 1u) << "the disk never filled";
    EXPECT_FALSE(refused.empty());
    const std::wstring said = seams.boxes[0].text;
    const std::wstring expected = cvn::FormatText(app::Text(txt::ChangeNotWritten), {path, std::wstring()});
    EXPECT_EQ(said.substr(0, expected.size()), expected);
    EXPECT_GT(said.size(), expected.size());  // and the system's reason
    EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::ChangeNotWrittenTitle));
    EXPECT_EQ(seams.boxes[0].owner != nullptr, true);

    // A change to an entry fares the same: said, not written, the entry as it was.
    ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
    ListView_SetItemState(ListWindow(), RowOf(L"Anna"), LVIS_SELECTED, LVIS_SELECTED);
    Pump();
    bool changeStayed = false;
    driver.Then([&](HWND d) {
        ts::TypeInto(d, IDC_ENTRY_FAX, L"030 77 77");
        ts::ClickNow(d, IDOK);
        changeStayed = ::IsWindow(d) && ::IsWindowVisible(d);
        if (changeStayed) ts::PressButton(d, IDCANCEL);
    });
    Key('E', true);
    EXPECT_TRUE(changeStayed);
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_EQ(seams.boxes[1].text.substr(0, expected.size()), expected);

    EXPECT_TRUE(Close());
    Free();
    std::string check;
    EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"check \"" + path + L"\"", &check), 0u) << check;
    const auto lines = ToolList(path);
    auto stored = [&](const std::string& name) {
        const std::string needle = "\t" + name + "\t";
        for (const auto& line : lines)
            if (line.find(needle) != std::string::npos) return true;
        return false;
    };
    for (const auto& name : acknowledged) EXPECT_TRUE(stored(name)) << name;
    EXPECT_FALSE(stored(ts::Narrow(refused)));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "entry\tAnna\t030 1"), lines.end());
}

TEST_F(FullDisk, NoHalfFileWhereACopyOrAnExportWasAsked) {
    const std::wstring path = MakeBook(L"book.cpb2", L"cpb2", kSmallBook);
    ASSERT_NE(Start(Book(path)), nullptr);
    Fill();

    // Save As onto the full drive.
    const std::wstring copy = On(L"copy.cpb2");
    seams.ChooseFile(copy);
    Key('S', true);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_FALSE(Exists(copy));
    EXPECT_EQ(ts::NamesIn(Folder()), std::vector<std::wstring>{L"filler"}) << "a copy left in part";
    EXPECT_EQ(Window()->currentPath(), path);
    EXPECT_EQ(Rows().size(), 4u);

    // Export onto the full drive.
    seams.boxes.clear();
    const std::wstring text = On(L"entries.csv");
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, text.c_str());
        ts::ClickNow(d, IDOK);
        if (::IsWindow(d) && ::IsWindowVisible(d)) ts::PressButton(d, IDCANCEL);
    });
    ::PostMessageW(Main(), WM_COMMAND, IDM_EXPORT, 0);
    Pump(300);
    EXPECT_EQ(driver.pending(), 0u);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, app::Text(txt::FileCannotBeUsed));
    EXPECT_FALSE(Exists(text));
}

TEST_F(FullDisk, ANewBookOnAFullDiskSaysWhyAndTheOldOneStaysOpenAsItWas) {
    const std::wstring path = MakeBook(L"book.cpb2", L"cpb2", kSmallBook);
    const auto before = ToolDump(path);
    ASSERT_NE(Start(Book(path)), nullptr);
    Fill();
    const std::wstring wanted = On(L"new.cpb2");
    seams.ChooseFile(wanted);
    Key('N', true);
    ASSERT_EQ(seams.boxes.size(), 1u);
    const std::wstring reason = cvn::Trim(cvn::SystemErrorText(ERROR_DISK_FULL));
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::NewBookNotCreated), {wanted, reason, path}));
    EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::NewBookNotCreatedTitle));
    EXPECT_EQ(ts::NamesIn(Folder()), std::vector<std::wstring>{L"filler"}) << "a new book left in part";
    EXPECT_EQ(Window()->currentPath(), path);
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_TRUE(Enabled(IDC_MAIN_NEW_ENTRY));
    EXPECT_EQ(ToolDump(path), before);
}

TEST_F(FullDisk, AnImportStopsAtTheFullDiskSaysWhyAndKeepsWhatCameBefore) {
    const std::wstring path = MakeBookAt(On(L"book.cpb2"), L"cpb2", kSmallBook);
    std::string lines;
    for (int i = 0; i < 400; ++i) lines += "Imported person " + std::to_string(i) + ",030 " + std::to_string(5000 + i) + "\r\n";
    const std::wstring csv = folder.File(L"many.csv");
    {
        HANDLE f = ::CreateFileW(csv.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD done = 0;
        ::WriteFile(f, lines.data(), static_cast<DWORD>(lines.size()), &done, nullptr);
        ::CloseHandle(f);
    }
    ASSERT_NE(Start(Book(path)), nullptr);
    Fill();
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, csv.c_str());
        auto* fields = reinterpret_cast<CheckList*>(::GetWindowLongPtrW(::GetDlgItem(d, IDC_IE_FIELDS), GWLP_USERDATA));
        for (int i : {4, 5, 6, 7}) fields->SetItemCheck(i, 0);  // name and fax only
        ts::ClickNow(d, IDOK);
        if (::IsWindow(d) && ::IsWindowVisible(d)) ts::PressButton(d, IDCANCEL);
    });
    ::PostMessageW(Main(), WM_COMMAND, IDM_IMPORT, 0);
    Pump(500);
    EXPECT_EQ(driver.pending(), 0u);  // no summary of counts: the disk is the news
    ASSERT_EQ(seams.boxes.size(), 1u);
    const std::wstring expected = cvn::FormatText(app::Text(txt::ChangeNotWritten), {path, std::wstring()});
    EXPECT_EQ(seams.boxes[0].text.substr(0, expected.size()), expected);

    EXPECT_TRUE(Close());
    Free();
    std::string check;
    EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"check \"" + path + L"\"", &check), 0u) << check;
    // What came before is there: the book's own entries and a first run of the import.
    const auto stored = ToolList(path);
    EXPECT_LT(stored.size(), 404u);
    for (const char* name : {"\tAnna\t", "\tBert\t", "\tCleo\t"}) {
        EXPECT_NE(std::find_if(stored.begin(), stored.end(), [&](const std::string& l) { return l.find(name) != std::string::npos; }),
                  stored.end());
    }
}

TEST_F(FullDisk, AConversionThatDoesNotFitSaysWhyAndLeavesNoNewFile) {
    const std::wstring old = On(L"old.pb");
    ASSERT_EQ(ts::RunAndCapture(L"pbtool.exe", L"sample \"" + old + L"\" 300 5 pb"), 0u);
    const auto before = ToolDump(old);
    Fill();
    driver.Then([](HWND prompt) { ts::PressButton(prompt, IDYES); });
    ASSERT_NE(Start(Book(old)), nullptr);
    PumpUntil([&] { return !seams.boxes.empty(); }, 15000);
    ASSERT_EQ(seams.boxes.size(), 1u);
    const std::wstring expected = cvn::FormatText(app::Text(txt::ConversionNotWritten), {old, std::wstring()});
    EXPECT_EQ(seams.boxes[0].text.substr(0, expected.size()), expected);
    EXPECT_FALSE(Exists(On(L"old.cpb2")));
    EXPECT_EQ(ts::NamesIn(Folder()), (std::vector<std::wstring>{L"filler", L"old.pb"})) << "a new book left in part";
    Free();
    EXPECT_EQ(ToolDump(old), before);
}

}  // namespace
