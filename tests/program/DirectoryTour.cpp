// The tour's stops at the directory's windows.
#include <windows.h>
#include <commctrl.h>

#include "directory/DirectorySearchDlg.h"
#include "resources/DirectorySearchRes.h"
#include "resources/DirectorySettingsRes.h"
#include "resources/MainDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "tests/harness/Input.h"
#include "tests/harness/Windows.h"
#include "tests/directory/TestDirectory.h"
#include "tests/program/DirectoryRegistry.h"
#include "tests/program/WindowTour.h"

namespace ts = testing_support;

namespace {

// Types a search and waits for its answer; a few rows selected.
void SearchFor(HWND dialog, const std::wstring& text) {
    ::SetDlgItemTextW(dialog, IDC_DS_SEARCH, text.c_str());
    ts::PumpUntil([&] { return ts::ItemText(dialog, IDC_DS_STATUS) != app::Text(txt::DirStatusSearching); });
    HWND list = ::GetDlgItem(dialog, IDC_DS_LIST);
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ts::PumpMessages(50);
}

}  // namespace

void WindowTour::DirectorySearchWindow(const Look& look) {
    ts::DirectoryRegistry registry;
    if (test_directory::Available()) SaveDirectorySettings(test_directory::Settings());
    if (!StartOnBook()) return;
    driver.Then([&](HWND d) {
        if (test_directory::Available()) SearchFor(d, L"an");
        LookAt(d, look);
        ts::PressButton(d, IDCANCEL);
    });
    Command(IDM_DIRECTORY_SEARCH);
    Close();
}

void WindowTour::DirectorySettingsWindow(const Look& look) {
    ts::DirectoryRegistry registry;
    if (test_directory::Available()) SaveDirectorySettings(test_directory::Settings());
    if (!StartOnBook()) return;
    driver.Then([&](HWND d) {
        ts::ClickNow(d, IDC_DS_SETTINGS);
        ts::PressButton(d, IDCANCEL);
    });
    driver.Then([&](HWND d) {
        if (test_directory::Available()) {
            // What a test of the settings says.
            ts::ClickNow(d, IDC_DSET_TEST);
            ts::PumpUntil([&] { return ::IsWindowEnabled(::GetDlgItem(d, IDC_DSET_TEST)) != FALSE; }, 20000);
        }
        LookAt(d, look);
        ts::PressButton(d, IDCANCEL);
    });
    Command(IDM_DIRECTORY_SEARCH);
    Close();
}
