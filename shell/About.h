#pragma once
// The About box: the program's name, version and legal notices in white on
// the About picture. It has no buttons and closes through its caption.
#include <windows.h>
#include <memory>
#include <string>

#include "controls/DialogBase.h"

// Runs the About box modally (the mirrored template for right to left).
void ShowAboutBox(HWND owner, bool rightToLeft);

// "Arial" of `points` size and `weight` for the device of `dc`.
HFONT CreateAboutFont(HDC dc, int points, int weight);

class CAboutDlg : public DialogBase {
public:
    // `programName` is what the name line shows (text 412 for the program).
    explicit CAboutDlg(std::wstring programName);
    ~CAboutDlg() override;

    INT_PTR Run(HWND owner, bool rightToLeft);

protected:
    INT_PTR OnInit() override;
    // The picture and fonts of the box, made for the new display.
    void OnDpiChanged(UINT dpi) override;
    // No buttons: Enter and Escape do nothing; the close box ends it with 1.
    void OnCommand(int, int) override {}
    void OnCancel() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    struct GdiObjects;  // the picture and the three fonts

    void LoadBackground(UINT dpi);
    void FitNameHeight();
    INT_PTR OnCtlColorStatic(HDC dc, HWND control);

    std::wstring programName_;
    std::unique_ptr<GdiObjects> objects_;
};
