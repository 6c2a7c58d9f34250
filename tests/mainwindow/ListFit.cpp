#include "tests/mainwindow/ListFit.h"

#include <string>
#include <vector>

#include "controls/DisplayScale.h"
#include "resources/MainDialogRes.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/program/DroppedFiles.h"

namespace ts = testing_support;

namespace {

std::vector<std::string> People(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("entry;Person " + std::to_string(100 + i) + ";030 " + std::to_string(i) + ";;;;");
    return lines;
}

}  // namespace

void ListFitFixture::ExpectTheMainListFitsItsColumns() {
    const std::wstring shortBook = MakeBook(L"short.cpb2", L"cpb2", kSmallBook);
    ASSERT_NE(Start(Book(shortBook)), nullptr);
    const UINT dpi = dpi::OfWindow(Main());
    // Window sizes in pixels at 96 dpi: the start size, the smallest a user
    // can drag it to, larger ones, and back to the start.
    const SIZE sizes[] = {{364, 268}, {580, 362}, {800, 600}, {1200, 900}, {364, 268}};
    auto expectFit = [&](const std::string& what) {
        for (const SIZE& size : sizes) {
            ::SetWindowPos(Main(), nullptr, 0, 0, dpi::Scale(size.cx, dpi), dpi::Scale(size.cy, dpi),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            Pump(30);
            EXPECT_EQ(ts::ColumnsMisfit(ListWindow()), "")
                << what << " at " << size.cx << " x " << size.cy << ", " << ts::RowCount(ListWindow()) << " rows";
        }
    };
    ASSERT_EQ(Rows().size(), 4u);
    expectFit("the short book");

    // Books of as many rows as the list shows whole, one more, and many.
    const int inView = static_cast<int>(::SendMessageW(ListWindow(), LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(inView, 4);
    for (int rows : {inView, inView + 1, 60}) {
        const std::wstring path = MakeBook(L"rows" + std::to_wstring(rows) + L".cpb2", L"cpb2", People(rows));
        ASSERT_TRUE(ts::DropFiles(Main(), {path}));
        Pump();
        ASSERT_EQ(Window()->currentPath(), path);
        ASSERT_EQ(Rows().size(), static_cast<size_t>(rows));
        EXPECT_EQ((::GetWindowLongPtrW(ListWindow(), GWL_STYLE) & WS_VSCROLL) != 0, rows > inView) << rows << " rows";
        expectFit("a book of " + std::to_string(rows) + " rows");
    }

    // A search that leaves a row, then every row again: the vertical bar
    // goes and comes back, and the columns follow it each time.
    const struct {
        const wchar_t* text;
        bool bar;
    } searches[] = {{L"Person 159", false}, {L"", true}, {L"Person 159", false}, {L"", true}};
    for (const auto& search : searches) {
        ::SetWindowTextW(Item(IDC_MAIN_SEARCH), search.text);
        Pump();
        const std::string what = "after a search for \"" + ts::Narrow(search.text) + "\", " + std::to_string(Rows().size()) + " rows";
        EXPECT_EQ((::GetWindowLongPtrW(ListWindow(), GWL_STYLE) & WS_VSCROLL) != 0, search.bar) << what;
        EXPECT_EQ(ts::ColumnsMisfit(ListWindow()), "") << what;
    }
    expectFit("the long book after the searches");
}
