// What one keystroke in a search box costs: the store turns the text into
// fragments, the library enumerates, the model refills the real list view.
// Printed beside the floor: filling the same list view with the same rows
// from memory, measured in the same run.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/ListViewUIControl.h"
#include "model/Phonebook.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/TextResourceLoader.h"

namespace {

constexpr int kListId = 1045;
constexpr int kEntries = 2400;
constexpr int kGroups = 100;
constexpr int kRounds = 15;

double Now() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

template <typename F>
double Median(F run) {
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        double start = Now();
        run();
        times.push_back(Now() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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

    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring path = std::wstring(temp) + L"search-bench.cpb2";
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

    // The rows as they will be shown, for the floor.
    model.setSearchText(L"");
    model.Reload(true);
    std::vector<std::pair<std::wstring, std::wstring>> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        std::wstring a, b;
        list.GetItemText(i, 0, a, 60);
        list.GetItemText(i, 1, b, 60);
        rows.emplace_back(a, b);
    }
    Pump();

    double floor = Median([&] {
        list.DeleteAllItems();
        ::SendMessageW(list.GetHandle(), WM_SETREDRAW, FALSE, 0);
        for (size_t i = 0; i < rows.size(); ++i) {
            int row = list.InsertItem(static_cast<LPARAM>(i), false);
            list.SetItemText(row, 0, rows[i].first, false);
            list.SetItemText(row, 1, rows[i].second, false);
        }
        list.SetRedraw(true);
        Pump();
    });

    // Up to the list painted once.
    auto keystroke = [&](const wchar_t* text) {
        return Median([&] {
            model.setSearchText(text);
            model.Reload(true);
            ::UpdateWindow(list.GetHandle());
        });
    };
    double all = keystroke(L"");
    size_t allRows = static_cast<size_t>(list.GetItemCount());
    double two = keystroke(L"anna smith");
    size_t twoRows = static_cast<size_t>(list.GetItemCount());
    auto enumerate = [&](const wchar_t* text) {
        return Median([&] {
            ItemList items;
            model.store().SetSearchText(text);
            model.store().ListEntries(items, true);
        });
    };
    double enumerateAll = enumerate(L"");
    double enumerateTwo = enumerate(L"anna smith");

    // Sorting every row by a column, as a header click does, up to the list
    // painted; its floor: sorting the same texts in memory by the same rule.
    model.setSearchText(L"");
    model.Reload(true);
    int column = 0;
    double sort = Median([&] {
        column = column == 1 ? 0 : 1;  // a different order each time
        list.SortItems(column, false);
        ::UpdateWindow(list.GetHandle());
    });
    std::vector<std::wstring> keys;
    for (const auto& row : rows) keys.push_back(row.second);
    double sortFloor = Median([&] {
        std::vector<std::string> sortKeys;
        for (const std::wstring& k : keys) sortKeys.push_back(cvn::SortKeyNoCase(k));
        std::stable_sort(sortKeys.begin(), sortKeys.end());
    });

    std::printf("search keystroke, %d entries + %d groups, median of %d, under this machine's Windows layer\n",
                kEntries, kGroups, kRounds);
    std::printf("  floor: fill the list view with %zu rows from memory   %8.1f ms\n", rows.size(), floor);
    std::printf("  keystroke, empty search (%zu rows)                    %8.1f ms  (%.2f x floor)\n", allRows, all,
                all / floor);
    std::printf("  keystroke, two fragments \"anna smith\" (%zu rows)      %8.1f ms\n", twoRows, two);
    std::printf("  of which the store's listing alone: empty %.1f ms, two fragments %.1f ms\n", enumerateAll,
                enumerateTwo);
    std::printf("  keystroke beside the store's listing: empty %.1f x, two fragments %.1f x  (aim 5 x)\n",
                all / enumerateAll, two / enumerateTwo);
    std::printf("  sort %zu rows by a column, painted                  %8.2f ms  (floor: the texts' sort keys made and sorted "
                "%.2f ms; aim 5 ms)\n",
                allRows, sort, sortFloor);
    model.CloseBook();
    ::DeleteFileW(path.c_str());
    ::DestroyWindow(frame);
    return 0;
}
