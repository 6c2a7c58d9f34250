// The list wrapper on a real list view: reading, sorting, copying, deleting,
// and the notifications real mouse input produces.
#include <gtest/gtest.h>

#include <memory>

#include "controls/ListViewUIControl.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/TestDialogs.h"
#include "tests/harness/TestWindow.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

struct Recorder : Observer {
    std::vector<int> ids;
    void Update(int subjectId) override { ids.push_back(subjectId); }
};

TEST(ObserverSubject, NotifiesEveryRegistrationInOrder) {
    ListViewUIControl a(1), b(2), c(3);
    EXPECT_EQ(b.GetSubjectId(), a.GetSubjectId() + 1);
    EXPECT_EQ(c.GetSubjectId(), a.GetSubjectId() + 2);
    a.NotifyObservers();  // nobody listens: nothing happens
    Recorder twice;
    a.AddObserver(&twice);
    a.AddObserver(&twice);
    a.NotifyObservers();
    EXPECT_EQ(twice.ids, (std::vector<int>{a.GetSubjectId(), a.GetSubjectId()}));
}

class ListViewTest : public testing::Test {
protected:
    void SetUp() override {
        list.Attach(window.hwnd());
        other.Attach(window.hwnd());
        list.AddObserver(&recorder);
    }
    void Fill(ListViewUIControl& target, std::initializer_list<std::pair<int, const wchar_t*>> rows) {
        if (target.GetColumnCount() == 0) {
            target.InsertColumn(0, L"Name", 50);
            target.InsertColumn(1, L"Fax", 50);
        }
        for (auto [id, name] : rows) {
            int i = target.InsertItem(id, false);
            target.SetItemText(i, 0, name, false);
            target.SetItemText(i, 1, L"fax " + std::to_wstring(id), false);
        }
    }
    std::vector<std::wstring> Names(const ListViewUIControl& target) { return ts::ColumnTexts(target.GetHandle()); }
    void Select(ListViewUIControl& target, std::initializer_list<int> rows) {
        target.ClearSelection();
        for (int r : rows) ListView_SetItemState(target.GetHandle(), r, LVIS_SELECTED, LVIS_SELECTED);
    }

    ts::TestWindow window{IDD_TEST_LISTS, [this](UINT message, WPARAM, LPARAM lParam) {
                              if (message != WM_NOTIFY) return;
                              auto* header = reinterpret_cast<NMHDR*>(lParam);
                              if (header->idFrom == IDC_TEST_LIST_A) {
                                  list.HandleNotify(message, IDC_TEST_LIST_A, header);
                                  if (list.WasDoubleClicked()) doubleClicks++;
                                  if (list.WasSelectionChanged()) selectionChanges++;
                                  if (list.WasColumnClicked()) clickedColumns.push_back(list.GetClickedColumn());
                              }
                          }};
    ListViewUIControl list{IDC_TEST_LIST_A};
    ListViewUIControl other{IDC_TEST_LIST_B};
    Recorder recorder;
    int doubleClicks = 0;
    int selectionChanges = 0;
    std::vector<int> clickedColumns;
};

TEST_F(ListViewTest, ReadsItemsAndAnswersForMissingOnes) {
    Fill(list, {{7, L"Anna"}, {-3, L"[Sales]"}});
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetItemData(0), 7);
    EXPECT_EQ(list.GetItemData(1), -3);
    EXPECT_EQ(list.GetItemData(2), 65535);
    EXPECT_EQ(list.FindItemByData(-3), 1);
    EXPECT_EQ(list.FindItemByData(99), -1);
    std::wstring text;
    EXPECT_TRUE(list.GetItemText(1, 0, text, 4));
    EXPECT_EQ(text, L"[Sa");  // limit 4: at most three characters
    EXPECT_FALSE(list.GetItemText(5, 0, text, 60));
    EXPECT_EQ(text, L"");
    EXPECT_EQ(list.GetNextSelectedItem(0), -1);
    Select(list, {1});
    EXPECT_EQ(list.GetNextSelectedItem(0), 1);
    EXPECT_EQ(list.GetNextSelectedItem(2), -1);
    EXPECT_EQ(list.ClearSelection(), 2);
    EXPECT_EQ(list.GetSelectedCount(), 0);
    // A row that has the focus but no selection loses the focus too.
    ListView_SetItemState(list.GetHandle(), 1, LVIS_FOCUSED, LVIS_FOCUSED);
    list.ClearSelection();
    EXPECT_EQ(ListView_GetNextItem(list.GetHandle(), -1, LVNI_FOCUSED), -1);
}

