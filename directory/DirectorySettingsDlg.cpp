#include "directory/DirectorySettingsDlg.h"

#include <mutex>
#include <thread>

#include <commctrl.h>

#include "directory/DirectoryClient.h"
#include "directory/DirectoryTexts.h"
#include "resources/DirectorySettingsRes.h"
#include "shell/services/AppState.h"
#include "shell/services/CountedText.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/TextFormat.h"
#include "shell/util/UiSeams.h"

namespace {

constexpr unsigned kLongestTimeout = 600;

// The attribute lists in their edits, in order.
constexpr std::pair<int, std::vector<std::wstring> DirectorySettings::*> kAttributeEdits[] = {
    {IDC_DSET_NAME, &DirectorySettings::nameAttributes},
    {IDC_DSET_FAX, &DirectorySettings::faxAttributes},
    {IDC_DSET_ORGANIZATION, &DirectorySettings::organizationAttributes},
    {IDC_DSET_PHONE, &DirectorySettings::phoneAttributes},
    {IDC_DSET_EMAIL, &DirectorySettings::emailAttributes},
};

std::wstring Joined(const std::vector<std::wstring>& items, const wchar_t* between) {
    std::wstring text;
    for (const std::wstring& item : items) text += (text.empty() ? L"" : between) + item;
    return text;
}

// A list as typed: its items apart by commas or spaces (a semicolon
// belongs to an attribute's options).
std::vector<std::wstring> Split(const std::wstring& text) {
    std::vector<std::wstring> items;
    std::wstring item;
    for (wchar_t c : text + L" ") {
        if (c == L',' || iswspace(c)) {
            if (!item.empty()) items.push_back(std::move(item));
            item.clear();
        } else {
            item.push_back(c);
        }
    }
    return items;
}

void FillChoices(HWND combo, std::initializer_list<UINT> texts, int chosen) {
    for (UINT text : texts) ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(app::Text(text).c_str()));
    ::SendMessageW(combo, CB_SETCURSEL, chosen, 0);
}

int Choice(HWND dialog, int id) {
    const LRESULT chosen = ::SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
    return chosen == CB_ERR ? 0 : static_cast<int>(chosen);
}

// What the test found, in plain words, a line each.
std::wstring ReportText(const DirectoryTestReport& report) {
    const DirectoryResult& result = report.result;
    if (!report.reached) return DirectoryOutcomeText(result.outcome);
    std::wstring text = cvn::FormatText(
        app::Text(result.encrypted ? txt::DirTestReachedEncrypted : txt::DirTestReached), {result.server});
    if (!report.bound) return text + L"\n" + DirectoryOutcomeText(result.outcome);
    text += L"\n" + app::Text(txt::DirTestBound);
    if (result.outcome != DirectoryOutcome::kOk) return text + L"\n" + DirectoryOutcomeText(result.outcome);
    const unsigned count = static_cast<unsigned>(result.recipients.size());
    if (result.more) return text + L"\n" + cvn::FormatText(app::Text(txt::DirTestFoundMore), {count});
    return text + L"\n" + CountedText({txt::DirTestFound, txt::DirTestFoundOne}, count);
}

}  // namespace

// Shared by the dialog and the test's thread, which may outlive it.
struct CDirectorySettingsDlg::TestRun {
    std::mutex mutex;
    HWND window = nullptr;  // null once the dialog has gone
    bool done = false;
    DirectoryTestReport report;
};

CDirectorySettingsDlg::CDirectorySettingsDlg(DirectorySettings shown)
    : settings(std::move(shown)), rightToLeft_(app::RightToLeft()) {}

CDirectorySettingsDlg::~CDirectorySettingsDlg() {
    if (test_) {
        std::lock_guard<std::mutex> lock(test_->mutex);
        test_->window = nullptr;
    }
}

