#include "tests/program/WindowTour.h"

#include <fstream>

#include "controls/BusyIndicator.h"
#include "resources/EntryDialogRes.h"
#include "resources/GroupDialogRes.h"
#include "resources/ImportExportRes.h"
#include "resources/MainDialogRes.h"
#include "resources/ResultDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "tests/harness/Language.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

// A small office's fax book, in the language of the run: recipients with
// every field a user fills, and two groups.
const std::vector<std::string> kEnglishBook = {
    "entry;Margaret Chen;+1 212 555 0142;Hudson & Vale Law Offices;+1 212 555 0140;m.chen@hudsonvale.example;12",
    "entry;Daniel O'Brien;+1 617 555 0198;Beacon Street Dental;+1 617 555 0190;front.desk@beacondental.example;",
    "entry;Priya Raman;+1 408 555 0111;Raman Engineering;;priya@ramaneng.example;3",
    "entry;Tomasz Kowalski;+48 22 555 01 77;Vistula Logistics;+48 22 555 01 70;;",
    "entry;Accounts Payable;+1 312 555 0166;Lakeshore Supply Co.;+1 312 555 0160;ap@lakeshore.example;",
    "entry;Sofia Herrera;+34 91 555 0123;Clínica San Martín;;sherrera@sanmartin.example;",
    "entry;James Whitfield;+44 20 7946 0958;Whitfield Insurance Brokers;+44 20 7946 0950;;7",
    "entry;Dr. Aisha Bello;+1 713 555 0184;Houston Family Medicine;+1 713 555 0180;abello@hfm.example;",
    "entry;Front Desk;+1 303 555 0102;Mile High Realty;+1 303 555 0100;;",
    "entry;Kenji Watanabe;+81 3 5555 0136;Watanabe Trading;;k.watanabe@watanabe.example;",
    "entry;Linda Park;+1 206 555 0175;Puget Sound Title;+1 206 555 0170;lpark@pstitle.example;21",
    "entry;Robert Fischer;+49 89 555 0149;Fischer & Sohn GmbH;;;",
    "entry;Claims Department;+1 800 555 0199;Evergreen Mutual;;claims@evergreen.example;",
    "group;Clients",
    "member;Clients;Margaret Chen;+1 212 555 0142",
    "member;Clients;Priya Raman;+1 408 555 0111",
    "member;Clients;Linda Park;+1 206 555 0175",
    "member;Clients;James Whitfield;+44 20 7946 0958",
    "group;Suppliers",
    "member;Suppliers;Accounts Payable;+1 312 555 0166",
    "member;Suppliers;Tomasz Kowalski;+48 22 555 01 77",
};

const std::vector<std::string> kHebrewBook = {
    "entry;מרים כהן;035550142;כהן ושות' עורכי דין;03-555-0140;miriam@cohen-law.example;12",
    "entry;יוסי לוי;02-555-0198;מרפאת שיניים הכרמל;02-555-0190;;",
    "entry;נועה אברהם;04-555-0111;אברהם הנדסה;;noa@abraham-eng.example;3",
    "entry;דוד מזרחי;08-555-0177;מזרחי לוגיסטיקה;08-555-0170;;",
    "entry;הנהלת חשבונות;09-555-0166;אספקה ירוקה בע\"מ;09-555-0160;accounts@green.example;",
    "entry;רחל פרידמן;03-555-0123;מכון רפואי השרון;;rachel@sharon-med.example;",
    "entry;אבי שפירא;077-555-0958;שפירא ביטוח;077-555-0950;;7",
    "entry;ד\"ר סמיר חורי;04-555-0184;מרפאת המשפחה נצרת;04-555-0180;;",
    "entry;קבלה;03-555-0102;נדל\"ן העיר;03-555-0100;;",
    "entry;שירה ביטון;08-555-0136;ביטון סחר;;shira@biton.example;",
    "entry;עמית גולן;02-555-0175;גולן שמאות;02-555-0170;amit@golan.example;21",
    "entry;מחלקת תביעות;1-800-555-199;ביטוח הדר;;claims@hadar.example;",
    "group;לקוחות",
    "member;לקוחות;מרים כהן;035550142",
    "member;לקוחות;נועה אברהם;04-555-0111",
    "member;לקוחות;עמית גולן;02-555-0175",
    "member;לקוחות;אבי שפירא;077-555-0958",
    "group;ספקים",
    "member;ספקים;הנהלת חשבונות;09-555-0166",
    "member;ספקים;דוד מזרחי;08-555-0177",
};

