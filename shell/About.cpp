#include "shell/About.h"

#include "controls/DisplayScale.h"
#include "resources/AboutRes.h"
#include "resources/BitmapRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/TextFormat.h"

namespace {

const wchar_t kVersion[] = L"5.511.11.0N 2016.11.16";
const wchar_t kFirstCopyrightYear[] = L"2000";

constexpr int kNamePoints = 24;
constexpr int kVersionPoints = 10;
constexpr int kOtherPoints = 9;

}  // namespace

// Made on first use, deleted when the box closes.
struct CAboutDlg::GdiObjects {
    cvn::UniqueBitmap background;
    cvn::UniqueFont name;
    cvn::UniqueFont version;
    cvn::UniqueFont other;
};

HFONT CreateAboutFont(HDC dc, int points, int weight) {
    LOGFONTW font{};
    // The display's DPI: a per-monitor aware window's device context gives
    // the system's.
    HWND window = ::WindowFromDC(dc);
    font.lfHeight = -::MulDiv(points, window ? dpi::OfWindow(window) : ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    font.lfWeight = weight;
    wcscpy_s(font.lfFaceName, L"Arial");
    return ::CreateFontIndirectW(&font);
}

void ShowAboutBox(HWND owner, bool rightToLeft) {
    CAboutDlg box(app::Text(txt::ProgramName));
    box.Run(owner, rightToLeft);
}

CAboutDlg::CAboutDlg(std::wstring programName) : programName_(std::move(programName)) {}

CAboutDlg::~CAboutDlg() = default;

INT_PTR CAboutDlg::Run(HWND owner, bool rightToLeft) {
    return RunModal(app::Instance(), rightToLeft ? IDD_ABOUT_RTL : IDD_ABOUT, owner);
}

bool CAboutDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    if (message != WM_CTLCOLORSTATIC) return false;
    result = OnCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    return true;
}

INT_PTR CAboutDlg::OnInit() {
    objects_ = std::make_unique<GdiObjects>();
    LoadBackground(dpi::OfWindow(hwnd_));
    ::SetWindowTextW(hwnd_, app::Text(txt::AboutTitle).c_str());
    FitNameHeight();
    // The version is Latin letters and digits: in a right-to-left box it is
    // kept as one left-to-right run, or it breaks up around the label.
    const bool mirrored = (::GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    const std::wstring number = mirrored ? L"\u202A" + std::wstring(kVersion) + L"\u202C" : kVersion;
    const std::wstring version = app::Text(txt::VersionLabel) + L" " + number;
    ::SetDlgItemTextW(hwnd_, IDC_ABOUT_VERSION, version.c_str());
    ::SetDlgItemTextW(hwnd_, IDC_ABOUT_COPYRIGHT,
                      cvn::FormatText(app::Text(txt::Copyright), {kFirstCopyrightYear}).c_str());
    ::SetDlgItemTextW(hwnd_, IDC_ABOUT_NOTICE, app::Text(txt::LegalNotice).c_str());
    return TRUE;
}

// Another display: the picture drawn for it, and fonts made anew at its DPI
// when the lines next draw.
void CAboutDlg::OnDpiChanged(UINT dpi) {
    if (!objects_) return;
    objects_->name.reset();
    objects_->version.reset();
    objects_->other.reset();
    LoadBackground(dpi);
}

void CAboutDlg::LoadBackground(UINT dpi) {
    cvn::UniqueBitmap picture(dpi::LoadBitmapFor(app::Instance(), IDB_ABOUT, dpi));
    ::SendDlgItemMessageW(hwnd_, IDC_ABOUT_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
                          reinterpret_cast<LPARAM>(picture.get()));
    objects_->background = std::move(picture);  // the one shown before goes now
}

// The name takes the height it needs in its large font, growing or shrinking
// upwards: its bottom edge stays where the template puts it.
void CAboutDlg::FitNameHeight() {
    HWND name = ::GetDlgItem(hwnd_, IDC_ABOUT_NAME);
    if (name == nullptr) return;
    RECT place{};
    ::GetWindowRect(name, &place);
    ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&place), 2);
    ::SetWindowTextW(name, programName_.c_str());

    RECT client{};
    ::GetClientRect(name, &client);
    RECT needed{0, 0, client.right, 0};
    {
        cvn::WindowDc dc(name);
        cvn::UniqueFont measuring(CreateAboutFont(dc.get(), kNamePoints, FW_BOLD));
        cvn::SelectObjectScope select(dc.get(), measuring.get());
        ::DrawTextW(dc.get(), programName_.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK);
    }
    const int height = needed.bottom - needed.top;
    ::MoveWindow(name, place.left, place.bottom - height, place.right - place.left, height, TRUE);
}

INT_PTR CAboutDlg::OnCtlColorStatic(HDC dc, HWND control) {
    if (objects_) {
        cvn::UniqueFont* font = &objects_->other;
        int points = kOtherPoints;
        int weight = FW_NORMAL;
        switch (::GetDlgCtrlID(control)) {
            case IDC_ABOUT_NAME:
                font = &objects_->name;
                points = kNamePoints;
                weight = FW_BOLD;
                break;
            case IDC_ABOUT_VERSION:
                font = &objects_->version;
                points = kVersionPoints;
                weight = FW_BOLD;
                break;
            default:
                break;
        }
        if (!*font) font->reset(CreateAboutFont(dc, points, weight));
        // A static control may draw with the font it was given (the dialog's)
        // whatever is selected here: every control that uses a font gets it,
        // the lines that share one too.
        if (reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)) != font->get())
            ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font->get()), FALSE);
        ::SelectObject(dc, font->get());
    }
    ::SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
    ::SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<INT_PTR>(::GetStockObject(NULL_BRUSH));
}

void CAboutDlg::OnCancel() {
    // The controls let go of the picture and the fonts before they are deleted.
    ::SendDlgItemMessageW(hwnd_, IDC_ABOUT_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, 0);
    const WPARAM dialogFont = static_cast<WPARAM>(::SendMessageW(hwnd_, WM_GETFONT, 0, 0));
    for (int id : {IDC_ABOUT_PICTURE, IDC_ABOUT_NAME, IDC_ABOUT_VERSION, IDC_ABOUT_COPYRIGHT, IDC_ABOUT_NOTICE}) {
        ::SendDlgItemMessageW(hwnd_, id, WM_SETFONT, dialogFont, FALSE);
    }
    objects_.reset();
    End(1);
}
