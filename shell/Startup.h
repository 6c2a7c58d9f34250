#pragma once
// Start-up, the hidden owner window and the message loop.
#include <windows.h>
#include <memory>
#include <string>

#include "shell/CommandLine.h"
#include "shell/util/ScopedHandles.h"

class CPhoneBookDlg;

// Path of the language text library: the printer's when a printer is named,
// it can be opened and its library is installed; otherwise the user's
// interface language's.
std::wstring ChooseTextLibrary(const std::wstring& printerName);

// The help path template: the -h value, or the registry's HelpPath when that
// is blank.
std::wstring ResolveHelpPath(const std::wstring& optionValue);

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Reads the options, loads the texts, creates the hidden window and the
    // main dialog. False when the hidden window cannot be created.
    bool Start(HINSTANCE instance, const std::wstring& arguments);
    // Runs until the quit message; returns its exit code.
    int RunMessageLoop();
    // Handles the messages waiting now as the loop does (accelerators, dialog
    // keys, dispatch); false once the quit message came.
    bool DispatchPending();
    // Destroys the windows and frees the main window object.
    void Finish();

    const StartupOptions& options() const { return options_; }
    HWND hiddenWindow() const;
    HWND mainWindow() const;

private:
    // One message through the accelerators and the main dialog, or dispatched.
    void Handle(MSG& msg);

    StartupOptions options_;
    std::unique_ptr<CPhoneBookDlg> mainDialog_;
    cvn::UniqueAccelerators accelerators_;
};

// The whole run: start, loop, finish. Always 0, as the fax client expects.
int RunApplication(HINSTANCE instance, const std::wstring& arguments);
