#pragma once
// The import and export dialog driven through the main window of the real
// program, on real books and files: the fixture the exchange tests share.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "controls/CheckList.h"
#include "exchange/ImportExportDlg.h"
#include "resources/ImportExportRes.h"
#include "resources/MainDialogRes.h"
#include "resources/ResultDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "tests/harness/BookDump.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/program/ProgramFixture.h"

namespace exchange_test {

namespace ts = testing_support;

const std::vector<std::string> kRich = {
    "entry;Jürgen Weiß;+49 30 1;Müller, Söhne & Co;0711 1;jw@example.test;7",
    "entry;Anna \"Nan\" Berg;030 2;;;;",
    "entry;Éloïse;030 3;Atelier;;e@x.test;123",
    "group;Sales",
};

struct Options {
    int recordChoice = 1;        // 0 CR, 1 CR LF, 2 FF, 3 other
    std::wstring recordOther;    // typed when recordChoice is 3
    int fieldChoice = 0;         // 0 comma, 1 TAB, 2 other
    std::wstring fieldOther;
    bool utf8 = true;
    bool exportAll = false;      // export: every entry of the book, not the listed ones
    // field list: item index -> checked; moves applied first
    std::vector<std::pair<int, bool>> checks;
};

class DelimitedText : public ProgramFixture {
protected:
    static std::string Read(const std::wstring& path) {
        std::ifstream in(ts::Narrow(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::wstring& path, const std::string& bytes) {
        std::ofstream(ts::Narrow(path), std::ios::binary) << bytes;
    }
    static void Choose(HWND d, int combo, int item) {
        ::SendDlgItemMessageW(d, combo, CB_SETCURSEL, item, 0);
        ::SendMessageW(d, WM_COMMAND, MAKEWPARAM(combo, CBN_SELENDOK), reinterpret_cast<LPARAM>(::GetDlgItem(d, combo)));
    }
    static void Settle(HWND d, const Options& o) {
        Choose(d, IDC_IE_RECORD_DELIMITER, o.recordChoice);
        if (o.recordChoice == 3) {
            ::SetDlgItemTextW(d, IDC_IE_RECORD_OTHER, o.recordOther.c_str());
            ::SetFocus(::GetDlgItem(d, IDC_IE_FILE));  // leaving the edit takes its text
        }
        Choose(d, IDC_IE_FIELD_DELIMITER, o.fieldChoice);
        if (o.fieldChoice == 2) {
            ::SetDlgItemTextW(d, IDC_IE_FIELD_OTHER, o.fieldOther.c_str());
            ::SetFocus(::GetDlgItem(d, IDC_IE_FILE));
        }
        HWND utf8 = ::GetDlgItem(d, IDC_IE_UTF8);
        if (::IsWindowVisible(utf8) && (::IsDlgButtonChecked(d, IDC_IE_UTF8) == BST_CHECKED) != o.utf8) {
            ::SendMessageW(utf8, BM_CLICK, 0, 0);
        }
        if (o.exportAll && ::IsWindowVisible(::GetDlgItem(d, IDC_IE_EXPORT_ALL))) {
            ::SendDlgItemMessageW(d, IDC_IE_EXPORT_ALL, BM_CLICK, 0, 0);
        }
        // The field list keeps its check list object in its user data.
        HWND list = ::GetDlgItem(d, IDC_IE_FIELDS);
        auto* checks = reinterpret_cast<CheckList*>(::GetWindowLongPtrW(list, GWLP_USERDATA));
        for (auto [item, on] : o.checks) checks->SetItemCheck(item, on ? 1 : 0);
        ts::PumpMessages(20);
    }

    // Runs Export or Import on the open book with these options and this file.
    // An import's summary is expected when `summary`; an export's result
    // always.
    void Run(UINT command, const std::wstring& path, const Options& o, bool summary = false) {
        driver.Then([=](HWND d) {
            ::SetDlgItemTextW(d, IDC_IE_FILE, path.c_str());
            Settle(d, o);
            ts::PressButton(d, IDOK);
        });
        const bool exporting = command == IDM_EXPORT;
        std::vector<std::wstring>& shown = exporting ? exportResults : summaries;
        const size_t summariesBefore = shown.size();
        if (exporting) summary = true;
        if (summary) ExpectSummary(exporting ? txt::ExportTitle : txt::ImportTitle);
        ::PostMessageW(Main(), WM_COMMAND, command, 0);
        Pump(300);
        if (summary) {
            EXPECT_EQ(shown.size(), summariesBefore + 1) << "no summary was shown";
            EXPECT_EQ(driver.pending(), 0u) << "a dialog the test waited for never came";
        }
    }
    // The entries of the open book as "name|fax|org|phone|email|mailbox", sorted.
    std::vector<std::wstring> Entries() {
        CPhonebook* model = Window()->model();
        std::vector<std::wstring> out;
        for (int row = 0; row < model->GetItemCount(); ++row) {
            if (!model->IsEntry(row)) continue;
            out.push_back(model->GetName(row) + L"|" + model->GetFaxNumber(row) + L"|" + model->GetOrganization(row) +
                          L"|" + model->GetPhoneNumber(row) + L"|" + model->GetEmailAddress(row) + L"|" +
                          model->GetMailbox(row));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // A new empty current book, opened in the window.
    std::wstring FreshBook(const std::wstring& name) {
        std::wstring path = folder.File(name);
        {
            PhonebookDB db;
            db.IsLibraryPresent();
            EXPECT_TRUE(db.Create(path));
        }
        EXPECT_TRUE(Window()->OpenPhonebookFile(path));
        return path;
    }
    // Imports `bytes` (as a file) into a fresh book with these options.
    void ImportBytes(const std::string& bytes, const Options& o, const wchar_t* book = L"fresh.cpb2",
                     bool summary = false) {
        FreshBook(book);
        std::wstring file = folder.File(L"in.txt");
        Write(file, bytes);
        Run(IDM_IMPORT, file, o, summary);
    }
    std::vector<std::wstring> Names() {
        std::vector<std::wstring> out;
        for (const auto& e : Entries()) out.push_back(e.substr(0, e.find(L'|')));
        return out;
    }
    // The texts of the import summaries shown, and of the export results, in order.
    std::vector<std::wstring> summaries;
    std::vector<std::wstring> exportResults;
    // The next dialog must be the import's summary: the result template
    // (its icon, text and button) titled as the import, with the result
    // button's text, over the import dialog. Its text is kept and it is
    // closed with its button; any other dialog is a failure.
    void ExpectSummary(UINT title = txt::ImportTitle) {
        driver.Then([this, title](HWND box) {
            const HWND owner = ::GetWindow(box, GW_OWNER);
            const bool isSummary = box != Main() && ts::TextOf(box) == app::Text(title) &&
                                   ::GetDlgItem(box, IDC_RESULT_ICON) != nullptr &&
                                   ::GetDlgItem(box, IDC_RESULT_TEXT) != nullptr &&
                                   ts::ItemText(box, IDC_RESULT_BUTTON) == app::Text(txt::ResultButton) &&
                                   owner != nullptr && ::GetDlgItem(owner, IDC_IE_FILE) != nullptr;
            if (!isSummary) {
                ADD_FAILURE() << "expected the import summary, got the dialog \"" << ts::Narrow(ts::TextOf(box))
                              << "\"";
                // Never leave a stranger open: the test would hang on it.
                if (box != Main()) ts::PressButton(box, ::GetDlgItem(box, IDC_RESULT_BUTTON) ? IDC_RESULT_BUTTON : IDCANCEL);
                return;
            }
            (title == txt::ExportTitle ? exportResults : summaries).push_back(ts::ItemText(box, IDC_RESULT_TEXT));
            ts::PressButton(box, IDC_RESULT_BUTTON);
        });
    }
};

}  // namespace exchange_test