bool Hebrew() { return ts::ExpectRightToLeft(); }
const std::vector<std::string>& Book() { return Hebrew() ? kHebrewBook : kEnglishBook; }
std::wstring FirstEntry() { return Hebrew() ? L"מרים כהן" : L"Margaret Chen"; }
std::wstring FirstGroup() { return Hebrew() ? L"[לקוחות]" : L"[Clients]"; }

}  // namespace

const std::vector<WindowTour::Stop>& WindowTour::Stops() {
    static const std::vector<Stop> stops = {
        {"main-window", &WindowTour::MainWindow, true},
        {"entry-dialog", &WindowTour::EntryDialog, true},
        {"entry-dialog-shared-book", &WindowTour::SharedEntryDialog, true},
        {"entry-message", &WindowTour::EntryMessage, true},
        {"group-dialog", &WindowTour::GroupDialog, true},
        {"add-group-member-dialog", &WindowTour::AddMemberDialog, true},
        {"import-dialog", &WindowTour::ImportDialog, true},
        {"import-dialog-file-names-columns", &WindowTour::ImportWithHeading, true},
        {"export-dialog", &WindowTour::ExportDialog, true},
        {"import-summary", &WindowTour::ImportSummary, true},
        {"import-summary-long", &WindowTour::LongImportSummary, true},
        {"export-without-file-name", &WindowTour::ExportWithoutFile, true},
        {"export-replace-question", &WindowTour::ReplaceQuestion, false},
        {"conversion-prompt", &WindowTour::ConversionPrompt, true},
        {"busy-indicator", &WindowTour::BusyBar, true},
        {"busy-indicator-with-message", &WindowTour::BusyWithMessage, true},
        {"about-box", &WindowTour::AboutBox, true},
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
    if (!shown_.empty()) ::RemoveDirectoryW(ShownFile(L"").c_str());
}

std::wstring WindowTour::ShownFile(const std::wstring& name) {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring shown = std::wstring(temp) + L"Office";
    ::CreateDirectoryW(shown.c_str(), nullptr);
    if (name.empty()) return shown;
    shown_.push_back(shown + L"\\" + name);
    return shown_.back();
}

bool WindowTour::Visit(const Stop& stop, const Look& look) {
    looked_ = false;
    (this->*stop.show)(look);
    return looked_;
}

bool WindowTour::StartOnBook() {
    return Start(ProgramFixture::Book(MakeBook(L"Office.cpb2", L"cpb2", ::Book()))) != nullptr;
}

void WindowTour::Select(const std::wstring& row) {
    HWND list = ListWindow();
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    const int index = RowOf(row);
    ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, index, FALSE);
    Pump();
}

void WindowTour::Command(UINT id) {
    ::PostMessageW(Main(), WM_COMMAND, id, 0);
    PumpUntil([&] { return driver.pending() == 0; });
    Pump(100);
}

