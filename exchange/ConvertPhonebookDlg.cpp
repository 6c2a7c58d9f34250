#include "exchange/ConvertPhonebookDlg.h"

#include "controls/DisplayScale.h"
#include "resources/BitmapRes.h"
#include "resources/ConvertPhonebookRes.h"
#include "shell/services/AppState.h"
#include "shell/services/Help.h"
#include "shell/services/TextIds.h"
#include "shell/util/ScopedHandles.h"

CConvertPhonebookDlg::CConvertPhonebookDlg(CPhonebook* model, HWND mainWindow)
    : model_(model), mainWindow_(mainWindow) {
    AddPictureButton(IDC_CONVERT_HELP, help_);
}

INT_PTR CConvertPhonebookDlg::Run() {
    return RunModal(app::Instance(), app::Template(IDD_CONVERT_PHONEBOOK, IDD_CONVERT_PHONEBOOK_RTL), mainWindow_);
}

void CConvertPhonebookDlg::Yes() {
    End(IDYES);
}

void CConvertPhonebookDlg::No() {
    End(IDNO);
}

void CConvertPhonebookDlg::OnDpiChanged(UINT dpi) {
    picture_.LoadPicture(app::Instance(), IDB_CONVERT, dpi);
}

INT_PTR CConvertPhonebookDlg::OnInit() {
    // Loads the picture for the window's present resolution, so that there is something to draw at
    // the first WM_PAINT.
    OnDpiChanged(dpi::OfWindow(hwnd_));
    ::SetWindowTextW(hwnd_, app::Text(txt::ConvertTitle).c_str());
    ::SetDlgItemTextW(hwnd_, IDC_CONVERT_MESSAGE, app::Text(txt::ConvertMessage).c_str());
    ::SetDlgItemTextW(hwnd_, IDC_CONVERT_EXPLANATION, app::Text(txt::ConvertExplanation).c_str());
    ::SetDlgItemTextW(hwnd_, IDYES, app::Text(txt::ConvertYes).c_str());
    ::SetDlgItemTextW(hwnd_, IDNO, app::Text(txt::ConvertNo).c_str());
    help_.LoadBitmaps(IDB_HELP, 0);
    help_.SetButtonSize(21, 22);
    help_.SetPictureBox(14, 13);
    help_.AttachButton(hwnd_, ::GetDlgItem(hwnd_, IDC_CONVERT_HELP));
    ::SetDlgItemTextW(hwnd_, IDC_CONVERT_HELP, app::Text(txt::Help).c_str());
    return TRUE;
}

void CConvertPhonebookDlg::OnCommand(int id, int) {
    switch (id) {
        case IDYES:
            Yes();
            break;
        case IDNO:
            No();
            break;
        case IDC_CONVERT_HELP:
            ShowHelpTopic(L"db_convert_book");
            break;
        // IDCANCEL ends up here and is dropped; passing it on to the base class could let Escape
        // close the window without an answer.
        default:
            break;
    }
}

bool CConvertPhonebookDlg::OnMessage(UINT message, WPARAM, LPARAM, INT_PTR& result) {
    if (message != WM_PAINT) return false;
    // The background first, then the picture over it: painted before the
    // background, it would be erased at once.
    { const cvn::PaintDc background(hwnd_); }
    picture_.PaintPicture(hwnd_, IDC_CONVERT_PICTURE_ANCHOR);
    result = TRUE;
    return true;
}