INT_PTR CDirectorySettingsDlg::Run(HWND owner) {
    return RunModal(app::Instance(), rightToLeft_ ? IDD_DIRECTORY_SETTINGS_RTL : IDD_DIRECTORY_SETTINGS, owner);
}

void CDirectorySettingsDlg::SetTexts() {
    ::SetWindowTextW(hwnd_, app::Text(txt::DirSettingsTitle).c_str());
    const std::pair<int, UINT> texts[] = {
        {IDC_DSET_SERVERS_LABEL, txt::DirServersLabel},
        {IDC_DSET_BASE_LABEL, txt::DirBaseLabel},
        {IDC_DSET_FILTER_LABEL, txt::DirFilterLabel},
        {IDC_DSET_NAME_LABEL, txt::DirNameLabel},
        {IDC_DSET_FAX_LABEL, txt::DirFaxLabel},
        {IDC_DSET_ORGANIZATION_LABEL, txt::DirOrganizationLabel},
        {IDC_DSET_PHONE_LABEL, txt::DirPhoneLabel},
        {IDC_DSET_EMAIL_LABEL, txt::DirEmailLabel},
        {IDC_DSET_BIND_LABEL, txt::DirBindLabel},
        {IDC_DSET_USER_LABEL, txt::DirUserLabel},
        {IDC_DSET_PASSWORD_LABEL, txt::DirPasswordLabel},
        {IDC_DSET_SECURITY_LABEL, txt::DirSecurityLabel},
        {IDC_DSET_PASSWORD_IN_CLEAR, txt::DirPasswordInClearBox},
        {IDC_DSET_TIMEOUT_LABEL, txt::DirTimeoutLabel},
        {IDC_DSET_PRESETS_LABEL, txt::DirPresetsLabel},
        {IDC_DSET_PRESET_AD, txt::DirPresetAd},
        {IDC_DSET_PRESET_OPENLDAP, txt::DirPresetOpenLdap},
        {IDC_DSET_TEST, txt::DirTestButton},
        {IDC_DSET_MANAGED, txt::DirManaged},
        {IDOK, txt::Ok},
        {IDCANCEL, txt::Cancel},
    };
    for (const auto& [id, text] : texts) ::SetDlgItemTextW(hwnd_, id, app::Text(text).c_str());
}

