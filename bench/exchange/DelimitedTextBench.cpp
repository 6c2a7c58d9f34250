// Import of 2500 records into an empty phonebook and export of 2500 entries
// as delimited text and as vCards, through the real dialog, beside two floors measured in the same run: the
// same 2500 adds through the store without any flush (all in one group,
// timed before it ends), and writing the same bytes to a file. The same adds
// each flushed on its own show what grouping saves.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <fstream>
#include <string>

#include "bench/BenchSupport.h"
#include "controls/ListViewUIControl.h"
#include "exchange/ImportExportDlg.h"
#include "exchange/TextDecoding.h"
#include "model/Phonebook.h"
#include "resources/ImportExportRes.h"
#include "resources/ResultDialogRes.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/TextResourceLoader.h"

namespace {

constexpr int kListId = 1045;
constexpr int kRecords = 2500;

// Runs the dialog and presses OK on it with `path`; returns the time from OK
// until the work was done: the dialog's end, or the result it shows (which
// is then closed).
struct Pressing {
    std::wstring path;
    double start = 0;
    double resultAt = 0;
    double elapsed = 0;
} g_press;

LRESULT CALLBACK CloseResult(int code, WPARAM wParam, LPARAM lParam) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && ::GetDlgItem(window, IDC_RESULT_BUTTON) && g_press.resultAt == 0) {
        g_press.resultAt = bench::NowMs();
        ::PostMessageW(window, WM_COMMAND, IDC_RESULT_BUTTON, 0);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK PressOk(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    HWND dialog = ::GetActiveWindow();
    ::SetDlgItemTextW(dialog, IDC_IE_FILE, g_press.path.c_str());
    g_press.resultAt = 0;
    HHOOK hook = ::SetWindowsHookExW(WH_CBT, CloseResult, nullptr, ::GetCurrentThreadId());
    g_press.start = bench::NowMs();
    ::SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    const double ended = bench::NowMs();
    ::UnhookWindowsHookEx(hook);
    g_press.elapsed = (g_press.resultAt != 0 ? g_press.resultAt : ended) - g_press.start;
    if (::IsWindow(dialog)) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

double RunDialog(CPhonebook& model, HWND owner, CImportExportDlg::Mode mode, const std::wstring& path) {
    CImportExportDlg dialog(model, mode, 2500);
    dialog.exportAll = true;
    g_press.path = path;
    ::SetTimer(nullptr, 0, 200, PressOk);
    dialog.Run(owner);
    return g_press.elapsed;
}

// Writing `bytes` to a new file, one piece (up to and with each `end`) a
// call, as the export writes a record a call; the time in milliseconds.
double WriteInPieces(const std::wstring& path, const std::string& bytes, const std::string& end) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    const double start = bench::NowMs();
    for (size_t at = 0; at < bytes.size();) {
        size_t next = bytes.find(end, at);
        next = next == std::string::npos ? bytes.size() : next + end.size();
        DWORD done = 0;
        ::WriteFile(file, bytes.data() + at, static_cast<DWORD>(next - at), &done, nullptr);
        at = next;
    }
    ::CloseHandle(file);
    const double elapsed = bench::NowMs() - start;
    ::DeleteFileW(path.c_str());
    return elapsed;
}

std::wstring Name(int i) { return L"Person " + std::to_wstring(i) + L" Müller"; }
std::wstring Fax(int i) { return L"+49 (0)30 " + std::to_wstring(100000 + i); }

}  // namespace

