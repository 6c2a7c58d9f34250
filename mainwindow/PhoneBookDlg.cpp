#include "mainwindow/PhoneBookDlg.h"

#include "controls/ButtonTooltip.h"
#include "controls/DisplayScale.h"
#include "resources/AppRes.h"
#include "resources/BitmapRes.h"
#include "resources/MainDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/Settings.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/TextFormat.h"
#include "shell/util/UiSeams.h"
#include "shell/util/WindowEnumeration.h"

namespace {

// Pixels at 96 dpi; the window scales them with its display's DPI.
constexpr int kStartWidth = 364;
constexpr int kStartHeight = 268;
constexpr int kMinTrackWidth = 580;
constexpr int kMinTrackHeight = 362;

struct ButtonSpec {
    int control;
    UINT normal;
    UINT disabled;
    UINT text;
};
// In the order of the window's button records.
constexpr ButtonSpec kButtons[] = {
    {IDC_MAIN_PROPERTIES, IDB_PROPERTIES, IDB_PROPERTIES_DISABLED, txt::Properties},
    {IDC_MAIN_NEW_ENTRY, IDB_NEW_ENTRY, IDB_NEW_ENTRY_DISABLED, txt::NewEntry},
    {IDC_MAIN_NEW_GROUP, IDB_NEW_GROUP, IDB_NEW_GROUP_DISABLED, txt::NewGroup},
    {IDC_MAIN_DELETE, IDB_DELETE, IDB_DELETE_DISABLED, txt::Delete},
    {IDC_MAIN_FILE_MENU, IDB_FILE_MENU, IDB_FILE_MENU_DISABLED, txt::FileMenu},
    {IDC_MAIN_HELP, IDB_HELP, 0, txt::Help},
    {IDC_MAIN_COPY_PERSONAL, IDB_COPY_PERSONAL, IDB_COPY_PERSONAL_DISABLED, txt::CopyToPersonal},
};

UINT TextOfButton(int control) {
    for (const auto& b : kButtons)
        if (b.control == control) return b.text;
    return 0;
}

}  // namespace

CPhoneBookDlg::CPhoneBookDlg(MainWindowInputs inputs)
    : currentPath_(std::move(inputs.phonebookPath)),
      personalPath_(std::move(inputs.personalPath)),
      fixedFile_(inputs.fixedFile),
      sharedFile_(inputs.sharedFile),
      showAbout_(inputs.showAbout),
      rightToLeft_(app::RightToLeft()) {
    icon_ = static_cast<HICON>(::LoadImageW(app::Instance(), MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 0, 0,
                                            LR_DEFAULTSIZE | LR_SHARED));
    for (int i = 0; i < kButtonCount; ++i) {
        // Copying to the personal phonebook is drawn only for a read-only book.
        if (i == kCopyPersonal) AddPictureButton(kButtons[i].control, buttons_[i], [this] { return IsReadOnly(); });
        else AddPictureButton(kButtons[i].control, buttons_[i]);
    }
}

CPhoneBookDlg::~CPhoneBookDlg() = default;

bool CPhoneBookDlg::IsReadOnly() const {
    // While nothing is open the store counts as read-only.
    return !model_ || model_->store().readOnly();
}

void CPhoneBookDlg::OnCommand(int id, int code) {
    Busy busy(busy_);
    RunCommand(id, code);
    // A change the store refused because the book went away.
    if (model_ && model_->store().lost()) LetGoOfBook();
    else UpdateTitle();
}

bool CPhoneBookDlg::OnNotify(const NMHDR& header) {
    if (header.idFrom == IDC_MAIN_LIST) OnListNotify(&header);
    return false;
}

void CPhoneBookDlg::OnCancel() {
    OnClose();
}

bool CPhoneBookDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    if (OnFollowMessage(message, wParam)) {
        result = 0;
        return true;
    }
    switch (message) {
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == IDM_ABOUT) {
                Busy busy(busy_);
                About();
            }
            return false;
        case WM_SIZE:
            OnSize();
            return false;
        case WM_GETMINMAXINFO:
        {
            const UINT dpi = dpi::OfWindow(hwnd_);
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {dpi::Scale(kMinTrackWidth, dpi),
                                                                     dpi::Scale(kMinTrackHeight, dpi)};
            return false;
        }
        case WM_DROPFILES: {
            Busy busy(busy_);
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return false;
        }
        case WM_QUERYENDSESSION:
            // Every confirmed change is in the file already: the session may end.
            ::SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, TRUE);
            result = TRUE;
            return true;
        case WM_ENDSESSION:
            OnEndSession(wParam != FALSE);
            return false;
        case WM_DESTROY:
            StopFollowing();
            model_.reset();
            return false;
        default:
            return false;
    }
}

