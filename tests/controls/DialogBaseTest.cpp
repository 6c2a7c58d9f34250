// The dialog base: how the two forms end, which hook a message reaches, the
// picture buttons it draws, and that whatever a hook throws is caught at the
// procedure and fails the test it happened in.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/DialogBase.h"
#include "controls/ResultDialog.h"
#include "resources/BitmapRes.h"
#include "resources/ResultDialogRes.h"
#include "shell/util/CaughtFailures.h"
#include "tests/controls/HostDialog.h"
#include "tests/controls/PixelCanvas.h"
#include "tests/controls/TestDialogsRes.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

constexpr UINT kProbe = WM_APP + 1;

// A modal dialog on the host template that posts `actions` to itself once up
// and records which hook each message reached.
class Probe : public DialogBase {
public:
    std::vector<UINT> actions;                 // posted after WM_INITDIALOG, in order
    std::function<void(const char*)> thrower;  // called in every hook with its name
    std::vector<std::string> hooks;

    INT_PTR Run() { return RunModal(::GetModuleHandleW(nullptr), IDD_TEST_HOST, nullptr); }

protected:
    INT_PTR OnInit() override {
        for (UINT action : actions) {
            if (action == WM_CLOSE || action == kProbe) ::PostMessageW(hwnd_, action, 0, 0);
            else ::PostMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(action, BN_CLICKED), 0);
        }
        Hook("init");
        return TRUE;
    }
    void OnCommand(int id, int code) override {
        Hook(id == IDC_HOST_OTHER ? "command" : "command ok/cancel");
        DialogBase::OnCommand(id, code);
    }
    void OnOK() override {
        Hook("ok");
        DialogBase::OnOK();
    }
    void OnCancel() override {
        Hook("cancel");
        DialogBase::OnCancel();
    }
    bool OnMessage(UINT message, WPARAM, LPARAM, INT_PTR&) override {
        if (message == kProbe) Hook("message");
        return false;
    }

private:
    void Hook(const char* name) {
        hooks.push_back(name);
        if (thrower) thrower(name);
    }
};

TEST(DialogBase, OkCancelAndTheCloseBoxEndTheModalFormThroughTheirHooks) {
    struct Case {
        const char* name;
        std::vector<UINT> actions;
        INT_PTR result;
        std::vector<std::string> hooks;
    } cases[] = {
        {"OK", {IDOK}, IDOK, {"init", "command ok/cancel", "ok"}},
        {"Cancel (also Escape)", {IDCANCEL}, IDCANCEL, {"init", "command ok/cancel", "cancel"}},
        {"the close box", {WM_CLOSE}, IDCANCEL, {"init", "cancel"}},
        {"another button, then OK", {IDC_HOST_OTHER, kProbe, IDOK}, IDOK,
         {"init", "command", "message", "command ok/cancel", "ok"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        probe.actions = c.actions;
        EXPECT_EQ(probe.Run(), c.result);
        EXPECT_EQ(probe.hooks, c.hooks);
        EXPECT_EQ(probe.hwnd(), nullptr);  // let go at WM_NCDESTROY
    }
}

TEST(DialogBase, TheModelessFormKeepsTheObjectInItsUserDataAndEndsByBeingDestroyed) {
    {
        ts::HostDialog host;  // records its commands: Cancel does not end it
        HWND window = host.hwnd();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&host));
        ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(::IsWindow(window));
        EXPECT_EQ(host.commands.size(), 1u);
        ::SendMessageW(window, WM_CLOSE, 0, 0);  // the close box: OnCancel, which ends it
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_EQ(host.hwnd(), nullptr);
    }
    // An object that goes first takes its window with it.
    HWND window = nullptr;
    {
        ts::HostDialog host;
        window = host.hwnd();
        ASSERT_TRUE(::IsWindow(window));
    }
    EXPECT_FALSE(::IsWindow(window));
}

TEST(DialogBase, DrawsTheRegisteredPictureButtonWhenItsConditionHolds) {
    constexpr COLORREF kUntouched = RGB(0xFF, 0x00, 0xFF);
    for (bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "not drawn now");
        ts::HostDialog host;
        BitmapButton button;
        ASSERT_TRUE(button.AttachToControl(host.hwnd(), IDC_HOST_BUTTON, IDB_HELP));
        host.UsePictureButton(button, [drawn] { return drawn; });

        RECT r{};
        ::GetClientRect(host.button(), &r);
        ts::PixelCanvas canvas(r.right, r.bottom, kUntouched);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = IDC_HOST_BUTTON;
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = host.button();
        item.hDC = canvas.dc();
        item.rcItem = r;
        ::SendMessageW(host.hwnd(), WM_DRAWITEM, IDC_HOST_BUTTON, reinterpret_cast<LPARAM>(&item));
        int touched = 0;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) touched += canvas.At(x, y) != kUntouched;
        if (drawn) {
            EXPECT_GT(touched, r.right * r.bottom / 2);
        } else {
            EXPECT_EQ(touched, 0);
        }
    }
}

