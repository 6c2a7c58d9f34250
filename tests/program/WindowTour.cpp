#include "tests/program/WindowTour.h"

#include <fstream>

#include "controls/BusyIndicator.h"
#include "exchange/VCard.h"
#include "resources/EntryDialogRes.h"
#include "resources/GroupDialogRes.h"
#include "resources/ImportExportRes.h"
#include "resources/MainDialogRes.h"
#include "resources/ResultDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/ScopedHandles.h"
#include "tests/harness/HeldBookLock.h"
#include "tests/harness/Language.h"
#include "tests/harness/Windows.h"
#include "tests/program/TourSamples.h"

namespace ts = testing_support;

namespace {

bool Hebrew() { return ts::ExpectRightToLeft(); }
const std::vector<std::string>& Book() { return OfficeBook(Hebrew()); }
std::wstring FirstEntry() { return OfficeFirstEntry(Hebrew()); }
std::wstring FirstGroup() { return OfficeFirstGroup(Hebrew()); }

}  // namespace

const std::vector<WindowTour::Stop>& WindowTour::Stops() {
    static const std::vector<Stop> stops = {
        {"main-window", &WindowTour::MainWindow, true},
        {"main-window-busy", &WindowTour::MainWindowBusy, true},
        {"entry-dialog", &WindowTour::EntryDialog, true},
        {"new-entry-dialog", &WindowTour::NewEntryDialog, true},
        {"entry-dialog-shared-book", &WindowTour::SharedEntryDialog, true},
        {"entry-message", &WindowTour::EntryMessage, true},
        {"group-dialog", &WindowTour::GroupDialog, true},
        {"add-group-member-dialog", &WindowTour::AddMemberDialog, true},
        {"import-dialog", &WindowTour::ImportDialog, true},
        {"import-dialog-file-names-columns", &WindowTour::ImportWithHeading, true},
        {"export-dialog", &WindowTour::ExportDialog, true},
        {"export-dialog-vcard", &WindowTour::ExportVCardDialog, true},
        {"export-result", &WindowTour::ExportResult, true},
        {"import-dialog-vcard", &WindowTour::ImportVCardDialog, true},
        {"import-groups-question", &WindowTour::ImportGroupsQuestion, false},
        {"import-no-format", &WindowTour::ImportOfNoFormat, true},
        {"import-summary", &WindowTour::ImportSummary, true},
        {"import-summary-long", &WindowTour::LongImportSummary, true},
        {"export-without-file-name", &WindowTour::ExportWithoutFile, true},
        {"export-replace-question", &WindowTour::ReplaceQuestion, false},
        {"conversion-prompt", &WindowTour::ConversionPrompt, true},
        {"busy-indicator", &WindowTour::BusyBar, true},
        {"busy-indicator-with-message", &WindowTour::BusyWithMessage, true},
        {"about-box", &WindowTour::AboutBox, true},
        {"directory-search", &WindowTour::DirectorySearchWindow, true},
        {"directory-settings", &WindowTour::DirectorySettingsWindow, true},
    };
    return stops;
}

const WindowTour::Stop* WindowTour::Find(const std::string& name) {
    for (const Stop& stop : Stops())
        if (name == stop.name) return &stop;
    return nullptr;
}

WindowTour::~WindowTour() {
    // Each stop's dialogs have closed them by now.
    for (const auto& file : shown_) ::DeleteFileW(file.c_str());
    // The empty name gives the folder without recording a file. RemoveDirectoryW removes only an
    // empty folder, so one that still holds other files stays. The check avoids creating the
    // folder just to remove it.
    if (!shown_.empty()) ::RemoveDirectoryW(ShownFile(L"").c_str());
}

std::wstring WindowTour::ShownFile(const std::wstring& name) {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its result with a backslash, so the folder name follows directly. An
    // existing folder is fine, which is why the result of creating it is not looked at.
    const std::wstring shown = std::wstring(temp) + L"Office";
    ::CreateDirectoryW(shown.c_str(), nullptr);
    if (name.empty()) return shown;
    // The path is recorded whether or not a file is ever written there; deleting a missing file at
    // the end does nothing.
    shown_.push_back(shown + L"\\" + name);
    return shown_.back();
}

