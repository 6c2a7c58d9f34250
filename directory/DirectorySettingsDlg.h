#pragma once
// The directory's settings: where to search, what to read, how to sign in.
// Test tries them on the directory off the window's thread and says what it
// found; OK saves them for the user. Settings an administrator set show
// read-only.
#include <windows.h>
#include <memory>
#include <string>

#include "controls/DialogBase.h"
#include "directory/DirectorySettings.h"

class CDirectorySettingsDlg : public DialogBase {
public:
    // The test's report, posted by the test's thread.
    static constexpr UINT kTestDoneMessage = WM_APP + 0x45;

    explicit CDirectorySettingsDlg(DirectorySettings settings);
    ~CDirectorySettingsDlg() override;

    // Runs modally over `owner` (the mirrored template for right to left);
    // IDOK or IDCANCEL.
    INT_PTR Run(HWND owner);

    bool saved = false;           // OK wrote the settings
    DirectorySettings settings;   // as shown at the start, as saved after OK

protected:
    INT_PTR OnInit() override;
    void OnCommand(int id, int code) override;
    void OnOK() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    struct TestRun;
    void SetTexts();
    void Show(const DirectorySettings& shown);
    void ShowPreset(DirectoryPreset preset);
    // The settings as the controls hold them; a typed password sealed.
    DirectorySettings Read() const;
    void UpdateSignIn();
    void StartTest();
    void ShowTestReport();

    const bool rightToLeft_;
    std::shared_ptr<TestRun> test_;  // the test running, shared with its thread
};
