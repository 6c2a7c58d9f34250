// The import and export dialog: its controls, the field list and OK.
#include "exchange/ImportExportDlg.h"

#include "controls/ButtonTooltip.h"
#include "controls/DisplayScale.h"
#include "controls/ResultDialog.h"
#include "exchange/FileSelections.h"
#include "exchange/TextDecoding.h"
#include "resources/BitmapRes.h"
#include "resources/ImportExportRes.h"
#include "shell/services/AppState.h"
#include "shell/services/Help.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/TextFormat.h"
#include "model/Phonebook.h"
#include "exchange/BookExchange.h"
#include "shell/services/CountedText.h"

namespace {
// Indexed by Kind, so the entries must stay in the order of that enum.
constexpr UINT kKindTextIds[CImportExportDlg::kKindCount] = {
    txt::FieldName, txt::FieldNamePart1, txt::FieldNamePart2, txt::FieldOrganization,
    txt::FieldFax,  txt::FieldPhone,     txt::FieldEmail,     txt::FieldMailbox};
}  // namespace

// The field texts are fetched once and kept, because the list items are later identified by
// comparing their text with these same strings. The picture buttons are only registered here;
// OnInit attaches them to their controls.
CImportExportDlg::CImportExportDlg(CPhonebook& model, Mode mode, unsigned entryLimit, bool utf8Offered)
    : mode_(mode), model_(&model), entryLimit_(entryLimit), utf8Offered_(utf8Offered), rightToLeft_(app::RightToLeft()) {
    for (int k = 0; k < kKindCount; ++k) kindTexts_[k] = app::Text(kKindTextIds[k]);
    AddPictureButton(IDC_IE_UP, up_);
    AddPictureButton(IDC_IE_DOWN, down_);
    AddPictureButton(IDC_IE_BROWSE, browse_);
    AddPictureButton(IDC_IE_HELP, help_);
}

// This also runs when OnInit never installed the check list, as in mode kNone.
CImportExportDlg::~CImportExportDlg() {
    checkList_.Remove();
}

INT_PTR CImportExportDlg::Run(HWND owner) {
    return RunModal(app::Instance(), rightToLeft_ ? IDD_IMPORT_EXPORT_RTL : IDD_IMPORT_EXPORT, owner);
}