bool WindowTour::Visit(const Stop& stop, const Look& look) {
    // Cleared first, so that an earlier visit cannot count for this one.
    looked_ = false;
    (this->*stop.show)(look);
    return looked_;
}

bool WindowTour::StartOnBook() {
    // The leading colons matter: inside the class, Book alone means the fixture's method that
    // builds a command line, not the sample lines above.
    return Start(ProgramFixture::Book(MakeBook(L"Office.cpb2", L"cpb2", ::Book()))) != nullptr;
}

void WindowTour::Select(const std::wstring& row) {
    HWND list = ListWindow();
    // Index -1 stands for all rows, so this clears the old selection.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // The row must exist. RowOf gives -1 for a missing one, and the next call would then select
    // the whole list.
    const int index = RowOf(row);
    ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, index, FALSE);
    Pump();
}

void WindowTour::Command(UINT id) {
    ::PostMessageW(Main(), WM_COMMAND, id, 0);
    // Waits for the last queued handler to be taken; the extra time after it lets the dialogs
    // close. The result of the wait is not used, since looked_ already tells whether the window
    // came.
    PumpUntil([&] { return driver.pending() == 0; });
    Pump(100);
}

void WindowTour::LookAt(HWND window, const Look& look) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The redraw paints at once; this time is for messages and timers that change the picture
    // afterwards.
    ts::PumpMessages(250);
    look(window);
    looked_ = true;
}

std::wstring WindowTour::ImportFile(bool heading) {
    const std::wstring path = ShownFile(L"recipients.csv");
    std::string first;
    if (heading) {
        for (UINT id : {txt::FieldName, txt::FieldFax, txt::FieldOrganization, txt::FieldPhone, txt::FieldEmail}) {
            if (!first.empty()) first += ',';
            first += ts::Narrow(app::Text(id));
        }
        // The sixth column, the mailbox, gets an empty heading, so that the first line has five
        // commas like the records below it.
        first += ",\r\n";
    }
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // dialog opens it.
    std::ofstream(ts::Narrow(path), std::ios::binary) << first << ImportLines(Hebrew());
    return path;
}

std::wstring WindowTour::MessyImportFile() {
    const std::wstring path = ShownFile(L"old-export.csv");
    const std::wstring text = MessyImportLines(Hebrew());
    // The first call only asks for the size. Passing the text's length instead of -1 leaves out
    // the terminating null, so no zero byte ends up in the file.
    std::string bytes(static_cast<size_t>(::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                                nullptr, 0, nullptr, nullptr)),
                      '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          static_cast<int>(bytes.size()), nullptr, nullptr);
    std::ofstream(ts::Narrow(path), std::ios::binary) << bytes;
    return path;
}

std::wstring WindowTour::VCardFile() {
    const std::wstring path = ShownFile(L"contacts.vcf");
    const bool hebrew = Hebrew();
    struct Card {
        EntryFields fields;
        std::vector<std::wstring> groups;
    };
    const std::vector<Card> cards =
        hebrew ? std::vector<Card>{{{L"\u05D0\u05DC\u05D5\u05DF \u05D1\u05E8\u05E7", L"03-555-0188",
                                     L"\u05D1\u05E8\u05E7 \u05E9\u05D9\u05D5\u05D5\u05E7"},
                                    {L"\u05DC\u05E7\u05D5\u05D7\u05D5\u05EA"}},
                                   {{L"\u05D4\u05D3\u05E1 \u05D8\u05DC", L"04-555-0144"},
                                    {L"\u05DC\u05E7\u05D5\u05D7\u05D5\u05EA", L"\u05E9\u05D5\u05EA\u05E4\u05D9\u05DD"}}}
               : std::vector<Card>{{{L"Grace Holloway", L"+1 415 555 0188", L"Holloway Design"}, {L"Clients"}},
                                   {{L"Nils Berg", L"+46 8 555 0144"}, {L"Clients", L"Partners"}}};
    std::string bytes;
    for (const Card& card : cards) bytes += WriteVCard(card.fields, card.groups);
    std::ofstream(ts::Narrow(path), std::ios::binary) << bytes;
    return path;
}

