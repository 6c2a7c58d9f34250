// The window follows its book: what another program writes shows in the list
// within moments, with the user's search, selection, top row and sort as
// they were; a dialog of the window keeps the list still until it closes.
// The other program is the storage tool (another process) or a second
// handle of the storage library; the viewer is the window in this process,
// or the real program in a process of its own, read from outside.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

#include "resources/MainDialogRes.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Process.h"
#include "tests/harness/RemoteList.h"
#include "tests/harness/Windows.h"
#include "tests/pbdb/PbdbFixture.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

std::string Two(int i) {
    char text[8];
    std::snprintf(text, sizeof(text), "%02d", i);
    return text;
}

class FollowBook : public ProgramFixture {
protected:
    // Another program adds these lines (as MakeBook takes them).
    void OtherProgramAdds(const std::wstring& path, const std::vector<std::string>& lines) {
        const std::wstring text = folder.File(L"other.lines");
        {
            std::ofstream out(ts::Narrow(text), std::ios::binary);
            for (const auto& line : lines) out << line << "\r\n";
        }
        std::string output;
        EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"add \"" + path + L"\" \"" + text + L"\"", &output), 0u) << output;
    }
    // Another program, as a second handle of the storage library: removes
    // the entry, or gives it another fax number.
    static void OtherProgramRemoves(const std::wstring& path, const std::wstring& name, const std::wstring& fax) {
        pbtool::Book other(pbdb_test::Lib());
        ASSERT_EQ(other.Open(path, false), 0);
        pbtool::Item item;
        ASSERT_EQ(other.Find(name, fax, &item), 0);
        ASSERT_EQ(other.Remove(static_cast<uint16_t>(item.id)), 0);
    }
    static void OtherProgramChangesFax(const std::wstring& path, const std::wstring& name, const std::wstring& fax,
                                       const std::wstring& newFax) {
        pbtool::Book other(pbdb_test::Lib());
        ASSERT_EQ(other.Open(path, false), 0);
        pbtool::Item item;
        ASSERT_EQ(other.Find(name, fax, &item), 0);
        item.fax = newFax;
        ASSERT_EQ(other.Modify(item), 0);
    }
    void Search(const std::wstring& text) {
        ::SetWindowTextW(Item(IDC_MAIN_SEARCH), text.c_str());
        Pump();
    }
    std::vector<std::wstring> SelectedNames() const {
        std::vector<std::wstring> names;
        const auto rows = Rows();
        for (int row : ts::SelectedRows(ListWindow())) names.push_back(rows[static_cast<size_t>(row)]);
        return names;
    }
    int TopRow() const { return static_cast<int>(::SendMessageW(ListWindow(), LVM_GETTOPINDEX, 0, 0)); }
    void ScrollToTop(int row) {
        RECT first{};
        first.left = LVIR_BOUNDS;
        ::SendMessageW(ListWindow(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        ::SendMessageW(ListWindow(), LVM_SCROLL, 0, (row - TopRow()) * (first.bottom - first.top));
        Pump();
    }
};

TEST_F(FollowBook, AnotherProgramsChangesShowWithTheUsersViewKept) {
    std::vector<std::string> lines;
    for (int i = 0; i < 60; ++i) lines.push_back("entry;Anna " + Two(i) + ";030 " + Two(i) + ";;;;");
    for (int i = 0; i < 20; ++i) lines.push_back("entry;Bert " + Two(i) + ";040 " + Two(i) + ";;;;");
    const std::wstring path = MakeBook(L"office.cpb2", L"cpb2", lines);
    ASSERT_NE(Start(Book(path)), nullptr);
    Search(L"anna");
    Window()->model()->SortByColumn(0);  // a click on the name header: descending now
    ASSERT_EQ(Rows().front(), L"Anna 59");
    ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
    ListView_SetItemState(ListWindow(), RowOf(L"Anna 45"), LVIS_SELECTED, LVIS_SELECTED);
    ListView_SetItemState(ListWindow(), RowOf(L"Anna 40"), LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
    ScrollToTop(RowOf(L"Anna 30"));
    ASSERT_EQ(Rows()[static_cast<size_t>(TopRow())], L"Anna 30");

    // Another program adds a match (above everything in this order) and one
    // the search leaves out; a second handle removes a row and changes the
    // fax number of a selected one.
    OtherProgramAdds(path, {"entry;Anna 99;030 99;;;;", "entry;Zoe;050 1;;;;"});
    OtherProgramRemoves(path, L"Anna 20", L"030 20");
    OtherProgramChangesFax(path, L"Anna 45", L"030 45", L"030 999");
    const auto shows = [&] {
        const int changed = RowOf(L"Anna 45");
        return RowOf(L"Anna 99") != -1 && RowOf(L"Anna 20") == -1 && changed != -1 &&
               Rows(1)[static_cast<size_t>(changed)] == L"030 999";
    };
    ASSERT_TRUE(PumpUntil(shows, 5000));

    EXPECT_EQ(ts::TextOf(Item(IDC_MAIN_SEARCH)), L"anna");
    EXPECT_EQ(RowOf(L"Zoe"), -1);
    const auto rows = Rows();
    EXPECT_EQ(rows.size(), 60u);
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GT(rows[i - 1], rows[i]) << "row " << i;
    EXPECT_EQ(SelectedNames(), (std::vector<std::wstring>{L"Anna 45", L"Anna 40"}));
    EXPECT_EQ(ListView_GetNextItem(ListWindow(), -1, LVNI_FOCUSED), RowOf(L"Anna 40"));
    EXPECT_EQ(rows[static_cast<size_t>(TopRow())], L"Anna 30");
}

TEST_F(FollowBook, TheListWaitsWhileADialogIsOpenAndCatchesUpAfter) {
    const std::wstring path = MakeBook(L"office.cpb2", L"cpb2", kSmallBook);
    ASSERT_NE(Start(Book(path)), nullptr);
    const auto before = Rows();
    ListView_SetItemState(ListWindow(), RowOf(L"Anna"), LVIS_SELECTED, LVIS_SELECTED);

    // The entry dialog open: the list behind it stays as it is.
    std::vector<std::wstring> behind;
    driver.Then([&](HWND d) {
        OtherProgramAdds(path, {"entry;Zoe;050 1;;;;"});
        const DWORD until = ::GetTickCount() + 2500;
        while (::GetTickCount() < until) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            ::Sleep(20);
        }
        behind = Rows();
        ts::ClickNow(d, IDCANCEL);
    });
    Key('E', true);
    EXPECT_EQ(behind, before);
    EXPECT_TRUE(PumpUntil([&] { return RowOf(L"Zoe") != -1; }, 5000));

    // Disabled as any dialog of the window leaves it: no change until it is
    // free again, and then without a command of its own.
    ::EnableWindow(Main(), FALSE);
    OtherProgramAdds(path, {"entry;Yann;050 2;;;;"});
    Pump(2500);
    EXPECT_EQ(RowOf(L"Yann"), -1);
    ::EnableWindow(Main(), TRUE);
    EXPECT_TRUE(PumpUntil([&] { return RowOf(L"Yann") != -1; }, 5000));
}

// Delete acts on the record the user selected, also when the list was read
// anew in between and the rows moved under it.
TEST_F(FollowBook, DeleteAfterARefreshRemovesTheRecordTheUserSelected) {
    const std::wstring path = MakeBook(L"office.cpb2", L"cpb2", kSmallBook);
    ASSERT_NE(Start(Book(path)), nullptr);
    ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
    ListView_SetItemState(ListWindow(), RowOf(L"Bert"), LVIS_SELECTED, LVIS_SELECTED);
    const int selectedRow = RowOf(L"Bert");
    OtherProgramAdds(path, {"entry;Aaron;030 0;;;;"});  // sorts first: every row moves down one
    ASSERT_TRUE(PumpUntil([&] { return RowOf(L"Aaron") != -1; }, 5000));
    ASSERT_NE(RowOf(L"Bert"), selectedRow);
    auto expected = ToolDump(path);
    seams.Answer(IDOK);
    Key('D', true);
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [](const std::string& l) { return l.rfind("entry\tBert\t", 0) == 0; }),
                   expected.end());
    EXPECT_EQ(ToolDump(path), expected);
    EXPECT_EQ(RowOf(L"Bert"), -1);
}