void WindowTour::LookAt(HWND window, const Look& look) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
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
        first += ",\r\n";
    }
    // Two new recipients, one already in the book and one without a fax number.
    // The import takes the hyphens out of fax numbers, so the one already in
    // the book has none.
    const std::string english =
        "Helen Novak,+1 415 555 0133,Bay Area Imaging,,helen@bayimaging.example,\r\n"
        "Marcus Reed,+1 512 555 0107,Reed Architecture,+1 512 555 0100,,\r\n"
        "Margaret Chen,+1 212 555 0142,Hudson & Vale Law Offices,+1 212 555 0140,m.chen@hudsonvale.example,12\r\n"
        "Olivia Grant,,Grant Consulting,+1 646 555 0112,olivia@grant.example,\r\n";
    const std::string hebrew =
        "אורית נחום,03-555-0133,נחום הדמיה,,orit@nahum.example,\r\n"
        "משה ברק,02-555-0107,ברק אדריכלים,02-555-0100,,\r\n"
        "מרים כהן,035550142,כהן ושות' עורכי דין,03-555-0140,miriam@cohen-law.example,12\r\n"
        "טל רוזן,,רוזן ייעוץ,03-555-0112,tal@rozen.example,\r\n";
    std::ofstream(ts::Narrow(path), std::ios::binary) << first << (Hebrew() ? hebrew : english);
    return path;
}

std::wstring WindowTour::MessyImportFile() {
    const std::wstring path = ShownFile(L"old-export.csv");
    // A new recipient; a name longer than its field; a name with a character
    // an entry cannot hold; one already in the book; a fax number in words.
    const std::wstring english =
        L"Helen Novak,+1 415 555 0133,Bay Area Imaging,,helen@bayimaging.example,\r\n"
        L"Cl\u00EDnica San Rafael - Administraci\u00F3n y Facturaci\u00F3n,+34 91 555 0188,,,,\r\n"
        L"Reed | Partners,+1 512 555 0107,Reed Architecture,,,\r\n"
        L"Margaret Chen,+1 212 555 0142,Hudson & Vale Law Offices,+1 212 555 0140,m.chen@hudsonvale.example,12\r\n"
        L"Olivia Grant,call first,Grant Consulting,,,\r\n";
    const std::wstring hebrew =
        L"אורית נחום,03 555 0133,נחום הדמיה,,orit@nahum.example,\r\n"
        L"מרכז רפואי השרון - הנהלת חשבונות ורכש ציוד,09 555 0188,,,,\r\n"
        L"ברק | שותפים,02 555 0107,ברק אדריכלים,,,\r\n"
        L"מרים כהן,035550142,כהן ושות' עורכי דין,03-555-0140,miriam@cohen-law.example,12\r\n"
        L"טל רוזן,להתקשר קודם,רוזן ייעוץ,,,\r\n";
    const std::wstring& text = Hebrew() ? hebrew : english;
    std::string bytes(static_cast<size_t>(::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                                nullptr, 0, nullptr, nullptr)),
                      '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          static_cast<int>(bytes.size()), nullptr, nullptr);
    std::ofstream(ts::Narrow(path), std::ios::binary) << bytes;
    return path;
}

void WindowTour::MainWindow(const Look& look) {
    if (!StartOnBook()) return;
    Select(FirstEntry());
    LookAt(Main(), look);
}

void WindowTour::EntryDialog(const Look& look) {
    if (!StartOnBook()) return;
    Select(FirstEntry());
    driver.Then([&](HWND d) {
        LookAt(d, look);
        ts::PressButton(d, IDCANCEL);
    });
    Command(IDM_PROPERTIES);
}

