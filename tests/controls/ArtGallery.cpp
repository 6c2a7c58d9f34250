// Shows the program's artwork the way the program draws it, for people to
// look at: every button picture on a live bitmap button (enabled, disabled
// and pressed), the check boxes, and the larger pictures.
//
//   art_gallery [plain] [rtl]    the gallery (plain: without the theme)
//   art_gallery about [rtl]      the About box
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/CheckList.h"
#include "controls/DisplayScale.h"
#include "controls/DialogBase.h"
#include "controls/ThemeLibrary.h"
#include "controls/TransparentPicture.h"
#include "resources/BitmapRes.h"
#include "shell/About.h"
#include "shell/services/AppState.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/TestSeams.h"
#include "shell/util/TextResourceLoader.h"
#include "tests/controls/TestDialogsRes.h"

namespace {

// One row of the gallery. A disabled id of 0 means there is no picture for that state, and the
// label is printed under the three buttons made from the row.
struct ButtonArt {
    UINT normal;
    UINT disabled;
    const wchar_t* label;
    bool arrow = false;  // the entry dialog's smaller picture area
};

// Build lays these out five to a row, so the fifteen entries fill three rows. The last row starts
// at y = 67 and its labels end at 91, just above the list at y = 100. A sixteenth entry would
// start a row at y = 97 and run into the list.
const ButtonArt kButtons[] = {
    {IDB_NEW_ENTRY, IDB_NEW_ENTRY_DISABLED, L"256"},
    {IDB_NEW_GROUP, IDB_NEW_GROUP_DISABLED, L"258"},
    {IDB_PROPERTIES, IDB_PROPERTIES_DISABLED, L"260"},
    {IDB_DELETE, IDB_DELETE_DISABLED, L"262"},
    {IDB_FILE_MENU, IDB_FILE_MENU_DISABLED, L"264"},
    {IDB_COPY_PERSONAL, IDB_COPY_PERSONAL_DISABLED, L"266"},
    {IDB_HELP, 0, L"248"},
    {IDB_ADD_MEMBERS, IDB_ADD_MEMBERS_DISABLED, L"273"},
    {IDB_ADD_ENTRIES, IDB_ADD_ENTRIES_DISABLED, L"272"},
    {IDB_REMOVE_MEMBERS, IDB_REMOVE_MEMBERS_DISABLED, L"271"},
    {IDB_MOVE_UP, IDB_MOVE_UP_DISABLED, L"180"},
    {IDB_MOVE_DOWN, IDB_MOVE_DOWN_DISABLED, L"174"},
    {IDB_BROWSE, IDB_BROWSE_DISABLED, L"224"},
    {IDB_PREVIOUS_ENTRY, 0, L"188", true},
    {IDB_NEXT_ENTRY, 0, L"189", true},
};

const UINT kPictures[] = {IDB_HEADER, IDB_HEADER_IMPORT, IDB_HEADER_EXPORT, IDB_CONVERT};

// Button ids run on from here in the order of buttons_, so 100 + index leads back to the
// BitmapButton. With three buttons for each of the fifteen rows they span 100 to 144. Ids of other
// controls have to stay outside that span.
constexpr int kFirstButtonId = 100;
constexpr int kListId = 90;

// Build creates the controls in OnInit. After that the dialog only answers messages: WM_DRAWITEM
// is passed to the object that draws the control, and WM_PAINT draws the larger pictures straight
// onto the dialog.
class Gallery : public DialogBase {
protected:
    INT_PTR OnInit() override {
        Build();
        return TRUE;
    }
    void OnCancel() override { End(0); }
    // Its own drawing, not the base's: the third column shows the pressed look.
    bool OnMessage(UINT message, WPARAM, LPARAM lParam, INT_PTR& result) override {
        switch (message) {
            case WM_DRAWITEM: {
                auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                // The list is tested first and gets its own message back, because its check boxes
                // are drawn by the procedure that checks_ installed on it. For other controls the
                // id becomes an index by unsigned subtraction: an id below 100 wraps to a huge
                // number and fails the size test, as does one past the last button.
                if (item->CtlID == kListId) {
                    ::SendMessageW(item->hwndItem, WM_DRAWITEM, item->CtlID, lParam);
                } else if (size_t index = item->CtlID - kFirstButtonId; index < buttons_.size()) {
                    // Build makes three buttons per picture, so index % 3 is the look: id 102
                    // gives index 2, the pressed one. Nobody holds that button down, so the
                    // selected state is added by hand before drawing.
                    if (index % 3 == 2) item->itemState |= ODS_SELECTED;
                    buttons_[index]->DrawButton(*item);
                }
                result = TRUE;
                return true;
            }
            case WM_PAINT:
                Paint();
                result = TRUE;
                return true;
            default:
                return false;
        }
    }

private:
    // Takes left, top, right and bottom in dialog units. The rectangle is a copy, so it can be
    // turned into pixels in place, and width and height are taken only after that.
    HWND Child(const wchar_t* cls, const wchar_t* text, DWORD style, int id, RECT units) {
        ::MapDialogRect(hwnd_, &units);
        // For a child window the menu argument carries the control id. A new control starts with
        // the system font, hence the WM_SETFONT below that gives it the dialog's.
        HWND child = ::CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, units.left, units.top,
                                       units.right - units.left, units.bottom - units.top, hwnd_,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), app::Instance(), nullptr);
        ::SendMessageW(child, WM_SETFONT, ::SendMessageW(hwnd_, WM_GETFONT, 0, 0), TRUE);
        return child;
    }

    void Build() {
        int n = 0;
        for (const ButtonArt& art : kButtons) {
            // Entry 7, IDB_ADD_MEMBERS, lands in column 2 of row 1, at x = 123 and y = 37 in
            // dialog units.
            const int column = n % 5, row = n / 5;
            const int x = 7 + column * 58, y = 7 + row * 30;
            for (int look = 0; look < 3; ++look) {
                // Read before the push_back below, so the id is always 100 plus the index this
                // button is about to get. Moving the push_back up would shift every id by one
                // against OnMessage.
                const int id = kFirstButtonId + static_cast<int>(buttons_.size());
                HWND button = Child(L"Button", L"", BS_OWNERDRAW, id, {x + look * 17, y, x + look * 17 + 15, y + 14});
                // Held by pointer because attaching stores the object's address in the button
                // window. Objects kept directly in the vector would move when it grows.
                auto bitmapButton = std::make_unique<BitmapButton>();
                // The sizes have to be set before AttachButton, which resizes the window and works
                // out the picture area from them.
                if (art.arrow) {
                    bitmapButton->SetButtonSize(24, 23);
                    bitmapButton->SetPictureBox(14, 11);
                }
                bitmapButton->LoadBitmaps(art.normal, art.disabled);
                bitmapButton->AttachButton(hwnd_, button);
                // Disabling the real window makes the system report ODS_DISABLED in its draw
                // message, so unlike the pressed look this one needs no help in OnMessage.
                if (look == 1) ::EnableWindow(button, FALSE);
                buttons_.push_back(std::move(bitmapButton));
            }
            Child(L"Static", art.label, SS_LEFT, -1, {x, y + 16, x + 50, y + 24});
            ++n;
        }
        // An owner-drawn list keeps the text of its items only with LBS_HASSTRINGS. LBS_SORT is
        // left out, so the items stay in the order they are added.
        HWND list = Child(L"ListBox", L"", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_BORDER, kListId,
                          {7, 100, 120, 130});
        checks_.Install(list);
        for (const wchar_t* text : {L"Checked", L"Not checked"}) {
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        // Item 0 is "Checked", the first string added. The second keeps its initial state, off.
        checks_.SetItemCheck(0, 1);
        for (UINT id : kPictures) {
            pictures_.emplace_back();
            pictures_.back().LoadPicture(app::Instance(), id, dpi::OfWindow(hwnd_));
        }
        strip_.LoadPicture(app::Instance(), IDB_CHECK_STRIP, dpi::OfWindow(hwnd_));
        Child(L"Static", L"229  208  250  252  247", SS_LEFT, -1, {130, 100, 290, 108});
    }

    void Paint() {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(hwnd_, &paint);
        // Only the corner counts, so right and bottom stay 0. It lies right of the list, which
        // ends at 120, and below the number line, which ends at 108. From here on x is in pixels.
        RECT at{130, 110, 0, 0};
        ::MapDialogRect(hwnd_, &at);
        int x = at.left;
        // The strip is copied whole, with no colour left out, while the pictures after it let the
        // dialog show through.
        Blit(dc, strip_, x, at.top, false);
        x += strip_.size().cx + 10;
        for (const TransparentPicture& picture : pictures_) {
            Blit(dc, picture, x, at.top, true);
            x += picture.size().cx + 10;
        }
        ::EndPaint(hwnd_, &paint);
    }

    static void Blit(HDC dc, const TransparentPicture& picture, int x, int y, bool transparent) {
        // The picture keeps ownership of its bitmap. It is only selected into a temporary context,
        // and the old object goes back before that context is deleted, so the bitmap is free to be
        // selected again at the next paint.
        HDC memory = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(memory, picture.bitmap());
        const SIZE size = picture.size();
        if (transparent) {
            ::TransparentBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, size.cx, size.cy, picture.transparentColour());
        } else {
            ::BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
        }
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    }

    std::vector<std::unique_ptr<BitmapButton>> buttons_;
    std::vector<TransparentPicture> pictures_;
    TransparentPicture strip_;
    CheckList checks_;
};

// Looks for a whole argument with exactly this spelling and case. The order on the command line
// makes no difference.
bool HasArgument(const wchar_t* name) {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    bool found = false;
    // Starts at 1 because argument 0 is the program itself. The array and its strings are one
    // block, so the single LocalFree below releases both.
    for (int i = 1; i < count; ++i) found = found || std::wstring(arguments[i]) == name;
    ::LocalFree(arguments);
    return found;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    app::Current().instance = instance;
    TextResourceLoader::Initialize(cvn::BuildTextLibraryPath(cvn::GetModuleFolder(instance),
                                                             TextResourceLoader::GetCurrentUserUILanguage()),
                                   false);
    const bool rightToLeft = HasArgument(L"rtl");
    if (HasArgument(L"plain")) test_seams::SetThemeLibraryMissing(true);
    if (HasArgument(L"about")) {
        ShowAboutBox(nullptr, rightToLeft);
        return 0;
    }
    Gallery gallery;
    gallery.RunModal(instance, rightToLeft ? IDD_TEST_GALLERY_RTL : IDD_TEST_GALLERY, nullptr);
    return 0;
}