// The real program in a process of its own, read and driven from outside:
// a search typed into its box, a row selected, the list scrolled; then
// whether all of that is as it was after the list followed a change.
class OutsideView {
public:
    explicit OutsideView(HWND main) : main_(main), list_(::GetDlgItem(main, IDC_MAIN_LIST)) {}
    bool ok() const { return list_.ok(); }
    ts::RemoteList& list() { return list_; }
    void Search(const wchar_t* text) {
        ::SendMessageW(::GetDlgItem(main_, IDC_MAIN_SEARCH), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    std::wstring SearchText() const {
        wchar_t text[128] = {};
        ::SendMessageW(::GetDlgItem(main_, IDC_MAIN_SEARCH), WM_GETTEXT, 128, reinterpret_cast<LPARAM>(text));
        return text;
    }
    int RowOf(const std::wstring& name) {
        const auto names = list_.Column(0);
        const auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : static_cast<int>(at - names.begin());
    }
    void SelectOnly(const std::wstring& name) {
        for (int row : list_.Selected()) list_.Select(row, false);
        list_.Select(RowOf(name), true);
    }
    std::vector<std::wstring> SelectedNames() {
        std::vector<std::wstring> names;
        for (int row : list_.Selected()) names.push_back(list_.Cell(row, 0));
        return names;
    }
    std::wstring TopName() { return list_.Cell(list_.Top(), 0); }
    // Waits up to five seconds for the list to show `done`.
    bool WaitFor(const std::function<bool()>& done) {
        const DWORD until = ::GetTickCount() + 5000;
        while (!done() && ::GetTickCount() < until) ::Sleep(50);
        return done();
    }

private:
    HWND main_;
    ts::RemoteList list_;
};

std::vector<std::string> Office() {
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) lines.push_back("entry;Anna " + Two(i) + ";030 " + Two(i) + ";;;;");
    for (int i = 0; i < 10; ++i) lines.push_back("entry;Bert " + Two(i) + ";040 " + Two(i) + ";;;;");
    return lines;
}

// Sets up the user's view in `view`: search "anna", "Anna 25" selected, the
// list scrolled to "Anna 20" on top.
void ArrangeView(OutsideView& view) {
    view.Search(L"anna");
    ASSERT_TRUE(view.WaitFor([&] { return view.list().Count() == 40; }));
    view.SelectOnly(L"Anna 25");
    view.list().ScrollToTop(view.RowOf(L"Anna 20"));
    ASSERT_EQ(view.TopName(), L"Anna 20");
}

void ExpectViewKept(OutsideView& view) {
    EXPECT_EQ(view.SearchText(), L"anna");
    EXPECT_EQ(view.SelectedNames(), std::vector<std::wstring>{L"Anna 25"});
    EXPECT_EQ(view.TopName(), L"Anna 20");
    for (const std::wstring& name : view.list().Column(0)) EXPECT_EQ(name.rfind(L"Anna", 0), 0u) << ts::Narrow(name);
}

// An office's viewer: the book on a drive letter from G to Z is shared, and
// the program shows it read-only there.
TEST_F(FollowBook, AReadOnlyViewerOnAFarDriveSeesWhatAnotherProgramWrites) {
    wchar_t drive[8] = {};
    ASSERT_TRUE(::GetEnvironmentVariableW(L"PB_FAR_DRIVE", drive, 8)) << "the scripts map a far drive";
    const std::wstring farFolder = std::wstring(drive) + L"\\follow-" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(farFolder.c_str(), nullptr);
    const std::wstring path = farFolder + L"\\office.cpb2";
    ::DeleteFileW(path.c_str());
    MakeBookAt(path, L"cpb2", Office());
    {
        ts::ChildProcess viewer(L"phonebook.exe", Book(path));
        ASSERT_TRUE(viewer.started());
        HWND main = viewer.WaitForWindow(L"#32770");
        ASSERT_NE(main, nullptr);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(main, IDC_MAIN_NEW_ENTRY)));  // shared there: read-only
        OutsideView view(main);
        ASSERT_TRUE(view.ok());
        ArrangeView(view);