INT_PTR CPhoneBookDlg::OnInit() {
    HWND search = ::GetDlgItem(hwnd_, IDC_MAIN_SEARCH);
    ::SendMessageW(search, EM_LIMITTEXT, 100, 0);
    // The hint shows while the box is empty; typing searches only what was typed.
    ::SendMessageW(search, EM_SETCUEBANNER, TRUE,
                   reinterpret_cast<LPARAM>(app::Text(txt::MainSearchHint).c_str()));

    for (int i = 0; i < kButtonCount; ++i) {
        buttons_[i].LoadBitmaps(kButtons[i].normal, kButtons[i].disabled);
        buttons_[i].SetButtonSize(21, 22);
        buttons_[i].SetPictureBox(14, 13);
        buttons_[i].AttachButton(hwnd_, ::GetDlgItem(hwnd_, kButtons[i].control));
    }

    std::wstring about = app::Text(txt::AboutMenuItem);
    if (!about.empty()) {
        HMENU system = ::GetSystemMenu(hwnd_, FALSE);
        ::AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(system, MF_STRING, IDM_ABOUT, about.c_str());
    }

    ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    const UINT dpi = dpi::OfWindow(hwnd_);
    ::SetWindowPos(hwnd_, nullptr, 0, 0, dpi::Scale(kStartWidth, dpi), dpi::Scale(kStartHeight, dpi),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    list_ = std::make_unique<ListViewUIControl>(IDC_MAIN_LIST);
    list_->Attach(hwnd_);
    list_->AddObserver(this);
    model_ = std::make_unique<CPhonebook>(hwnd_);
    model_->AttachPrimaryList(list_.get());

    for (int control : {IDC_MAIN_PROPERTIES, IDC_MAIN_NEW_ENTRY, IDC_MAIN_NEW_GROUP, IDC_MAIN_DELETE, IDC_MAIN_HELP,
                        IDC_MAIN_FILE_MENU, IDC_MAIN_COPY_PERSONAL}) {
        AddButtonTooltip(::GetDlgItem(hwnd_, control), app::Text(TextOfButton(control)));
    }
    ResetControlTexts();

    if (!currentPath_.empty()) {
        locationKind_ = kLocalBook;
        // With the current path empty, a failing open has no earlier file to go back to.
        std::wstring path = std::move(currentPath_);
        currentPath_.clear();
        if (OpenPhonebookFile(path)) {
            model_->SortByColumn(0);
            if (ListViewUIControl* current = model_->CurrentList()) current->ClearSelection();
        }
    } else {
        locationKind_ = kNoBook;
        ::EnableWindow(::GetDlgItem(hwnd_, IDC_MAIN_NEW_ENTRY), FALSE);
        ::EnableWindow(::GetDlgItem(hwnd_, IDC_MAIN_NEW_GROUP), FALSE);
    }
    UpdateTitle();
    StartFollowing();
    return TRUE;
}

void CPhoneBookDlg::UpdateTitle() {
    std::wstring title = app::Text(IsReadOnly() ? txt::CaptionReadOnly : txt::CaptionWritable);
    if (const StoreResult problem = model_ ? model_->listingProblem() : StoreResult{}; !problem.ok()) {
        const UINT suffix = problem == StoreOutcome::kBusy ? txt::CaptionBusy : txt::CaptionUnread;
        title = cvn::FormatText(app::Text(suffix), {title});
    }
    // Set only when it changes: every command and every look ends here.
    if (title == title_) return;
    title_ = title;
    ::SetWindowTextW(hwnd_, title.c_str());
}

void CPhoneBookDlg::ResetControlTexts() {
    searchEnabled_ = false;
    ::SetDlgItemTextW(hwnd_, IDC_MAIN_SEARCH, app::Text(txt::MainSearchStart).c_str());
    // What the box shows is what filters the list.
    if (model_) {
        model_->setSearchText(cvn::GetWindowTextString(::GetDlgItem(hwnd_, IDC_MAIN_SEARCH)));
        model_->store().SetSearchText(model_->searchText());
    }
    for (int control : {IDC_MAIN_HELP, IDC_MAIN_NEW_ENTRY, IDC_MAIN_NEW_GROUP, IDC_MAIN_PROPERTIES, IDC_MAIN_DELETE,
                        IDC_MAIN_COPY_PERSONAL, IDC_MAIN_FILE_MENU}) {
        ::SetDlgItemTextW(hwnd_, control, app::Text(TextOfButton(control)).c_str());
    }
    searchEnabled_ = true;
}

void CPhoneBookDlg::SetLocationFromPath() {
    const std::wstring& p = currentPath_;
    bool remoteDrive = p.size() >= 2 && p[1] == L':' &&
                       ((p[0] >= L'G' && p[0] <= L'Z') || (p[0] >= L'g' && p[0] <= L'z'));
    bool share = p.size() >= 2 && p[0] == L'\\' && p[1] == L'\\';
    locationKind_ = (remoteDrive || share || sharedFile_) ? kSharedBook : kLocalBook;
    editable_ = !IsReadOnly() && locationKind_ != kSharedBook;
}

void CPhoneBookDlg::EnableNewButtons() {
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_MAIN_NEW_ENTRY), editable_);
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_MAIN_NEW_GROUP), editable_);
}