INT_PTR CDirectorySettingsDlg::OnInit() {
    SetTexts();
    if (rightToLeft_) {
        // Host names, names of the directory and its attributes read left to
        // right in either language: their boxes are not mirrored.
        for (int id : {IDC_DSET_SERVERS, IDC_DSET_BASE, IDC_DSET_FILTER, IDC_DSET_NAME, IDC_DSET_FAX,
                       IDC_DSET_ORGANIZATION, IDC_DSET_PHONE, IDC_DSET_EMAIL, IDC_DSET_USER, IDC_DSET_PASSWORD,
                       IDC_DSET_TIMEOUT}) {
            HWND edit = ::GetDlgItem(hwnd_, id);
            const LONG_PTR style = ::GetWindowLongPtrW(edit, GWL_EXSTYLE);
            ::SetWindowLongPtrW(edit, GWL_EXSTYLE,
                                style & ~static_cast<LONG_PTR>(WS_EX_LAYOUTRTL | WS_EX_RTLREADING | WS_EX_RIGHT));
            ::SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        }
    }
    FillChoices(::GetDlgItem(hwnd_, IDC_DSET_BIND), {txt::DirBindAnonymous, txt::DirBindSimple, txt::DirBindNegotiate},
                static_cast<int>(settings.bind));
    FillChoices(::GetDlgItem(hwnd_, IDC_DSET_SECURITY),
                {txt::DirSecurityNone, txt::DirSecurityStartTls, txt::DirSecurityLdaps},
                static_cast<int>(settings.security));
    ::SendDlgItemMessageW(hwnd_, IDC_DSET_TIMEOUT, EM_LIMITTEXT, 3, 0);
    Show(settings);
    // Nothing of a stored password shows, not even its length.
    if (!settings.sealedPassword.empty()) {
        ::SendDlgItemMessageW(hwnd_, IDC_DSET_PASSWORD, EM_SETCUEBANNER, TRUE,
                              reinterpret_cast<LPARAM>(app::Text(txt::DirPasswordStored).c_str()));
    }
    UpdateSignIn();
    if (settings.managed) {
        ::ShowWindow(::GetDlgItem(hwnd_, IDC_DSET_MANAGED), SW_SHOW);
        for (HWND control = ::GetWindow(hwnd_, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
            const int id = ::GetDlgCtrlID(control);
            if (id != IDOK && id != IDCANCEL && id != IDC_DSET_MANAGED) ::EnableWindow(control, FALSE);
        }
        ::SetFocus(::GetDlgItem(hwnd_, IDOK));
        return FALSE;
    }
    return TRUE;
}

void CDirectorySettingsDlg::Show(const DirectorySettings& shown) {
    ::SetDlgItemTextW(hwnd_, IDC_DSET_SERVERS, Joined(shown.servers, L" ").c_str());
    ::SetDlgItemTextW(hwnd_, IDC_DSET_BASE, shown.base.c_str());
    ::SetDlgItemTextW(hwnd_, IDC_DSET_FILTER, shown.filter.c_str());
    for (const auto& [id, list] : kAttributeEdits) ::SetDlgItemTextW(hwnd_, id, Joined(shown.*list, L", ").c_str());
    ::SetDlgItemTextW(hwnd_, IDC_DSET_USER, shown.user.c_str());
    ::CheckDlgButton(hwnd_, IDC_DSET_PASSWORD_IN_CLEAR, shown.passwordInClear ? BST_CHECKED : BST_UNCHECKED);
    ::SetDlgItemInt(hwnd_, IDC_DSET_TIMEOUT, shown.timeoutSeconds, FALSE);
}

void CDirectorySettingsDlg::ShowPreset(DirectoryPreset preset) {
    // A preset names what to read, never where: the servers and the sign-in stay.
    const DirectorySettings values = PresetDirectorySettings(preset);
    ::SetDlgItemTextW(hwnd_, IDC_DSET_FILTER, values.filter.c_str());
    for (const auto& [id, list] : kAttributeEdits) ::SetDlgItemTextW(hwnd_, id, Joined(values.*list, L", ").c_str());
}

DirectorySettings CDirectorySettingsDlg::Read() const {
    DirectorySettings read = settings;
    auto text = [this](int id) { return cvn::GetWindowTextString(::GetDlgItem(hwnd_, id)); };
    read.servers = Split(text(IDC_DSET_SERVERS));
    read.base = cvn::Trim(text(IDC_DSET_BASE));
    read.filter = cvn::Trim(text(IDC_DSET_FILTER));
    for (const auto& [id, list] : kAttributeEdits) read.*list = Split(text(id));
    read.bind = static_cast<DirectoryBind>(Choice(hwnd_, IDC_DSET_BIND));
    read.user = cvn::Trim(text(IDC_DSET_USER));
    read.security = static_cast<DirectorySecurity>(Choice(hwnd_, IDC_DSET_SECURITY));
    read.passwordInClear = ::IsDlgButtonChecked(hwnd_, IDC_DSET_PASSWORD_IN_CLEAR) == BST_CHECKED;
    BOOL number = FALSE;
    const UINT timeout = ::GetDlgItemInt(hwnd_, IDC_DSET_TIMEOUT, &number, FALSE);
    if (number && timeout > 0) read.timeoutSeconds = timeout < kLongestTimeout ? timeout : kLongestTimeout;
    // A typed password replaces the stored one; the clear text lives no longer than this.
    std::wstring password = text(IDC_DSET_PASSWORD);
    if (!password.empty()) {
        std::vector<uint8_t> sealed;
        read.sealedPassword = SealPassword(password, sealed) ? std::move(sealed) : std::vector<uint8_t>{};
        ::SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
    }
    return read;
}

void CDirectorySettingsDlg::UpdateSignIn() {
    if (settings.managed) return;
    const bool simple = static_cast<DirectoryBind>(Choice(hwnd_, IDC_DSET_BIND)) == DirectoryBind::kSimple;
    for (int id : {IDC_DSET_USER_LABEL, IDC_DSET_USER, IDC_DSET_PASSWORD_LABEL, IDC_DSET_PASSWORD,
                   IDC_DSET_PASSWORD_IN_CLEAR}) {
        ::EnableWindow(::GetDlgItem(hwnd_, id), simple);
    }
}

void CDirectorySettingsDlg::OnCommand(int id, int code) {
    switch (id) {
        case IDC_DSET_BIND:
            if (code == CBN_SELCHANGE) UpdateSignIn();
            break;
        case IDC_DSET_PRESET_AD:
            ShowPreset(DirectoryPreset::kActiveDirectory);
            break;
        case IDC_DSET_PRESET_OPENLDAP:
            ShowPreset(DirectoryPreset::kOpenLdap);
            break;
        case IDC_DSET_TEST:
            StartTest();
            break;
        default:
            DialogBase::OnCommand(id, code);
            break;
    }
}

void CDirectorySettingsDlg::OnOK() {
    if (settings.managed) {
        End(IDOK);
        return;
    }
    DirectorySettings read = Read();
    if (read.bind == DirectoryBind::kSimple && read.sealedPassword.empty()) {
        ui::Beep(MB_ICONEXCLAMATION);
        ui::ShowMessageBox(hwnd_, app::Text(txt::DirPasswordMissing), app::Text(txt::DirSettingsTitle),
                           MB_ICONEXCLAMATION | app::MessageBoxReading());
        ::SetFocus(::GetDlgItem(hwnd_, IDC_DSET_PASSWORD));
        return;
    }
    if (SaveDirectorySettings(read) != ERROR_SUCCESS) {
        ui::Beep(MB_ICONEXCLAMATION);
        ui::ShowMessageBox(hwnd_, app::Text(txt::DirNotSaved), app::Text(txt::DirSettingsTitle),
                           MB_ICONEXCLAMATION | app::MessageBoxReading());
        return;
    }
    settings = std::move(read);
    saved = true;
    End(IDOK);
}

void CDirectorySettingsDlg::StartTest() {
    if (test_) {
        std::lock_guard<std::mutex> lock(test_->mutex);
        if (!test_->done) return;  // one test at a time
    }
    test_ = std::make_shared<TestRun>();
    test_->window = hwnd_;
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_DSET_TEST), FALSE);
    ::SetDlgItemTextW(hwnd_, IDC_DSET_TEST_RESULT, app::Text(txt::DirTesting).c_str());
    // Every wait of the test has its limit; the window goes on meanwhile,
    // and may close before the test ends: the thread then tells nobody.
    std::thread([run = test_, tried = Read()] {
        DirectoryTestReport report = TestDirectory(tried);
        std::lock_guard<std::mutex> lock(run->mutex);
        run->report = std::move(report);
        run->done = true;
        if (run->window) ::PostMessageW(run->window, kTestDoneMessage, 0, 0);
    }).detach();
}

bool CDirectorySettingsDlg::OnMessage(UINT message, WPARAM, LPARAM, INT_PTR& result) {
    if (message != kTestDoneMessage) return false;
    result = 0;
    ShowTestReport();
    return true;
}

void CDirectorySettingsDlg::ShowTestReport() {
    if (!test_) return;
    std::wstring text;
    {
        std::lock_guard<std::mutex> lock(test_->mutex);
        if (!test_->done) return;
        text = ReportText(test_->report);
    }
    ::SetDlgItemTextW(hwnd_, IDC_DSET_TEST_RESULT, text.c_str());
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_DSET_TEST), TRUE);
}