int main() {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    std::wstring bin = cvn::GetModuleFolder(nullptr);
    TextResourceLoader::Initialize(cvn::BuildTextLibraryPath(bin, L"en-US"), false);
    std::wstring dir = bench::TempFolder();

    HWND frame = ::CreateWindowExW(0, L"#32770", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500, nullptr,
                                   nullptr, nullptr, nullptr);
    ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 10, 10, 660, 440, frame,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, nullptr);
    ListViewUIControl list(kListId);
    list.Attach(frame);

    // The file to import: name, fax, organization, phone, e-mail, mailbox.
    std::wstring input = dir + L"bench-import.csv";
    std::string bytes;
    {
        CPhonebook scratch(frame);
        for (int i = 0; i < kRecords; ++i) {
            std::wstring line = Name(i) + L"," + Fax(i) + L",Acme,0711 1,p" + std::to_wstring(i) + L"@x.test,7\r\n";
            int n = ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
            std::string utf8(static_cast<size_t>(n - 1), '\0');
            ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8.data(), n, nullptr, nullptr);
            bytes += utf8;
        }
        std::ofstream(std::string(input.begin(), input.end()), std::ios::binary) << bytes;
    }

    // Floor 1: 2500 adds through the store into an empty file, no flush. The
    // floor and the import take turns, three times each, so both see the
    // machine alike; each figure is the median of its three.
    std::wstring floorBook = dir + L"bench-floor.cpb2";
    const auto floorOnce = [&] {
        ::DeleteFileW(floorBook.c_str());
        CPhonebook model(frame);
        model.store().Create(floorBook);
        PhonebookDB::ChangesInOneGo inOneGo(model.store());
        double start = bench::NowMs();
        for (int i = 0; i < kRecords; ++i) {
            model.CreateEntry(EntryFields{.name = Name(i), .fax = Fax(i), .organization = L"Acme", .phone = L"0711 1",
                                          .email = L"p@x.test", .mailbox = L"7"},
                              false, false);
        }
        return bench::NowMs() - start;
    };
    std::wstring book = dir + L"bench-import.cpb2";
    const auto importOnce = [&] {
        ::DeleteFileW(book.c_str());
        CPhonebook model(frame);
        model.AttachPrimaryList(&list);
        model.store().Create(book);
        const double t = RunDialog(model, frame, CImportExportDlg::kImport, input);
        model.CloseBook();
        return t;
    };
    std::vector<double> floors, imports;
    for (int round = 0; round < 3; ++round) {
        floors.push_back(floorOnce());
        imports.push_back(importOnce());
    }
    std::sort(floors.begin(), floors.end());
    std::sort(imports.begin(), imports.end());
    const double addFloor = floors[1];
    const double import = imports[1];
    // The same adds, each flushed on its own.
    ::DeleteFileW(floorBook.c_str());
    double eachFlushed;
    {
        CPhonebook model(frame);
        model.store().Create(floorBook);
        double start = bench::NowMs();
        for (int i = 0; i < kRecords; ++i) {
            model.CreateEntry(EntryFields{.name = Name(i), .fax = Fax(i), .organization = L"Acme", .phone = L"0711 1",
                                          .email = L"p@x.test", .mailbox = L"7"},
                              false, false);
        }
        eachFlushed = bench::NowMs() - start;
        model.CloseBook();
    }
    // Floor 2: writing the same bytes, one record at a time.
    const double writeFloor = WriteInPieces(dir + L"bench-write.csv", bytes, "\r\n");

    CPhonebook model(frame);
    model.AttachPrimaryList(&list);
    model.store().Open(book);
    model.Reload(true);
    int rows = list.GetItemCount();
    std::wstring output = dir + L"bench-export.csv";
    ::DeleteFileW(output.c_str());
    double exportTime = RunDialog(model, frame, CImportExportDlg::kExport, output);
    // The same entries as vCards, and the floor of writing those bytes a card at a time.
    std::wstring cards = dir + L"bench-export.vcf";
    ::DeleteFileW(cards.c_str());
    const double vcardTime = RunDialog(model, frame, CImportExportDlg::kExport, cards);
    std::string vcardBytes;
    ReadFileBytes(cards, vcardBytes);
    const double vcardFloor = WriteInPieces(dir + L"bench-write.vcf", vcardBytes, "END:VCARD\r\n");

    std::printf("delimited text, %d records, through the real dialog\n", kRecords);
    std::printf("  floor: %d adds through the store, no flush          %8.1f ms\n", kRecords, addFloor);
    std::printf("  (the same adds, each flushed on its own               %8.1f ms)\n", eachFlushed);
    std::printf("  import of %d records (%d rows after), median of 3  %8.1f ms  (%.2f x floor)\n", kRecords, rows, import,
                import / addFloor);
    std::printf("  floor: writing the same %zu bytes a record at a time %8.1f ms\n", bytes.size(), writeFloor);
    std::printf("  export of %d entries                                 %8.1f ms\n", rows, exportTime);
    std::printf("  floor: writing the same %zu vCard bytes a card at a time %8.1f ms\n", vcardBytes.size(), vcardFloor);
    std::printf("  vCard export of %d entries                           %8.1f ms\n", rows, vcardTime);
    model.CloseBook();
    for (const std::wstring& f : {input, floorBook, book, output, cards}) ::DeleteFileW(f.c_str());
    return 0;
}