void WindowTour::MainWindow(const Look& look) {
    if (!StartOnBook()) return;
    Select(FirstEntry());
    LookAt(Main(), look);
}

// Another program cut the book short and holds it while the window must
// read it whole: the rows stay as they were read, the title says so.
void WindowTour::MainWindowBusy(const Look& look) {
    if (!StartOnBook()) return;
    Select(FirstEntry());
    const std::wstring path = Window()->currentPath();
    {
        // Sharing for reading and writing lets this open succeed while the program has the book
        // open in the same way. The handle closes with the block, before the lock is taken on the
        // same path.
        cvn::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
        LARGE_INTEGER size{};
        if (!file || !::GetFileSizeEx(file.get(), &size)) return;
        // One byte is enough to cut the last part of the book short: 4096 bytes become 4095.
        size.QuadPart -= 1;
        if (!::SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.get())) return;
    }
    ts::HeldBookLock other(path);
    const std::wstring normal = app::Text(txt::CaptionWritable);
    // The changed title is the sign that the window has met the lock. The lock must stay held
    // until the look is over, so it lives to the end of the method.
    if (!PumpUntil([&] { return ts::TextOf(Main()) != normal; }, 5000)) return;
    LookAt(Main(), look);
}

void WindowTour::LookThenCancel(UINT command, const Look& look, const std::wstring& file) {
    driver.Then([&](HWND d) {
        // Filled in before the look, so the picture shows the path. Cancelling afterwards means
        // that nothing is imported or exported.
        if (!file.empty()) ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        LookAt(d, look);
        ts::PressButton(d, IDCANCEL);
    });
    Command(command);
}

void WindowTour::EntryDialog(const Look& look) {
    if (!StartOnBook()) return;
    Select(FirstEntry());
    LookThenCancel(IDM_PROPERTIES, look);
}

// A new entry: the required fields hold their placeholder.
void WindowTour::NewEntryDialog(const Look& look) {
    if (StartOnBook()) LookThenCancel(IDC_MAIN_NEW_ENTRY, look);
}

void WindowTour::SharedEntryDialog(const Look& look) {
    // A book on a mapped network drive: the dialog offers to add the entry to
    // the user's own phonebook as well.
    wchar_t drive[8] = {};
    // Without this variable there is no network drive to use, and the stop ends without a look.
    if (!::GetEnvironmentVariableW(L"PB_FAR_DRIVE", drive, 8)) return;
    // The process id keeps runs that share the drive apart, for example "Z:\Office-4120.cpb2".
    const std::wstring shared = std::wstring(drive) + L"\\Office-" + std::to_wstring(::GetCurrentProcessId()) + L".cpb2";
    MakeBookAt(shared, L"cpb2", ::Book());
    if (Start(ProgramFixture::Book(shared)) != nullptr) {
        Select(FirstEntry());
        LookThenCancel(IDM_PROPERTIES, look);
        // The program is closed before the book is deleted, so that it no longer holds the file.
        Close();
    }
    ::DeleteFileW(shared.c_str());
}

void WindowTour::EntryMessage(const Look& look) {
    if (!StartOnBook()) return;
    Select(FirstEntry());
    // Stepping on from an entry whose fax number was emptied: the entry
    // dialog says what is missing in its own message window.
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_ENTRY_FAX, L"");
        ::SetFocus(::GetDlgItem(d, IDC_ENTRY_NAME));
        // The message opens while this handler is still running. The handler queued next looks at
        // it and dismisses it, and only then does the cancel below close the entry dialog.
        ts::ClickNow(d, IDC_ENTRY_NEXT);
        ts::PressButton(d, IDCANCEL);
    });
    driver.Then([&](HWND box) {
        LookAt(box, look);
        ts::PressButton(box, IDCANCEL);
    });
    Command(IDM_PROPERTIES);
}