bool CPhoneBookDlg::BookGone() {
    if (!model_ || currentPath_.empty() || model_->store().IsReachable()) return false;
    LetGoOfBook();
    return true;
}

void CPhoneBookDlg::LetGoOfBook() {
    model_->CloseBook();
    model_->store().setPath(L"");
    currentPath_.clear();
    locationKind_ = kNoBook;
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_MAIN_NEW_ENTRY), FALSE);
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_MAIN_NEW_GROUP), FALSE);
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_MAIN_PROPERTIES), FALSE);
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_MAIN_DELETE), FALSE);
    UpdateTitle();
}

void CPhoneBookDlg::RunCommand(int id, int code) {
    switch (id) {
        case IDC_MAIN_SEARCH:
        case IDC_MAIN_PROPERTIES:
        case IDM_PROPERTIES:
        case IDC_MAIN_NEW_ENTRY:
        case IDM_NEW_ENTRY:
        case IDC_MAIN_NEW_GROUP:
        case IDM_NEW_GROUP:
        case IDC_MAIN_DELETE:
        case IDM_DELETE:
        case IDC_MAIN_COPY_PERSONAL:
        case IDM_EXPORT:
        case IDM_SAVE_AS:
        case IDM_IMPORT:
            // Commands on the open book: not on one that is gone.
            if ((id != IDC_MAIN_SEARCH || code == EN_CHANGE) && BookGone()) return;
            break;
        default:
            break;
    }
    switch (id) {
        case IDC_MAIN_HELP:
        case IDM_HELP:
            Help();
            break;
        case IDC_MAIN_SEARCH:
            if (code == EN_CHANGE && searchEnabled_ && model_) {
                model_->setSearchText(cvn::GetWindowTextString(::GetDlgItem(hwnd_, IDC_MAIN_SEARCH)));
                model_->Reload(true);
            }
            break;
        case IDC_MAIN_PROPERTIES:
        case IDM_PROPERTIES:
            Properties();
            break;
        case IDC_MAIN_NEW_ENTRY:
        case IDM_NEW_ENTRY:
            NewEntry();
            break;
        case IDC_MAIN_NEW_GROUP:
        case IDM_NEW_GROUP:
            NewGroup();
            break;
        case IDC_MAIN_DELETE:
        case IDM_DELETE:
            Delete();
            break;
        case IDC_MAIN_FILE_MENU:
            ShowFileMenu();
            break;
        case IDC_MAIN_COPY_PERSONAL:
            CopyToPersonalPhonebook();
            break;
        case IDM_NEW_PHONEBOOK:
            NewPhonebook();
            break;
        case IDM_EXPORT:
            Export();
            break;
        case IDM_OPEN_PHONEBOOK:
            OpenPhonebook();
            break;
        case IDM_SAVE_AS:
            SavePhonebookAs();
            break;
        case IDM_IMPORT:
            Import();
            break;
        case IDM_DIRECTORY_SEARCH:
            SearchDirectory();
            break;
        default:
            break;  // Enter (1) and Escape (2) neither act nor close the window
    }
}