TEST_F(ListViewTest, ColumnWidthsAreSharesOfTheListsWidth) {
    list.InsertColumn(0, L"Name", 0);
    int headerWidth = ListView_GetColumnWidth(list.GetHandle(), 0);
    EXPECT_GT(headerWidth, 1);  // sized to its title
    list.InsertColumn(1, L"Fax", 50);
    int half = ListView_GetColumnWidth(list.GetHandle(), 1);
    RECT client{};
    ::GetClientRect(list.GetHandle(), &client);
    EXPECT_NEAR(half, (client.right - client.left) / 2, 12);
    // The title's column gets at most what the share leaves.
    EXPECT_LE(ListView_GetColumnWidth(list.GetHandle(), 0) + half, client.right - client.left);
    EXPECT_FALSE(::GetWindowLongPtrW(list.GetHandle(), GWL_STYLE) & WS_HSCROLL);
}

TEST_F(ListViewTest, SortsCaseBlindWithoutBracketsOnTheFirst49Characters) {
    Fill(list, {{1, L"c"}, {2, L"[B]"}, {3, L"a"}, {4, L"sales"}, {5, L"[Sales]"}});
    list.SortItems(0, false);
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"a", L"[B]", L"c", L"sales", L"[Sales]"}));
    list.SortItems(0, true);
    auto descending = Names(list);
    EXPECT_EQ(descending[2], L"c");
    EXPECT_EQ(descending.back(), L"a");
    // [Sales] and sales compare equal: both stay next to each other on top
    EXPECT_TRUE((descending[0] == L"sales" && descending[1] == L"[Sales]") ||
                (descending[0] == L"[Sales]" && descending[1] == L"sales"));

    // Only the first 49 characters count, brackets among them (they go after
    // the cut). Each pair is ordered one way by exactly 49 characters and the
    // other way by 48, 50 or all of them, without ties at any of those:
    // - "[mmm...m]z" (47 m) keeps 47 m at 48 and at 49 characters, and
    //   beyond them becomes "mmm...mz", after 50 m;
    // - "[nnn...n]z" (46 n) is 46 n at 48 characters, before 50 n, and
    //   "nnn...nz" from 49 characters on, after them.
    const std::wstring bracketsAt49 = L"[" + std::wstring(47, L'm') + L"]z";
    const std::wstring plainM(50, L'm');
    const std::wstring bracketsAt48 = L"[" + std::wstring(46, L'n') + L"]z";
    const std::wstring plainN(50, L'n');
    list.DeleteAllItems();
    Fill(list, {{1, plainN.c_str()}, {2, bracketsAt48.c_str()}, {3, plainM.c_str()}, {4, bracketsAt49.c_str()}});
    list.SortItems(0, false);
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{bracketsAt49, plainM, plainN, bracketsAt48}));
    list.SortItems(0, true);
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{bracketsAt48, plainN, plainM, bracketsAt49}));
    list.SortItems(1, true);  // by the other column, descending: "fax 4", "fax 3", ...
    EXPECT_EQ(ts::RowData(list.GetHandle(), 0), 4);

    // A text changed after a sort counts at the next sort of its column.
    list.DeleteAllItems();
    Fill(list, {{1, L"b"}, {2, L"c"}, {3, L"d"}});
    list.SortItems(0, false);
    list.SetItemText(2, 0, L"a", false);
    list.SortItems(0, false);
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

// Every list of a dialog answers for itself, whichever wrappers come and go,
// and the dialog's own procedure keeps getting its messages.
TEST_F(ListViewTest, ListsOfADialogAnswerWhileOthersComeAndGo) {
    int notifications = 0;
    auto dialog = std::make_unique<ts::TestWindow>(IDD_TEST_LISTS, [&](UINT message, WPARAM, LPARAM lParam) {
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(NM_CLICK)) ++notifications;
    });
    auto first = std::make_unique<ListViewUIControl>(IDC_TEST_LIST_A);
    ListViewUIControl second(IDC_TEST_LIST_B);
    first->Attach(dialog->hwnd());
    second.Attach(dialog->hwnd());
    Fill(*first, {{1, L"Anna"}});
    Fill(second, {{2, L"Bert"}, {3, L"Cleo"}});
    EXPECT_EQ(Names(*first), (std::vector<std::wstring>{L"Anna"}));
    EXPECT_EQ(Names(second), (std::vector<std::wstring>{L"Bert", L"Cleo"}));

    first.reset();
    EXPECT_EQ(Names(second), (std::vector<std::wstring>{L"Bert", L"Cleo"}));
    NMHDR header{dialog->Item(IDC_TEST_LIST_A), IDC_TEST_LIST_A, NM_CLICK};
    ::SendMessageW(dialog->hwnd(), WM_NOTIFY, IDC_TEST_LIST_A, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(notifications, 1);
    second.Attach(dialog->hwnd());  // again: still one answer per request
    Fill(second, {{4, L"Dora"}});
    EXPECT_EQ(Names(second), (std::vector<std::wstring>{L"Dora"}));

    dialog.reset();  // the dialog goes first; its wrapper stays usable
    EXPECT_EQ(second.GetItemCount(), 1);
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{}));  // the fixture's dialog is untouched
}