void WindowTour::GroupDialog(const Look& look) {
    if (!StartOnBook()) return;
    Select(FirstGroup());
    LookThenCancel(IDM_PROPERTIES, look);
}

void WindowTour::AddMemberDialog(const Look& look) {
    if (!StartOnBook()) return;
    Select(FirstGroup());
    driver.Then([&](HWND group) {
        // Opens the second dialog from within this handler; the group dialog is cancelled once the
        // next handler has closed that one.
        ts::ClickNow(group, IDC_GROUP_ADD);
        ts::PressButton(group, IDCANCEL);
    });
    driver.Then([&](HWND d) {
        // Two recipients picked already, so both lists show rows.
        HWND entries = ::GetDlgItem(d, IDC_ADD_ENTRIES);
        // Rows count from zero, so these are the second and fourth. The sample books have at least
        // twelve recipients, enough for these and for row 5 below.
        for (int row : {1, 3}) ListView_SetItemState(entries, row, LVIS_SELECTED, LVIS_SELECTED);
        // Gives the dialog time to react to the selection before its button is clicked.
        ts::PumpMessages(50);
        ts::ClickNow(d, IDC_ADD_ADD);
        // Leaves one row selected after the adding, so the picture shows a selection too.
        ListView_SetItemState(entries, 5, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        LookAt(d, look);
        ts::PressButton(d, IDCANCEL);
    });
    Command(IDM_PROPERTIES);
}

void WindowTour::ImportDialog(const Look& look) {
    if (StartOnBook()) LookThenCancel(IDM_IMPORT, look, ImportFile());
}

void WindowTour::ImportWithHeading(const Look& look) {
    if (StartOnBook()) LookThenCancel(IDM_IMPORT, look, ImportFile(true));
}

void WindowTour::ExportDialog(const Look& look) {
    // The file need not exist, as the path is only shown in the dialog.
    if (StartOnBook()) LookThenCancel(IDM_EXPORT, look, ShownFile(L"Office.csv"));
}

void WindowTour::ExportVCardDialog(const Look& look) {
    if (StartOnBook()) LookThenCancel(IDM_EXPORT, look, ShownFile(L"Office.vcf"));
}

void WindowTour::ImportVCardDialog(const Look& look) {
    if (StartOnBook()) LookThenCancel(IDM_IMPORT, look, VCardFile());
}

// The result an export ends with, of every entry of the book.
void WindowTour::ExportResult(const Look& look) {
    if (!StartOnBook()) return;
    const std::wstring file = ShownFile(L"Office.csv");
    ::DeleteFileW(file.c_str());
    ResultOf(IDM_EXPORT, file, look, false, [](HWND d) {
        ::CheckRadioButton(d, IDC_IE_EXPORT_LISTED, IDC_IE_EXPORT_ALL, IDC_IE_EXPORT_ALL);
        ::SendMessageW(d, WM_COMMAND, IDC_IE_EXPORT_ALL, 0);
    });
}

// The question a file of contacts in groups ends with, in the system's box.
void WindowTour::ImportGroupsQuestion(const Look& look) {
    if (!StartOnBook()) return;
    const std::wstring file = VCardFile();
    seams.UseRealDialogs(true);
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        ts::ClickNow(d, IDOK);
    });
    driver.Then([&](HWND box) {
        LookAt(box, look);
        ts::PressButton(box, IDNO);
    });
    Command(IDM_IMPORT);
}

void WindowTour::ImportOfNoFormat(const Look& look) {
    if (!StartOnBook()) return;
    const std::wstring file = ShownFile(L"notes.txt");
    std::ofstream(ts::Narrow(file), std::ios::binary) << "Call the bank on Monday.\r\nwidth=200\r\n";
    ResultOf(IDM_IMPORT, file, look, true);
}

void WindowTour::ImportSummary(const Look& look) {
    if (StartOnBook()) SummaryOfImport(ImportFile(), look);
}