        // Another program adds a match and one the search leaves out, and
        // removes a row above the top row: the rows below move up.
        OtherProgramAdds(path, {"entry;Anna 99;030 99;;;;", "entry;Bert 99;040 99;;;;"});
        OtherProgramRemoves(path, L"Anna 03", L"030 03");
        EXPECT_TRUE(view.WaitFor([&] { return view.RowOf(L"Anna 99") != -1 && view.RowOf(L"Anna 03") == -1; }));
        EXPECT_EQ(view.list().Count(), 40);
        ExpectViewKept(view);

        ::PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(viewer.WaitForExit(), 0u);
    }
    ::DeleteFileW(path.c_str());
    ::RemoveDirectoryW(farFolder.c_str());
}

// Two editors on one local book: what one deletes leaves the other's list,
// with the other's search, selection and top row as they were.
TEST_F(FollowBook, TwoEditorsOnOneBookSeeEachOthersChanges) {
    const std::wstring path = MakeBook(L"office.cpb2", L"cpb2", Office());
    ts::ChildProcess other(L"phonebook.exe", Book(path));
    ASSERT_TRUE(other.started());
    HWND otherMain = other.WaitForWindow(L"#32770");
    ASSERT_NE(otherMain, nullptr);
    OutsideView view(otherMain);
    ASSERT_TRUE(view.ok());
    ArrangeView(view);

    ASSERT_NE(Start(Book(path)), nullptr);
    ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
    ListView_SetItemState(ListWindow(), RowOf(L"Anna 05"), LVIS_SELECTED, LVIS_SELECTED);
    seams.Answer(IDOK);
    Key('D', true);  // delete a row above the other's top row here
    ASSERT_EQ(RowOf(L"Anna 05"), -1);

    EXPECT_TRUE(view.WaitFor([&] { return view.list().Count() == 39; }));
    EXPECT_EQ(view.RowOf(L"Anna 05"), -1);
    ExpectViewKept(view);

    ::PostMessageW(otherMain, WM_CLOSE, 0, 0);
    EXPECT_EQ(other.WaitForExit(), 0u);
}

}  // namespace