void WindowTour::SharedEntryDialog(const Look& look) {
    // A book on a mapped network drive: the entry is shown, not changed, and
    // the dialog offers to copy it into the user's own phonebook.
    wchar_t drive[8] = {};
    if (!::GetEnvironmentVariableW(L"PB_FAR_DRIVE", drive, 8)) return;
    const std::wstring shared = std::wstring(drive) + L"\\Office-" + std::to_wstring(::GetCurrentProcessId()) + L".cpb2";
    MakeBookAt(shared, L"cpb2", ::Book());
    if (Start(ProgramFixture::Book(shared)) != nullptr) {
        Select(FirstEntry());
        driver.Then([&](HWND d) {
            LookAt(d, look);
            ts::PressButton(d, IDCANCEL);
        });
        Command(IDM_PROPERTIES);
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
    driver.Then([&](HWND d) {
        LookAt(d, look);
        ts::PressButton(d, IDCANCEL);
    });
    Command(IDM_PROPERTIES);
}

void WindowTour::AddMemberDialog(const Look& look) {
    if (!StartOnBook()) return;
    Select(FirstGroup());
    driver.Then([&](HWND group) {
        ts::ClickNow(group, IDC_GROUP_ADD);
        ts::PressButton(group, IDCANCEL);
    });
    driver.Then([&](HWND d) {
        // Two recipients picked already, so both lists show rows.
        HWND entries = ::GetDlgItem(d, IDC_ADD_ENTRIES);
        for (int row : {1, 3}) ListView_SetItemState(entries, row, LVIS_SELECTED, LVIS_SELECTED);
        ts::PumpMessages(50);
        ts::ClickNow(d, IDC_ADD_ADD);
        ListView_SetItemState(entries, 5, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        LookAt(d, look);
        ts::PressButton(d, IDCANCEL);
    });
    Command(IDM_PROPERTIES);
}

void WindowTour::ImportDialog(const Look& look) {
    if (!StartOnBook()) return;
    const std::wstring file = ImportFile();
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        LookAt(d, look);
        ts::PressButton(d, IDCANCEL);
    });
    Command(IDM_IMPORT);
}

void WindowTour::ImportWithHeading(const Look& look) {
    if (!StartOnBook()) return;
    const std::wstring file = ImportFile(true);
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        LookAt(d, look);
        ts::PressButton(d, IDCANCEL);
    });
    Command(IDM_IMPORT);
}

void WindowTour::ExportDialog(const Look& look) {
    if (!StartOnBook()) return;
    const std::wstring file = ShownFile(L"Office.csv");
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        LookAt(d, look);
        ts::PressButton(d, IDCANCEL);
    });
    Command(IDM_EXPORT);
}

void WindowTour::ImportSummary(const Look& look) {
    if (!StartOnBook()) return;
    const std::wstring file = ImportFile();
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        ts::ClickNow(d, IDOK);
    });
    driver.Then([&](HWND result) {
        LookAt(result, look);
        ts::PressButton(result, IDC_RESULT_BUTTON);
    });
    Command(IDM_IMPORT);
}

void WindowTour::LongImportSummary(const Look& look) {
    if (!StartOnBook()) return;
    const std::wstring file = MessyImportFile();
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        ts::ClickNow(d, IDOK);
    });
    driver.Then([&](HWND result) {
        LookAt(result, look);
        ts::PressButton(result, IDC_RESULT_BUTTON);
    });
    Command(IDM_IMPORT);
}

void WindowTour::ExportWithoutFile(const Look& look) {
    if (!StartOnBook()) return;
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, L"");
        ts::ClickNow(d, IDOK);
        ts::PressButton(d, IDCANCEL);
    });
    driver.Then([&](HWND result) {
        LookAt(result, look);
        ts::PressButton(result, IDC_RESULT_BUTTON);
    });
    Command(IDM_EXPORT);
}

void WindowTour::ReplaceQuestion(const Look& look) {
    if (!StartOnBook()) return;
    const std::wstring file = ShownFile(L"Office.csv");
    std::ofstream(ts::Narrow(file), std::ios::binary) << "an earlier export\r\n";
    seams.UseRealDialogs(true);
    driver.Then([&](HWND d) {
        ::SetDlgItemTextW(d, IDC_IE_FILE, file.c_str());
        ts::ClickNow(d, IDOK);
        ts::PressButton(d, IDCANCEL);
    });
    driver.Then([&](HWND box) {
        LookAt(box, look);
        ts::PressButton(box, IDNO);
    });
    Command(IDM_EXPORT);
}

void WindowTour::ConversionPrompt(const Look& look) {
    const std::wstring old = MakeBook(L"Office.pb", L"pb", ::Book());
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
    PumpUntil([&] { return driver.pending() == 0; });
    Pump(100);
}