void WindowTour::LongImportSummary(const Look& look) {
    if (StartOnBook()) SummaryOfImport(MessyImportFile(), look);
}

void WindowTour::SummaryOfImport(const std::wstring& file, const Look& look) {
    ResultOf(IDM_IMPORT, file, look, false);
}

void WindowTour::ResultOf(UINT command, const std::wstring& file, const Look& look, bool dialogStays,
                          const std::function<void(HWND)>& before) {
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        if (before) before(d);
        ts::ClickNow(d, IDOK);
        if (dialogStays) ts::PressButton(d, IDCANCEL);
    });
    driver.Then([&](HWND result) {
        LookAt(result, look);
        ts::PressButton(result, IDC_RESULT_BUTTON);
    });
    Command(command);
}

void WindowTour::ExportWithoutFile(const Look& look) {
    if (StartOnBook()) ResultOf(IDM_EXPORT, L"", look, true);
}

void WindowTour::ReplaceQuestion(const Look& look) {
    if (!StartOnBook()) return;
    const std::wstring file = ShownFile(L"Office.csv");
    // The file must be there before the export starts, or there would be nothing to replace and no
    // question.
    std::ofstream(ts::Narrow(file), std::ios::binary) << "an earlier export\r\n";
    // The question is the system's own message box, so the real one has to appear for the second
    // handler to look at.
    seams.UseRealDialogs(true);
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        ts::ClickNow(d, IDOK);
        ts::PressButton(d, IDCANCEL);
    });
    driver.Then([&](HWND box) {
        LookAt(box, look);
        // Answering no keeps the earlier export; the first handler then cancels the export dialog.
        ts::PressButton(box, IDNO);
    });
    Command(IDM_EXPORT);
}

void WindowTour::ConversionPrompt(const Look& look) {
    const std::wstring old = MakeBook(L"Office.pb", L"pb", ::Book());
    // Queued before Start, because the prompt comes up while the program is starting. The result
    // of Start is not checked: the look has been taken by then, whatever happens after the answer
    // no.
    driver.Then([&](HWND prompt) {
        LookAt(prompt, look);
        ts::PressButton(prompt, IDNO);
    });
    Start(ProgramFixture::Book(old));
    Pump(100);
}

void WindowTour::BusyBar(const Look& look) {
    if (!StartOnBook()) return;
    BusyIndicator indicator(Main());
    indicator.Start(app::Text(txt::ConvertingTitle), L"");
    // The indicator's window may not be there as soon as Start returns, so this waits up to five
    // seconds for it. The pause after it lets the bar get under way before the picture.
    if (!ts::PumpUntil([&] { return indicator.window() != nullptr; }, 5000)) return;
    Pump(300);
    LookAt(indicator.window(), look);
    indicator.Stop();
}

void WindowTour::BusyWithMessage(const Look& look) {
    if (!StartOnBook()) return;
    BusyIndicator indicator(Main());
    // The program shows the bar alone; the template with a message line is
    // shown here with the book being converted.
    indicator.Start(app::Text(txt::ConvertingTitle), ShownFile(L"Office.pb"));
    // The path passed above is only text for the message line; no file is made or converted.
    if (!ts::PumpUntil([&] { return indicator.window() != nullptr; }, 5000)) return;
    Pump(300);
    LookAt(indicator.window(), look);
    indicator.Stop();
}

void WindowTour::AboutBox(const Look& look) {
    if (!StartOnBook()) return;
    driver.Then([&](HWND d) {
        LookAt(d, look);
        ts::CloseWithCaption(d);
    });
    ::PostMessageW(Main(), WM_SYSCOMMAND, IDM_ABOUT, 0);
    // Command cannot be used here, because it posts WM_COMMAND and the about box is opened from
    // the system menu's message. The same wait is therefore repeated.
    PumpUntil([&] { return driver.pending() == 0; });
    Pump(100);
}

// Names of parameterised tests may hold only letters, digits and underscores, so
// "import-summary-long" becomes "import_summary_long". No stop has an underscore in its name, so
// two stops cannot end up with the same test name.
std::string WindowTour::TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}