TEST_F(ListViewTest, DeletesSelectedAndCopiesToTheTop) {
    Fill(list, {{0, L"r0"}, {1, L"r1"}, {2, L"r2"}, {3, L"r3"}, {4, L"r4"}, {5, L"r5"}});
    Select(list, {1, 2, 4});
    list.DeleteSelectedItems();
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"r0", L"r3", L"r5"}));

    Fill(other, {{9, L"X"}});
    EXPECT_EQ(list.CopyItemTo(1, other), 0);
    EXPECT_EQ(Names(other), (std::vector<std::wstring>{L"r3", L"X"}));
    EXPECT_EQ(ts::CellText(other.GetHandle(), 0, 1), L"fax 3");
    EXPECT_EQ(other.GetItemData(0), 3);
    EXPECT_EQ(Names(list).size(), 3u);  // the source keeps its row
}

TEST_F(ListViewTest, RealMouseInputNotifiesTheObservers) {
    Fill(list, {{1, L"Anna"}, {2, L"Bert"}, {3, L"Cleo"}});
    ASSERT_TRUE(ts::BringToFront(window.hwnd()));

    ts::ClickRow(list.GetHandle(), 1);
    EXPECT_GE(selectionChanges, 1);
    EXPECT_EQ(ts::SelectedRows(list.GetHandle()), std::vector<int>{1});
    EXPECT_FALSE(recorder.ids.empty());
    EXPECT_EQ(recorder.ids.back(), list.GetSubjectId());

    ts::DoubleClickRow(list.GetHandle(), 2);
    EXPECT_EQ(doubleClicks, 1);

    ts::ClickHeader(list.GetHandle(), 1);
    EXPECT_EQ(clickedColumns, std::vector<int>{1});

    // A double click with nothing selected still counts as one.
    list.ClearSelection();
    RECT r{};
    ListView_GetItemRect(list.GetHandle(), 2, &r, LVIR_BOUNDS);
    POINT below{r.left + 5, r.bottom + 20};
    ::ClientToScreen(list.GetHandle(), &below);
    ts::PumpMessages(::GetDoubleClickTime() + 50);
    ts::ClickAt(below, true);
    EXPECT_EQ(doubleClicks, 2);
}

TEST_F(ListViewTest, OnlySelectionChangesOfTheStateCount) {
    Fill(list, {{1, L"Anna"}, {2, L"Bert"}});
    selectionChanges = 0;
    ListView_SetItemState(list.GetHandle(), 0, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(selectionChanges, 0);
    ListView_SetItemState(list.GetHandle(), 1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(selectionChanges, 1);
    // a change that carries more than the state in its mask
    NMLISTVIEW change{};
    change.hdr = {list.GetHandle(), IDC_TEST_LIST_A, LVN_ITEMCHANGED};
    change.uChanged = LVIF_STATE | LVIF_TEXT;
    change.uNewState = LVIS_SELECTED;
    EXPECT_FALSE(list.HandleNotify(WM_NOTIFY, IDC_TEST_LIST_A, &change.hdr));
    EXPECT_FALSE(list.HandleNotify(WM_COMMAND, IDC_TEST_LIST_A, &change.hdr));
}

}  // namespace

// The rows live in the wrapper: the list view finds a typed name, selects a
// range with Shift, and reads a row's texts from the wrapper, as a user and a
// screen reader meet them.
TEST_F(ListViewTest, TypeAheadRangesAndTextsComeFromTheRows) {
    Fill(list, {{1, L"Anna"}, {2, L"Bert"}, {3, L"Cleo"}, {4, L"[Sales]"}});
    ASSERT_TRUE(ts::BringToFront(window.hwnd()));
    ::SetFocus(list.GetHandle());
    ListView_SetItemState(list.GetHandle(), 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ::SendMessageW(list.GetHandle(), WM_CHAR, L'c', 1);
    EXPECT_EQ(ts::SelectedRows(list.GetHandle()), std::vector<int>{2});
    // LVM_FINDITEM by text and by data value
    LVFINDINFOW find{};
    find.flags = LVFI_STRING;
    find.psz = L"bert";
    EXPECT_EQ(::SendMessageW(list.GetHandle(), LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)),
              1);
    EXPECT_EQ(list.FindItemByData(4), 3);
    // Shift+End from the focused row selects the range and tells the observers.
    selectionChanges = 0;
    ts::PressKey(VK_END, false, true);
    EXPECT_EQ(ts::SelectedRows(list.GetHandle()), (std::vector<int>{2, 3}));
    EXPECT_GT(selectionChanges, 0);
    EXPECT_EQ(ts::CellText(list.GetHandle(), 3, 0), L"[Sales]");
    EXPECT_EQ(ts::CellText(list.GetHandle(), 3, 1), L"fax 4");
    EXPECT_EQ(ts::RowData(list.GetHandle(), 3), 4);
}
