// The main window as the user meets it at start: caption, buttons and their
// availability, the list, keys that must do nothing, and what closing leaves.
#include <gtest/gtest.h>

#include "resources/MainDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

class MainWindow : public ProgramFixture {
protected:
    static DWORD SavedSize(const wchar_t* value) {
        DWORD data = 0;
        DWORD size = sizeof(data);
        std::wstring key = L"Software\\Corvane\\" + app::Text(txt::WindowClassName);
        if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value, RRF_RT_REG_DWORD, nullptr, &data, &size) != 0) return 0;
        return data;
    }
    static void ForgetSavedSize() {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Corvane\\" + app::Text(txt::WindowClassName)).c_str());
    }
};

TEST_F(MainWindow, WithoutAPhonebookEverythingWaits) {
    ASSERT_NE(Start(L""), nullptr);
    ForgetSavedSize();
    EXPECT_EQ(ts::TextOf(Main()), app::Text(txt::CaptionReadOnly));
    for (int id : {IDC_MAIN_NEW_ENTRY, IDC_MAIN_NEW_GROUP, IDC_MAIN_PROPERTIES, IDC_MAIN_DELETE, IDC_MAIN_COPY_PERSONAL})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_NE(Item(IDC_MAIN_COPY_PERSONAL), nullptr);
    EXPECT_TRUE(Enabled(IDC_MAIN_HELP));
    EXPECT_TRUE(Enabled(IDC_MAIN_FILE_MENU));
    EXPECT_EQ(Window()->locationKind(), 0);
    // The search box starts empty; its hint is a cue banner.
    EXPECT_EQ(ts::TextOf(Item(IDC_MAIN_SEARCH)), L"");
    wchar_t cue[128] = {};
    ::SendMessageW(Item(IDC_MAIN_SEARCH), EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 128);
    EXPECT_EQ(std::wstring(cue), app::Text(txt::MainSearchHint));
    // Tab order: search box, list, help, new entry, new group, properties, delete, copy, file menu.
    std::vector<int> order;
    for (HWND w = ::GetWindow(Main(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) order.push_back(::GetDlgCtrlID(w));
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 9),
              (std::vector<int>{IDC_MAIN_SEARCH, IDC_MAIN_LIST, IDC_MAIN_HELP, IDC_MAIN_NEW_ENTRY, IDC_MAIN_NEW_GROUP,
                                IDC_MAIN_PROPERTIES, IDC_MAIN_DELETE, IDC_MAIN_COPY_PERSONAL, IDC_MAIN_FILE_MENU}));

    // Enter and Escape neither act nor close; closing saves the size all the same.
    Key(VK_ESCAPE);
    Key(VK_RETURN);
    EXPECT_TRUE(::IsWindowVisible(Main()));
    RECT r{};
    ::GetWindowRect(Main(), &r);
    EXPECT_TRUE(Close());
    EXPECT_EQ(SavedSize(L"InitSize_X"), static_cast<DWORD>(r.right - r.left));
    EXPECT_EQ(SavedSize(L"InitSize_Y"), static_cast<DWORD>(r.bottom - r.top));
}

TEST_F(MainWindow, AWritableLocalBookLosesTheCopyButtonAtTheFirstListEvent) {
    ASSERT_NE(Start(Book(MakeBook(L"local.cpb2", L"cpb2", kSmallBook))), nullptr);
    EXPECT_EQ(ts::TextOf(Main()), app::Text(txt::CaptionWritable));
    EXPECT_EQ(Window()->locationKind(), 1);
    EXPECT_TRUE(Window()->editable());
    // Sorted by name at start, nothing selected.
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Anna", L"Bert", L"Cleo", L"[Sales]"}));
    EXPECT_TRUE(ts::SelectedRows(ListWindow()).empty());
    EXPECT_TRUE(Enabled(IDC_MAIN_NEW_ENTRY));
    EXPECT_TRUE(Enabled(IDC_MAIN_NEW_GROUP));

    ts::BringToFront(Main());
    ts::ClickRow(ListWindow(), 0);
    Pump();
    EXPECT_EQ(Item(IDC_MAIN_COPY_PERSONAL), nullptr);
    EXPECT_TRUE(Enabled(IDC_MAIN_PROPERTIES));
    EXPECT_TRUE(Enabled(IDC_MAIN_DELETE));

    // A second row joins the selection (the control notifies as for Ctrl+click).
    ListView_SetItemState(ListWindow(), 2, LVIS_SELECTED, LVIS_SELECTED);
    Pump();
    EXPECT_EQ(ts::SelectedRows(ListWindow()), (std::vector<int>{0, 2}));
    EXPECT_FALSE(Enabled(IDC_MAIN_PROPERTIES));
    EXPECT_TRUE(Enabled(IDC_MAIN_DELETE));
    EXPECT_TRUE(Close());
}

TEST_F(MainWindow, ASharedBookIsReadOnlyAndOffersTheCopy) {
    std::wstring path = MakeBook(L"shared.cpb2", L"cpb2", kSmallBook);
    ASSERT_NE(Start(Book(path) + L" -^ \"1\""), nullptr);
    EXPECT_EQ(ts::TextOf(Main()), app::Text(txt::CaptionReadOnly));
    EXPECT_EQ(Window()->locationKind(), 2);
    EXPECT_FALSE(Window()->editable());
    EXPECT_FALSE(Enabled(IDC_MAIN_NEW_ENTRY));
    EXPECT_FALSE(Enabled(IDC_MAIN_NEW_GROUP));
    ts::BringToFront(Main());
    ts::ClickRow(ListWindow(), 1);
    Pump();
    ASSERT_NE(Item(IDC_MAIN_COPY_PERSONAL), nullptr);
    EXPECT_TRUE(Enabled(IDC_MAIN_COPY_PERSONAL));
    EXPECT_FALSE(Enabled(IDC_MAIN_PROPERTIES));  // not editable here
    EXPECT_FALSE(Enabled(IDC_MAIN_DELETE));
    Key('D', true);  // Delete by key does nothing either
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(MainWindow, SearchBoxNarrowsAtEveryKeystrokeAndHeaderClicksSort) {
    ASSERT_NE(Start(Book(MakeBook(L"search.cpb2", L"cpb2", kSmallBook))), nullptr);
    ts::BringToFront(Main());
    ::SetFocus(Item(IDC_MAIN_SEARCH));
    ts::TypeText(L"b");
    Pump();
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Bert"}));
    ts::TypeText(L"x");
    Pump();
    EXPECT_TRUE(Rows().empty());
    Key(VK_BACK);
    Key(VK_BACK);
    EXPECT_EQ(Rows().size(), 4u);

    // The start-up sort left column 0 descending next.
    ts::ClickHeader(ListWindow(), 0);
    Pump();
    EXPECT_EQ(Rows().front(), L"[Sales]");
    ts::ClickHeader(ListWindow(), 0);
    Pump();
    EXPECT_EQ(Rows().front(), L"Anna");
}

}  // namespace
