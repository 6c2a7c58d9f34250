// What one keystroke in a search box costs: the store turns the text into
// fragments, the library enumerates, the model refills the real list view,
// which paints once. Printed beside the store's listing alone, and beside
// what the list view itself costs for the same change of rows (the same
// messages with none of the program's work), both from the same run. Then
// a header click: sorting every row by a column.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/BenchSupport.h"
#include "controls/ListViewUIControl.h"
#include "controls/ThemeLibrary.h"
#include "model/Phonebook.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/TextResourceLoader.h"

namespace {

constexpr int kListId = 1045;
constexpr int kEntries = 2400;
constexpr int kGroups = 100;
constexpr int kRounds = 15;

// Each round timed whole, or (timedInside) as the time the round returns.
template <typename F>
double Median(F run, bool timedInside = false) {
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        double start = bench::NowMs();
        if constexpr (std::is_same_v<decltype(run()), double>) {
            const double inside = run();
            times.push_back(timedInside ? inside : bench::NowMs() - start);
        } else {
            run();
            times.push_back(bench::NowMs() - start);
        }
    }
    return bench::MedianOf(std::move(times));
}

HWND MakeWindow() {
    HWND frame = ::CreateWindowExW(0, L"#32770", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500,
                                   nullptr, nullptr, nullptr, nullptr);
    ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                      10, 10, 660, 440, frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr,
                      nullptr);
    return frame;
}

void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

}  // namespace

int main() {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    std::wstring folder = cvn::GetModuleFolder(nullptr);
    TextResourceLoader::Initialize(cvn::BuildTextLibraryPath(folder, L"en-US"), false);

    std::wstring path = bench::TempFolder() + L"search-bench.cpb2";
    ::DeleteFileW(path.c_str());

    HWND frame = MakeWindow();
    ListViewUIControl list(kListId);
    list.Attach(frame);
    CPhonebook model(frame);
    model.AttachPrimaryList(&list);
    if (!model.store().Create(path)) {
        std::printf("cannot create %ls\n", path.c_str());
        return 1;
    }
    const wchar_t* first[] = {L"Anna", L"Bert", L"Cleo", L"Dora", L"Emil", L"Fritz", L"Greta", L"Hugo"};
    const wchar_t* last[] = {L"Smith", L"Berg", L"Lefèvre", L"Müller", L"Jansen", L"Petit", L"García", L"Weiß"};
    for (int i = 0; i < kEntries; ++i) {
        std::wstring name = std::wstring(first[i % 8]) + L" " + last[(i / 8) % 8] + L" " + std::to_wstring(i);
        std::wstring fax = L"+49 (0)30 " + std::to_wstring(100000 + i);
        model.CreateEntry(
            EntryFields{.name = name, .fax = fax, .organization = L"Acme", .phone = L"0711 1", .email = L"x@y.test"},
            false, false);
    }
    for (int g = 0; g < kGroups; ++g) {
        model.CreateEntry(EntryFields{.name = L"Group " + std::to_wstring(g)}, false, false);
    }

    // The rows as they will be shown, for the sort's floor.
    model.setSearchText(L"");
    model.Reload(true);
    std::vector<std::wstring> faxes;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        std::wstring fax;
        list.GetItemText(i, 1, fax, 60);
        faxes.push_back(fax);
    }
    Pump();
    HWND view = list.GetHandle();

    // Up to the list painted once.
    auto keystroke = [&](const wchar_t* text) {
        return Median([&] {
            model.setSearchText(text);
            model.Reload(true);
            ::UpdateWindow(view);
        });
    };
    double all = keystroke(L"");
    const int allRows = list.GetItemCount();
    double two = keystroke(L"anna smith");
    const int twoRows = list.GetItemCount();
    auto enumerate = [&](const wchar_t* text) {
        return Median([&] {
            ItemList items;
            model.store().SetSearchText(text);
            model.store().ListEntries(items, true);
        });
    };
    const double enumerateAll = enumerate(L"");
    const double enumerateTwo = enumerate(L"anna smith");
    // What the list view itself costs for the same change of rows, none of
    // the program's work in it: the messages a refill sends, and the paint.
    auto viewOnly = [&](int from, int to) {
        return Median([&] {
            ::SendMessageW(view, LVM_SETITEMCOUNT, static_cast<WPARAM>(from), 0);
            ::UpdateWindow(view);
            const double start = bench::NowMs();
            ::SendMessageW(view, WM_SETREDRAW, FALSE, 0);
            ::SendMessageW(view, LVM_DELETEALLITEMS, 0, 0);
            ::SendMessageW(view, LVM_SETITEMCOUNT, static_cast<WPARAM>(to), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
            ListView_SetItemState(view, 0, LVIS_SELECTED, LVIS_SELECTED);
            ::SendMessageW(view, WM_SETREDRAW, TRUE, 0);
            ::InvalidateRect(view, nullptr, TRUE);
            ::UpdateWindow(view);
            return bench::NowMs() - start;
        }, true);
    };
    const double viewAll = viewOnly(allRows, allRows);
    const double viewTwo = viewOnly(allRows, twoRows);

    // Sorting every row by a column, as a header click does; its floor:
    // sorting the same texts in memory by the same rule.
    model.setSearchText(L"");
    model.Reload(true);
    int column = 0;
    const double sort = Median([&] {
        column = column == 1 ? 0 : 1;  // a different order each time
        list.SortItems(column, false);
    });
    ::UpdateWindow(view);
    const double sortPainted = Median([&] {
        column = column == 1 ? 0 : 1;
        list.SortItems(column, false);
        ::UpdateWindow(view);
    });
    const double paint = Median([&] {
        ::InvalidateRect(view, nullptr, FALSE);
        ::UpdateWindow(view);
    });
    const double sortFloor = Median([&] {
        std::vector<std::string> sortKeys;
        for (const std::wstring& k : faxes) sortKeys.push_back(cvn::SortKeyNoCase(k));
        std::stable_sort(sortKeys.begin(), sortKeys.end());
    });

    std::printf("search keystroke, %d entries + %d groups, median of %d, under this machine's Windows layer, "
                "visual styles %s\n",
                kEntries, kGroups, kRounds, theme::IsAppThemed() ? "on" : "off (the classic look)");
    std::printf("  keystroke up to the list painted, empty search (%d rows)   %8.1f ms\n", allRows, all);
    std::printf("  keystroke up to the list painted, \"anna smith\" (%d rows)     %8.1f ms\n", twoRows, two);
    std::printf("  floor: the store's listing alone: empty %.2f ms, two fragments %.2f ms\n", enumerateAll, enumerateTwo);
    std::printf("  keystroke beside the listing: empty %.1f x, two fragments %.1f x  (aim 5 x)\n", all / enumerateAll,
                two / enumerateTwo);
    std::printf("  the list view's own share, the same messages with no rows of ours: empty %.1f ms, two fragments "
                "%.1f ms\n", viewAll, viewTwo);
    std::printf("  keystroke beside the listing plus that share: empty %.2f x, two fragments %.2f x\n",
                all / (enumerateAll + viewAll), two / (enumerateTwo + viewTwo));
    std::printf("sort %d rows by a column (a header click), rows in their new order   %8.2f ms  (aim 5 ms)\n", allRows,
                sort);
    std::printf("  floor: the texts' sort keys made and sorted                      %8.2f ms\n", sortFloor);
    std::printf("  sorted and painted %.2f ms; one paint of the unchanged list %.2f ms\n", sortPainted, paint);
    model.CloseBook();
    ::DeleteFileW(path.c_str());
    ::DestroyWindow(frame);
    return 0;
}
