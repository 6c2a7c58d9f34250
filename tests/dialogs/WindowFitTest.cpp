// Every dialog holds its controls, and every control its text, as a user
// sees them: each window brought up the way the program brings it up, from
// its real template, in the language of the run (English, and Hebrew right
// to left). The main window and the About box have checks of their own.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "shell/util/ScopedHandles.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/program/WindowTour.h"

namespace ts = testing_support;

namespace {

std::string Describe(HWND control) {
    return ts::Narrow(ts::ClassOf(control)) + " " + std::to_string(::GetDlgCtrlID(control)) + " \"" +
           ts::Narrow(ts::TextOf(control)) + "\"";
}

RECT ScreenRect(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

// The size `text` takes in the control's own font: wrapped at `width` when
// `wrap`, else on one line.
SIZE TextSize(HWND control, const std::wstring& text, int width, UINT flags) {
    cvn::WindowDc dc(control);
    cvn::SelectObjectScope font(dc.get(), reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r{0, 0, width, 0};
    ::DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &r, flags | DT_CALCRECT | DT_EXPANDTABS);
    return {r.right - r.left, r.bottom - r.top};
}

std::string Needs(HWND control, const std::wstring& text, SIZE needed, int width, int height) {
    return Describe(control) + (text == ts::TextOf(control) ? "" : " item \"" + ts::Narrow(text) + "\"") + " needs " +
           std::to_string(needed.cx) + " x " + std::to_string(needed.cy) + " pixels, has " + std::to_string(width) +
           " x " + std::to_string(height);
}

// A drop-down list shows its choice in its box and every choice in its list,
// both as wide as the box less its button.
std::string ChoicesMisfit(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetComboBoxInfo(combo, &info)) return Describe(combo) + " gives no layout";
    const int width = info.rcItem.right - info.rcItem.left;
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring item(static_cast<size_t>(::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), L'\0');
        ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        const SIZE needed = TextSize(combo, item, width, DT_SINGLELINE | DT_NOPREFIX);
        if (needed.cx > width) return Needs(combo, item, needed, width, info.rcItem.bottom - info.rcItem.top);
    }
    return {};
}

// What of the control's text does not fit it; empty when all of it does.
std::string TextMisfit(HWND control) {
    const std::wstring kind = ts::ClassOf(control);
    if (_wcsicmp(kind.c_str(), L"ComboBox") == 0) return ChoicesMisfit(control);
    const std::wstring text = ts::TextOf(control);
    if (text.empty()) return {};
    const LONG style = static_cast<LONG>(::GetWindowLongPtrW(control, GWL_STYLE));
    RECT client{};
    ::GetClientRect(control, &client);
    int width = client.right, height = client.bottom;
    UINT flags = 0;
    if (_wcsicmp(kind.c_str(), L"Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE)
            return {};
        flags = (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) ? DT_SINGLELINE : DT_WORDBREAK;
        if (style & SS_NOPREFIX) flags |= DT_NOPREFIX;
    } else if (_wcsicmp(kind.c_str(), L"Button") == 0) {
        const LONG type = style & BS_TYPEMASK;
        if (type == BS_OWNERDRAW || type == BS_GROUPBOX || (style & (BS_BITMAP | BS_ICON))) return {};
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
            width -= 2 * (::GetSystemMetrics(SM_CXEDGE) + 1);  // the button's raised frame and focus rectangle
        } else {
            width -= ::GetSystemMetrics(SM_CXMENUCHECK) + ::GetSystemMetrics(SM_CXEDGE);  // the box and its gap
        }
        flags = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    } else if (_wcsicmp(kind.c_str(), L"Edit") == 0 && (style & ES_MULTILINE) && (style & ES_READONLY)) {
        RECT format{};
        ::SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        width = format.right - format.left;
        height = format.bottom - format.top;
        flags = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
    } else {
        return {};  // what a user types scrolls in its box
    }
    const SIZE needed = TextSize(control, text, width, flags);
    if (needed.cx <= width && needed.cy <= height) return {};
    return Needs(control, text, needed, width, height);
}

// Every visible control: inside the dialog's client area, clear of the
// other visible controls, and showing its whole text.
std::vector<std::string> Misfits(HWND dialog) {
    std::vector<std::string> found;
    const RECT area = ts::ClientAreaOnScreen(dialog);
    std::vector<HWND> shown;
    for (HWND w = ::GetWindow(dialog, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
        if (::IsWindowVisible(w)) shown.push_back(w);
    for (size_t i = 0; i < shown.size(); ++i) {
        const RECT r = ScreenRect(shown[i]);
        if (r.left < area.left || r.right > area.right || r.top < area.top || r.bottom > area.bottom)
            found.push_back(Describe(shown[i]) + " runs past the dialog's edge");
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const RECT other = ScreenRect(shown[j]);
            RECT both{};
            if (::IntersectRect(&both, &r, &other))
                found.push_back(Describe(shown[i]) + " overlaps " + Describe(shown[j]));
        }
        const std::string text = TextMisfit(shown[i]);
        if (!text.empty()) found.push_back(text);
        // A list's columns fit it: no horizontal bar hides its last row.
        if (_wcsicmp(ts::ClassOf(shown[i]).c_str(), WC_LISTVIEWW) == 0) {
            const std::string columns = ts::ColumnsMisfit(shown[i]);
            if (!columns.empty()) found.push_back(Describe(shown[i]) + ":" + columns);
        }
    }
    return found;
}

class WindowFit : public WindowTour, public testing::WithParamInterface<std::string> {};

TEST_P(WindowFit, HoldsItsControlsAndTheirTexts) {
    const Stop* stop = Find(GetParam());
    ASSERT_NE(stop, nullptr);
    std::vector<std::string> misfits;
    ASSERT_TRUE(Visit(*stop, [&](HWND window) { misfits = Misfits(window); })) << "the window never came up";
    std::string list;
    for (const auto& m : misfits) list += "\n  " + m;
    EXPECT_TRUE(misfits.empty()) << GetParam() << ":" << list;
}

std::vector<std::string> Dialogs() {
    std::vector<std::string> names;
    for (const auto& stop : WindowTour::Stops()) {
        const std::string name = stop.name;
        // The system's message box is not ours to lay out; the main window
        // (in any state) and the About box are checked in their own tests.
        if (stop.ownTemplate && name.rfind("main-window", 0) != 0 && name != "about-box") names.push_back(name);
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, WindowFit, testing::ValuesIn(Dialogs()), WindowTour::TestName);

}  // namespace