std::wstring CImportExportDlg::ItemText(int index) const {
    // LB_GETTEXTLEN answers LB_ERR, which is -1, for an index that does not exist; the caller then
    // gets an empty text.
    int length = static_cast<int>(::SendMessageW(list_, LB_GETTEXTLEN, index, 0));
    if (length < 0) return {};
    // LB_GETTEXT also writes a terminating null, hence the extra character, which the resize below
    // takes off again.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(list_, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

int CImportExportDlg::KindOfItem(int index) const {
    std::wstring text = ItemText(index);
    for (int kind = 0; kind < kKindCount; ++kind)
        if (text == kindTexts_[kind]) return kind;
    return -1;
}

// The user can reorder the list, so a kind has no fixed position and is searched for at each call.
// In export mode the two name parts are not in the list and give -1.
int CImportExportDlg::ItemOfKind(int kind) const {
    int count = static_cast<int>(::SendMessageW(list_, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (ItemText(i) == kindTexts_[kind]) return i;
    return -1;
}

bool CImportExportDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (message) {
        case WM_DRAWITEM:
            // Windows sends the drawing request of an owner-drawn list to its parent, so it is
            // handed back to the list here. Requests of other controls are left unhandled.
            if (reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->CtlID != IDC_IE_FIELDS) return false;
            ::SendMessageW(list_, WM_DRAWITEM, wParam, lParam);  // the check list draws its items
            result = TRUE;
            return true;
        case WM_DELETEITEM:
            // Sent to the parent when an owner-drawn item goes away, also for the LB_DELETESTRING
            // in MoveSelected. The check list gets to see each item of its own list that is
            // removed.
            if (wParam == IDC_IE_FIELDS) checkList_.OnDeleteItem(*reinterpret_cast<const DELETEITEMSTRUCT*>(lParam));
            result = TRUE;
            return true;
        case WM_PAINT:
            // The header picture has no anchor in these templates: nothing shows.
            header_.PaintPicture(hwnd_, IDC_IE_HEADER_ANCHOR);
            return false;
        default:
            return false;
    }
}

// OnInit calls this itself before anything else, so the picture is loaded for the window's first
// DPI as well as after a change.
void CImportExportDlg::OnDpiChanged(UINT dpi) {
    header_.LoadPicture(app::Instance(),
                        mode_ == kImport ? IDB_HEADER_IMPORT : mode_ == kExport ? IDB_HEADER_EXPORT : IDB_HEADER, dpi);
}

INT_PTR CImportExportDlg::OnInit() {
    OnDpiChanged(dpi::OfWindow(hwnd_));
    if (mode_ == kNone) return FALSE;
    list_ = ::GetDlgItem(hwnd_, IDC_IE_FIELDS);
    checkList_.Install(list_);
    AddButtonTooltip(::GetDlgItem(hwnd_, IDC_IE_BROWSE), app::Text(txt::Browse));
    AddButtonTooltip(::GetDlgItem(hwnd_, IDC_IE_UP), app::Text(txt::MoveUp));
    AddButtonTooltip(::GetDlgItem(hwnd_, IDC_IE_DOWN), app::Text(txt::MoveDown));

    ::SetWindowTextW(hwnd_, app::Text(mode_ == kImport ? txt::ImportTitle : txt::ExportTitle).c_str());
    const std::pair<int, UINT> texts[] = {
        {IDC_IE_FILE_LABEL, txt::FileNameLabel}, {IDC_IE_BROWSE, txt::Browse},
        {IDC_IE_RECORD_LABEL, txt::RecordDelimiterLabel}, {IDC_IE_FIELD_LABEL, txt::FieldDelimiterLabel},
        {IDC_IE_FIELDS_LABEL, txt::FieldListLabel}, {IDC_IE_UP, txt::MoveUp}, {IDC_IE_DOWN, txt::MoveDown},
        {IDC_IE_UTF8, txt::Utf8Box}, {IDC_IE_HELP, txt::Help}, {IDOK, txt::Ok}, {IDCANCEL, txt::Cancel},
    };
    for (const auto& [id, text] : texts) ::SetDlgItemTextW(hwnd_, id, app::Text(text).c_str());
    ::SetDlgItemTextW(hwnd_, IDC_IE_FILE, L"");

    HWND records = ::GetDlgItem(hwnd_, IDC_IE_RECORD_DELIMITER);
    for (UINT text : {txt::RecordDelimiterCr, txt::RecordDelimiterCrLf, txt::RecordDelimiterFf, txt::RecordDelimiterOther})
        ::SendMessageW(records, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(app::Text(text).c_str()));
    ::SendMessageW(records, CB_SETCURSEL, 1, 0);
    HWND fields = ::GetDlgItem(hwnd_, IDC_IE_FIELD_DELIMITER);
    for (UINT text : {txt::FieldDelimiterComma, txt::FieldDelimiterTab, txt::FieldDelimiterOther})
        ::SendMessageW(fields, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(app::Text(text).c_str()));
    ::SendMessageW(fields, CB_SETCURSEL, 0, 0);
    FillFieldList();

    ::SendDlgItemMessageW(hwnd_, IDC_IE_RECORD_OTHER, EM_LIMITTEXT, 4, 0);
    ::SendDlgItemMessageW(hwnd_, IDC_IE_FIELD_OTHER, EM_LIMITTEXT, 4, 0);

    struct Picture {
        BitmapButton* button;
        int control;
        UINT normal;
        UINT disabled;
    };
    const Picture pictures[] = {
        {&browse_, IDC_IE_BROWSE, IDB_BROWSE, IDB_BROWSE_DISABLED},
        {&up_, IDC_IE_UP, IDB_MOVE_UP, IDB_MOVE_UP_DISABLED},
        {&down_, IDC_IE_DOWN, IDB_MOVE_DOWN, IDB_MOVE_DOWN_DISABLED},
        {&help_, IDC_IE_HELP, IDB_HELP, IDB_HELP},
    };
    for (const Picture& p : pictures) {
        p.button->SetButtonSize(24, 25);
        p.button->SetPictureBox(14, 13);
        p.button->AttachToControl(hwnd_, p.control, p.normal, p.disabled);
    }
    UpdateMoveButtons();
    SetUpExportChoice();

    HWND utf8 = ::GetDlgItem(hwnd_, IDC_IE_UTF8);
    if (utf8Offered_) {
        ::CheckDlgButton(hwnd_, IDC_IE_UTF8, utf8Choice ? BST_CHECKED : BST_UNCHECKED);
        ::EnableWindow(utf8, TRUE);
        ::ShowWindow(utf8, SW_SHOW);
    } else {
        ::EnableWindow(utf8, FALSE);
        ::ShowWindow(utf8, SW_HIDE);
    }
    return TRUE;
}

// An import starts with eight items and an export with six, as only an import offers the two name
// parts. These start unticked because the whole name is ticked.
void CImportExportDlg::FillFieldList() {
    auto add = [this](int kind, bool on) {
        // The tick is set at the index the list returns, which is where the item really landed.
        int index = static_cast<int>(::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kindTexts_[kind].c_str())));
        checkList_.SetItemCheck(index, on ? 1 : 0);
    };
    add(kName, true);
    if (mode_ == kImport) {
        add(kNamePart1, false);
        add(kNamePart2, false);
    }
    for (int kind : {kFax, kOrganization, kPhone, kEmail, kMailbox}) add(kind, true);
}

