#include "exchange/ConvertPhonebookDlg.h"

#include "resources/BitmapRes.h"
#include "resources/ConvertPhonebookRes.h"
#include "shell/services/AppState.h"
#include "shell/services/Help.h"
#include "shell/services/TextIds.h"

CConvertPhonebookDlg::CConvertPhonebookDlg(CPhonebook* model, HWND mainWindow)
    : model_(model), mainWindow_(mainWindow) {
    picture_.LoadPicture(app::Instance(), IDB_CONVERT);
}

INT_PTR CConvertPhonebookDlg::Run() {
    return RunModal(app::Instance(), app::Template(IDD_CONVERT_PHONEBOOK, IDD_CONVERT_PHONEBOOK_RTL), mainWindow_);
}

void CConvertPhonebookDlg::Yes() {
    ::EndDialog(hwnd_, IDYES);
}

void CConvertPhonebookDlg::No() {
    ::EndDialog(hwnd_, IDNO);
}

INT_PTR CConvertPhonebookDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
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
        case WM_PAINT: {
            // The background first, then the picture over it: painted before
            // the background, it would be erased at once.
            PAINTSTRUCT paint;
            ::BeginPaint(hwnd_, &paint);
            ::EndPaint(hwnd_, &paint);
            picture_.PaintPicture(hwnd_, IDC_CONVERT_PICTURE_ANCHOR);
            return TRUE;
        }
        case WM_DRAWITEM:
            if (wParam == IDC_CONVERT_HELP) help_.DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDYES:
                    Yes();
                    break;
                case IDNO:
                    No();
                    break;
                case IDC_CONVERT_HELP:
                    ShowHelpTopic(L"db_convert_book");
                    break;
                default:
                    break;
            }
            return TRUE;
        default:
            return FALSE;
    }
}