TEST(DialogBase, WhatAHookThrowsIsReportedAndFailsTheTest) {
    struct Case {
        const char* name;
        const char* hook;    // the hook that throws
        bool standard;       // a std::exception, or something else
        const char* report;  // what the failure names
    } cases[] = {
        {"OnInit", "init", true, "message 0x0110: thrown in init"},
        {"OnCommand", "command", true, "message 0x0111: thrown in command"},
        {"OnMessage", "message", true, "message 0x8001: thrown in message"},
        {"OnOK, not a std::exception", "ok", false, "message 0x0111: an exception of unknown type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        probe.actions = {IDC_HOST_OTHER, kProbe, IDOK, IDCANCEL};
        probe.thrower = [&c](const char* hook) {
            if (std::string(hook) != c.hook) return;
            if (c.standard) throw std::runtime_error(std::string("thrown in ") + hook);
            throw 42;
        };
        const unsigned long before = cvn::CaughtFailureCount();
        testing::TestPartResultArray failures;
        INT_PTR result = 0;
        {
            testing::ScopedFakeTestPartResultReporter intercept(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
            result = probe.Run();
        }
        EXPECT_EQ(cvn::CaughtFailureCount(), before + 1);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(c.report), std::string::npos)
            << failures.GetTestPartResult(0).message();
        // The dialog goes on: a throwing OK leaves it to the Cancel after it.
        EXPECT_EQ(result, std::string(c.hook) == "ok" ? IDCANCEL : IDOK);
    }
}

TEST(ResultDialog, EndsAsItsClosingSays) {
    enum class Way { kButton, kEscape, kCloseBox };
    struct Case {
        const char* name;
        CResultDialog::Closing closing;
        Way way;
        bool ends;
        INT_PTR result;  // after the way, or after the button when the way does not end it
    } cases[] = {
        {"store: button", CResultDialog::Closing::kAnyWay, Way::kButton, true, 1},
        {"store: Escape", CResultDialog::Closing::kAnyWay, Way::kEscape, true, 1},
        {"store: close box", CResultDialog::Closing::kAnyWay, Way::kCloseBox, true, 1},
        {"import: button", CResultDialog::Closing::kButtonOnly, Way::kButton, true, 0},
        {"import: Escape", CResultDialog::Closing::kButtonOnly, Way::kEscape, false, 0},
        {"import: close box", CResultDialog::Closing::kButtonOnly, Way::kCloseBox, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ts::DialogDriver driver;
        bool ended = false;
        std::wstring caption, text, button;
        bool icon = false, buttonFocused = false;
        driver.Then([&](HWND d) {
            caption = ts::TextOf(d);
            text = ts::ItemText(d, IDC_RESULT_TEXT);
            button = ts::ItemText(d, IDC_RESULT_BUTTON);
            icon = ::SendDlgItemMessageW(d, IDC_RESULT_ICON, STM_GETICON, 0, 0) != 0;
            buttonFocused = ::GetFocus() == ::GetDlgItem(d, IDC_RESULT_BUTTON);
            switch (c.way) {
                case Way::kButton: ::SendMessageW(d, WM_COMMAND, IDC_RESULT_BUTTON, 0); break;
                case Way::kEscape: ::SendMessageW(d, WM_COMMAND, IDCANCEL, 0); break;
                case Way::kCloseBox: ::SendMessageW(d, WM_CLOSE, 0, 0); break;
            }
            ended = !::IsWindowVisible(d);
            if (!ended) ::SendMessageW(d, WM_COMMAND, IDC_RESULT_BUTTON, 0);
        });
        CResultDialog dialog(L"Title", L"What happened", L"Fine", c.closing);
        EXPECT_TRUE(dialog.Run(nullptr));
        EXPECT_EQ(driver.pending(), 0u);
        EXPECT_EQ(ended, c.ends);
        EXPECT_EQ(dialog.endedWith, c.result);
        EXPECT_EQ(caption, L"Title");
        EXPECT_EQ(text, L"What happened");
        EXPECT_EQ(button, L"Fine");
        EXPECT_TRUE(icon);
        if (c.closing == CResultDialog::Closing::kButtonOnly) {
            EXPECT_TRUE(buttonFocused);
        }
    }
}

}  // namespace