bool CImportExportDlg::ExportsVCard() const {
    const std::wstring path = cvn::Trim(cvn::GetWindowTextString(::GetDlgItem(hwnd_, IDC_IE_FILE)));
    return mode_ == kExport && cvn::EndsWith(cvn::MakeLower(path), L".vcf");
}

void CImportExportDlg::SetUpExportChoice() {
    const int choice[] = {IDC_IE_EXPORT_LABEL, IDC_IE_EXPORT_LISTED, IDC_IE_EXPORT_ALL};
    if (mode_ == kExport) {
        // What a search leaves in the list, or the whole book: said with the
        // counts before OK.
        const unsigned listed = ListedEntryCount(*model_);
        const unsigned all = BookEntryCount(*model_);
        ::SetDlgItemTextW(hwnd_, IDC_IE_EXPORT_LABEL, app::Text(txt::ExportWhichLabel).c_str());
        ::SetDlgItemTextW(hwnd_, IDC_IE_EXPORT_LISTED,
                          CountedText({txt::ExportListed, txt::ExportListedOne}, listed).c_str());
        ::SetDlgItemTextW(hwnd_, IDC_IE_EXPORT_ALL, CountedText({txt::ExportAll, txt::ExportAllOne}, all).c_str());
        ::CheckRadioButton(hwnd_, IDC_IE_EXPORT_LISTED, IDC_IE_EXPORT_ALL,
                           exportAll ? IDC_IE_EXPORT_ALL : IDC_IE_EXPORT_LISTED);
        return;
    }
    // Import: the controls below the choice move up into its place.
    for (int id : choice) ::ShowWindow(::GetDlgItem(hwnd_, id), SW_HIDE);
    RECT block{0, IE_EXPORT_BLOCK_TOP, 0, IE_EXPORT_BLOCK_TOP + IE_EXPORT_BLOCK_HEIGHT};
    ::MapDialogRect(hwnd_, &block);
    const int gap = block.bottom - block.top;
    for (HWND child = ::GetWindow(hwnd_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        if (r.top < block.bottom) continue;
        ::SetWindowPos(child, nullptr, std::min(r.left, r.right), r.top - gap, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT window;
    ::GetWindowRect(hwnd_, &window);
    ::SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - gap,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Without a selection LB_GETCURSEL gives -1, which fails both tests. With six items and the last
// one selected, at 5, only the up button is enabled.
void CImportExportDlg::UpdateMoveButtons() {
    int selected = static_cast<int>(::SendMessageW(list_, LB_GETCURSEL, 0, 0));
    int count = static_cast<int>(::SendMessageW(list_, LB_GETCOUNT, 0, 0));
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_IE_UP), selected > 0);
    ::EnableWindow(::GetDlgItem(hwnd_, IDC_IE_DOWN), selected != LB_ERR && selected < count - 1);
}

void CImportExportDlg::MoveSelected(int step) {
    int selected = static_cast<int>(::SendMessageW(list_, LB_GETCURSEL, 0, 0));
    int count = static_cast<int>(::SendMessageW(list_, LB_GETCOUNT, 0, 0));
    if (selected == LB_ERR) return;
    int to = selected + step;
    if (to < 0 || to >= count) return;
    // Text and tick are read before the deletion, since both are gone with the item.
    std::wstring text = ItemText(selected);
    int state = checkList_.GetItemCheck(selected);
    ::SendMessageW(list_, LB_DELETESTRING, selected, 0);
    // `to` is right for both directions although the list is one shorter by now: moving B down in
    // A, B, C leaves A, C, and inserting at 2 gives A, C, B.
    int index = static_cast<int>(::SendMessageW(list_, LB_INSERTSTRING, to, reinterpret_cast<LPARAM>(text.c_str())));
    checkList_.SetItemCheck(index, state);
    ::SendMessageW(list_, LB_SETCURSEL, index, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the buttons have to be updated here, for example
    // when the item has reached an end.
    UpdateMoveButtons();
}

void CImportExportDlg::Browse() {
    auto dialog = mode_ == kImport ? file_selection::ImportBrowse(hwnd_) : file_selection::ExportBrowse(hwnd_);
    DWORD error = 0;
    // When Show returns false the file box keeps what it held.
    if (dialog->Show(&error)) ::SetDlgItemTextW(hwnd_, IDC_IE_FILE, dialog->GetPath().c_str());
}

// The texts are held in members, which outlive the result dialog built from them. Callers that
// point the user to a control set the focus after this returns.
void CImportExportDlg::ShowResult(UINT titleId, const std::wstring& message, UINT buttonId) {
    title_ = app::Text(titleId);
    message_ = message;
    button_ = app::Text(buttonId);
    CResultDialog result(title_, message_, button_, CResultDialog::Closing::kButtonOnly);
    result.Run(hwnd_);
}

void CImportExportDlg::ShowFieldList(bool shown, const std::wstring& note) {
    for (int id : {IDC_IE_FIELDS_LABEL, IDC_IE_FIELDS, IDC_IE_UP, IDC_IE_DOWN}) {
        ::ShowWindow(::GetDlgItem(hwnd_, id), shown ? SW_SHOW : SW_HIDE);
    }
    ::SetDlgItemTextW(hwnd_, IDC_IE_COLUMNS, shown ? L"" : note.c_str());
    ::ShowWindow(::GetDlgItem(hwnd_, IDC_IE_COLUMNS), shown ? SW_HIDE : SW_SHOW);
}

void CImportExportDlg::ShowFileReading() {
    const std::wstring path = cvn::GetWindowTextString(::GetDlgItem(hwnd_, IDC_IE_FILE));
    if (mode_ == kExport) {
        // A vCard holds every field in UTF-8: delimiters and fields are not asked.
        const bool vcard = ExportsVCard();
        for (int id : {IDC_IE_RECORD_DELIMITER, IDC_IE_FIELD_DELIMITER, IDC_IE_RECORD_OTHER, IDC_IE_FIELD_OTHER,
                       IDC_IE_UTF8}) {
            ::EnableWindow(::GetDlgItem(hwnd_, id), !vcard && (id != IDC_IE_UTF8 || utf8Offered_));
        }
        ShowFieldList(!vcard, app::Text(txt::ExportVCardNote));
        return;
    }
    std::string bytes;
    ImportReport reading;
    // The start of the file is enough to tell; a long file is not read for it.
    if (!path.empty() && ReadFileBytes(path, bytes, 64 * 1024)) {
        reading = ImportEngine::Recognise(bytes, TakeImportOptions(), model_->entryRules());
    }
    std::wstring note;
    switch (reading.format) {
        case ImportFormat::kHeading: {
            std::wstring names;
            for (const std::wstring& column : reading.columnsRead) names += (names.empty() ? L"" : L", ") + column;
            note = cvn::FormatText(app::Text(txt::ImportColumnsRead), {names});
            break;
        }
        case ImportFormat::kVCard: note = app::Text(txt::ImportReadsVCard); break;
        case ImportFormat::kLdif: note = app::Text(txt::ImportReadsLdif); break;
        default: break;
    }
    // The file is read by its own names: the field list and its order do not
    // apply; an address book's file has no delimiters to choose either.
    structuredFile_ = !note.empty();
    ShowFieldList(!structuredFile_, note);
    const bool addressBook = reading.format == ImportFormat::kVCard || reading.format == ImportFormat::kLdif;
    for (int id : {IDC_IE_RECORD_DELIMITER, IDC_IE_FIELD_DELIMITER, IDC_IE_RECORD_OTHER, IDC_IE_FIELD_OTHER}) {
        ::EnableWindow(::GetDlgItem(hwnd_, id), !addressBook);
    }
}

void CImportExportDlg::OnCommand(int id, int code) {
    HWND recordOther = ::GetDlgItem(hwnd_, IDC_IE_RECORD_OTHER);
    HWND fieldOther = ::GetDlgItem(hwnd_, IDC_IE_FIELD_OTHER);
    // What the file's first line says depends on the file and the delimiters.
    const bool fileOrDelimiter = (id == IDC_IE_FILE && code == EN_CHANGE) ||
                                 ((id == IDC_IE_RECORD_DELIMITER || id == IDC_IE_FIELD_DELIMITER) &&
                                  code == CBN_SELENDOK) ||
                                 ((id == IDC_IE_RECORD_OTHER || id == IDC_IE_FIELD_OTHER) && code == EN_KILLFOCUS) ||
                                 id == IDC_IE_UTF8;
    OnControl(id, code, recordOther, fieldOther);
    if (fileOrDelimiter) ShowFileReading();
}

void CImportExportDlg::OnControl(int id, int code, HWND recordOther, HWND fieldOther) {
    switch (id) {
        case IDC_IE_RECORD_DELIMITER:
            if (code != CBN_SELENDOK) break;
            switch (::SendDlgItemMessageW(hwnd_, IDC_IE_RECORD_DELIMITER, CB_GETCURSEL, 0, 0)) {
                case 0: recordDelimiter = L"\r"; ::ShowWindow(recordOther, SW_HIDE); break;
                case 1: recordDelimiter = L"\r\n"; ::ShowWindow(recordOther, SW_HIDE); break;
                case 2: recordDelimiter = L"\f"; ::ShowWindow(recordOther, SW_HIDE); break;
                case 3:
                    ::SetWindowTextW(recordOther, recordDelimiter.c_str());
                    ::ShowWindow(recordOther, SW_SHOW);
                    ::SendMessageW(recordOther, EM_SETSEL, 0, -1);
                    ::SetFocus(recordOther);
                    break;
                default: break;
            }
            break;
        case IDC_IE_FIELD_DELIMITER:
            if (code != CBN_SELENDOK) break;
            switch (::SendDlgItemMessageW(hwnd_, IDC_IE_FIELD_DELIMITER, CB_GETCURSEL, 0, 0)) {
                case 1: fieldDelimiter = L"\t"; break;
                case 2:
                    ::SetWindowTextW(fieldOther, fieldDelimiter.c_str());
                    ::ShowWindow(fieldOther, SW_SHOW);
                    ::SendMessageW(fieldOther, EM_SETSEL, 0, -1);
                    ::SetFocus(fieldOther);
                    break;
                default: fieldDelimiter = L","; break;
            }
            if (::SendDlgItemMessageW(hwnd_, IDC_IE_FIELD_DELIMITER, CB_GETCURSEL, 0, 0) != 2) ::ShowWindow(fieldOther, SW_HIDE);
            break;
        case IDC_IE_RECORD_OTHER:
            if (code == EN_KILLFOCUS) TakeTypedRecordDelimiter();
            break;
        case IDC_IE_FIELD_OTHER:
            if (code == EN_KILLFOCUS) TakeTypedFieldDelimiter();
            break;
        case IDC_IE_FIELDS:
            if (code == LBN_SELCHANGE) UpdateMoveButtons();
            break;
        case IDC_IE_UP:
            MoveSelected(-1);
            break;
        case IDC_IE_DOWN:
            MoveSelected(+1);
            break;
        case IDC_IE_BROWSE:
            Browse();
            break;
        case IDC_IE_HELP:
            ShowHelpTopic(mode_ == kImport ? L"db_import_book" : L"db_export_book");
            break;
        case IDC_IE_UTF8:
            utf8Choice = ::IsDlgButtonChecked(hwnd_, IDC_IE_UTF8) == BST_CHECKED;
            break;
        case IDC_IE_EXPORT_LISTED:
        case IDC_IE_EXPORT_ALL:
            exportAll = ::IsDlgButtonChecked(hwnd_, IDC_IE_EXPORT_ALL) == BST_CHECKED;
            break;
        default:
            DialogBase::OnCommand(id, code);
            break;
    }
}

void CImportExportDlg::TakeTypedDelimiter(int combo, int otherItem, int box, std::wstring& delimiter,
                                          const wchar_t* firstChoice) {
    // OK asks for both typed delimiters whatever the combo boxes show. This test keeps old text in
    // a hidden box from replacing a fixed choice.
    if (::SendDlgItemMessageW(hwnd_, combo, CB_GETCURSEL, 0, 0) != otherItem) return;
    HWND other = ::GetDlgItem(hwnd_, box);
    if (std::wstring text = cvn::GetWindowTextString(other); !text.empty()) {
        delimiter = text;
    } else {
        // Left empty: the first choice again.
        ::SendDlgItemMessageW(hwnd_, combo, CB_SETCURSEL, 0, 0);
        ::ShowWindow(other, SW_HIDE);
        // Has to be set by hand, because CB_SETCURSEL does not notify OnControl. `firstChoice`
        // must therefore be the delimiter that item 0 of `combo` stands for.
        delimiter = firstChoice;
    }
}

void CImportExportDlg::TakeTypedRecordDelimiter() {
    // Item 0 is CR here, so a box left empty falls back to CR and not to the CR LF the dialog
    // opens with.
    TakeTypedDelimiter(IDC_IE_RECORD_DELIMITER, 3, IDC_IE_RECORD_OTHER, recordDelimiter, L"\r");
}

void CImportExportDlg::TakeTypedFieldDelimiter() {
    TakeTypedDelimiter(IDC_IE_FIELD_DELIMITER, 2, IDC_IE_FIELD_OTHER, fieldDelimiter, L",");
}

bool CImportExportDlg::TakeTypedDelimiters() {
    // OK by Enter leaves the focus in a typed box: what it shows is used.
    TakeTypedRecordDelimiter();
    TakeTypedFieldDelimiter();
    // Quotes protect values from the delimiters; a delimiter that holds one
    // could not be told from them.
    for (auto [text, box] : {std::pair{&recordDelimiter, IDC_IE_RECORD_OTHER}, {&fieldDelimiter, IDC_IE_FIELD_OTHER}}) {
        // The record delimiter is looked at first, and only the first one at fault is reported,
        // with the focus put in its box.
        if (text->find(L'"') == std::wstring::npos) continue;
        ShowResult(mode_ == kExport ? txt::ExportTitle : txt::ImportTitle, app::Text(txt::DelimiterHoldsQuote),
                   txt::ResultButton);
        ::SetFocus(::GetDlgItem(hwnd_, box));
        return false;
    }
    return true;
}

bool CImportExportDlg::FieldListNamesEntries() {
    int names[] = {ItemOfKind(kName), ItemOfKind(kNamePart1), ItemOfKind(kNamePart2)};
    bool anyName = false;
    // One ticked item of the three is enough: a single name part will do without the whole name.
    for (int item : names) anyName = anyName || (item >= 0 && checkList_.GetItemCheck(item) == 1);
    if (!anyName) {
        ShowResult(txt::ImportTitle, app::Text(txt::ImportNeedsName), txt::ResultButton);
        ::SendMessageW(list_, LB_SETCURSEL, names[1], 0);
        ::SetFocus(list_);
        return false;
    }
    int fax = ItemOfKind(kFax);
    // An item that is not in the list counts as unticked.
    if (fax < 0 || checkList_.GetItemCheck(fax) != 1) {
        ShowResult(txt::ImportTitle, app::Text(txt::ImportNeedsFax), txt::ResultButton);
        ::SendMessageW(list_, LB_SETCURSEL, fax, 0);
        ::SetFocus(list_);
        return false;
    }
    return true;
}

void CImportExportDlg::OnOK() {
    if (!TakeTypedDelimiters()) return;
    std::wstring path = cvn::GetWindowTextString(::GetDlgItem(hwnd_, IDC_IE_FILE));
    if (path.empty()) {
        ShowResult(mode_ == kExport ? txt::ExportTitle : txt::ImportTitle, app::Text(txt::MissingFileName),
                   txt::ResultButton);
        ::SetFocus(::GetDlgItem(hwnd_, IDC_IE_FILE));
        return;
    }
    if (mode_ == kImport) {
        // A file that names its fields is read by them, not by the list.
        if (!structuredFile_ && !FieldListNamesEntries()) return;
        if (!ImportFile(path)) return;
    } else {
        if (!ExportFile(path)) return;
    }
    End(IDOK);
}