void CPhoneBookDlg::OnListNotify(const NMHDR* notification) {
    if (!list_) return;
    int selected = list_->GetSelectedCount();
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_MAIN_PROPERTIES), selected == 1 && editable_);
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_MAIN_DELETE), selected >= 1 && editable_);
    HWND copy = ::GetDlgItem(hwnd_, IDC_MAIN_COPY_PERSONAL);
    if (copy) {
        // Copying to the personal phonebook is offered only for a read-only
        // phonebook; once gone, the button does not come back.
        if (IsReadOnly()) ::EnableWindow(copy, selected >= 1);
        else ::DestroyWindow(copy);
    }
    list_->HandleNotify(WM_NOTIFY, IDC_MAIN_LIST, notification);
}

void CPhoneBookDlg::Update(int subjectId) {
    if (!list_ || subjectId != list_->GetSubjectId()) return;
    if (list_->WasDoubleClicked()) {
        Busy busy(busy_);
        if (list_->GetNextSelectedItem(0) != -1 && !BookGone()) Properties();
    } else if (list_->WasColumnClicked()) {
        if (model_) model_->SortByColumn(list_->GetClickedColumn());
    }
}

void CPhoneBookDlg::OnSize() {
    if (!list_) return;
    // The columns share the list's own width, so no horizontal bar hides a row.
    list_->FitColumns();
    int first = list_->GetNextSelectedItem(0);
    ::SendMessageW(list_->GetHandle(), LVM_ENSUREVISIBLE, first == -1 ? 0 : first, FALSE);
    ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void CPhoneBookDlg::OnDropFiles(HDROP dropped) {
    const cvn::UniqueDrop drop(dropped);
    if (::DragQueryFileW(dropped, 0xFFFFFFFF, nullptr, 0) == 1) {
        UINT length = ::DragQueryFileW(dropped, 0, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        ::DragQueryFileW(dropped, 0, path.data(), length + 1);
        path.resize(length);
        OpenPhonebookFile(path);
    }
}

void CPhoneBookDlg::ShowFileMenu() {
    UINT chosen = 0;
    {
        const cvn::UniqueMenu menu(::CreatePopupMenu());
        auto add = [&menu](UINT id, UINT text, bool available) {
            ::AppendMenuW(menu.get(), MF_STRING | (available ? 0 : MF_GRAYED), id, app::Text(text).c_str());
        };
        add(IDM_NEW_PHONEBOOK, txt::MenuNew, CanCreatePhonebook());
        add(IDM_OPEN_PHONEBOOK, txt::MenuOpen, CanOpenPhonebook());
        add(IDM_SAVE_AS, txt::MenuSaveAs, CanSaveAs());
        add(IDM_IMPORT, txt::MenuImport, CanImport());
        add(IDM_EXPORT, txt::MenuExport, CanExport());
        ::AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        add(IDM_DIRECTORY_SEARCH, txt::MenuDirectorySearch, true);
        RECT button{};
        ::GetWindowRect(::GetDlgItem(hwnd_, IDC_MAIN_FILE_MENU), &button);
        chosen = static_cast<UINT>(::TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                                    button.left, button.bottom, 0, hwnd_, nullptr));
    }
    if (chosen != 0) RunCommand(static_cast<int>(chosen), 0);
}

void CPhoneBookDlg::OnClose() {
    if (busy_ > 0) {
        // Closed from outside while a command waits in a dialog: its dialogs
        // end as if cancelled, the command unwinds, then the window closes.
        EndOpenDialogs();
        ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
        return;
    }
    list_.reset();
    model_.reset();
    WriteWindowSizeSetting(hwnd_);
    ::PostMessageW(::GetWindow(hwnd_, GW_OWNER), WM_CLOSE, 0, 0);
    // Hidden, not destroyed: start-up destroys the window once its loop has ended.
    ::EndDialog(hwnd_, 1);
}

void CPhoneBookDlg::OnEndSession(bool ending) {
    if (!ending) return;
    // After this message the process may end at any moment. Confirmed changes
    // are in the file; what an open dialog holds is dropped as if cancelled.
    WriteWindowSizeSetting(hwnd_);
    OnClose();
}

void CPhoneBookDlg::EndOpenDialogs() {
    ui::SetEnding(true);
    ::EndMenu();
    cvn::ForEachThreadWindow(::GetCurrentThreadId(), [this](HWND window) {
        wchar_t name[16] = {};
        ::GetClassNameW(window, name, 16);
        if (window != hwnd_ && std::wstring(name) == L"#32770") ::EndDialog(window, IDCANCEL);
    });
}
