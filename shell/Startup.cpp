#include "shell/Startup.h"

#include "controls/DialogBase.h"
#include "mainwindow/PhoneBookDlg.h"
#include "shell/About.h"
#include "resources/AppRes.h"
#include "resources/MainDialogRes.h"
#include "shell/services/ActivationContext.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/UiSeams.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/OperatingSystem.h"
#include "shell/util/Printer.h"
#include "shell/util/RegistryKey.h"
#include "shell/util/TextResourceLoader.h"

namespace {

// Used only when the text library gives no class name, so that the program
// still comes up (with empty texts) instead of ending without a word.
const wchar_t kFallbackClassName[] = L"CorvanePhonebookHidden";

LRESULT CALLBACK HiddenWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            ::PostQuitMessage(0);
            if (app::Current().mainWindow) ::DestroyWindow(app::Current().mainWindow);
            return 0;
        case WM_CLOSE:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

std::wstring ChooseTextLibrary(const std::wstring& printerName) {
    if (!printerName.empty()) {
        cvn::Printer printer;
        if (printer.CreateHandle(printerName)) {
            std::wstring path = TextResourceLoader::GenerateTextDllFilePath(printer.GetPrinterHandle(false));
            if (cvn::OperatingSystem::FileExists(path)) return path;
        }
        // No printer, or no text library for its language: the interface
        // language serves rather than a window of empty texts.
    }
    return cvn::BuildTextLibraryPath(cvn::GetModuleFolder(app::Instance()),
                                     TextResourceLoader::GetCurrentUserUILanguage());
}

std::wstring ResolveHelpPath(const std::wstring& optionValue) {
    if (!cvn::IsBlank(optionValue)) return optionValue;
    cvn::RegistryKey key;
    if (!key.OpenRegistryKey(HKEY_LOCAL_MACHINE, L"Software\\Corvane\\PhoneBookAppHelpPath", KEY_READ)) return {};
    return key.GetStringValue(L"HelpPath", L"");
}

Application::Application() = default;

Application::~Application() {
    Finish();
}

HWND Application::hiddenWindow() const {
    return app::Current().hiddenWindow;
}

HWND Application::mainWindow() const {
    return app::Current().mainWindow;
}

bool Application::Start(HINSTANCE instance, const std::wstring& arguments) {
    app::State& state = app::Current();
    state.instance = instance;
    ui::SetEnding(false);

    options_ = ParseCommandLine(arguments);
    state.helpPath = options_.phonebookPath.empty() ? std::wstring() : ResolveHelpPath(options_.helpPath);

    std::wstring textLibrary = ChooseTextLibrary(options_.printerName);
    TextResourceLoader::Initialize(textLibrary, false);
    state.language.LoadDll(textLibrary);

    state.windowClassName = state.language.LoadStringW(txt::WindowClassName);
    if (state.windowClassName.empty()) state.windowClassName = kFallbackClassName;

    {
        ActivationContext::Scope scope;
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = HiddenWindowProc;
        wc.hInstance = instance;
        wc.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP));
        wc.hIconSm = wc.hIcon;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = state.windowClassName.c_str();
        ::RegisterClassExW(&wc);  // already registered by an earlier run in this process is fine
        state.hiddenWindow = ::CreateWindowExW(0, state.windowClassName.c_str(), state.windowClassName.c_str(),
                                               WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr,
                                               nullptr, instance, nullptr);
    }
    if (state.hiddenWindow == nullptr) return false;
    ::ShowWindow(state.hiddenWindow, SW_HIDE);
    ::UpdateWindow(state.hiddenWindow);

    MainWindowInputs inputs;
    inputs.phonebookPath = options_.phonebookPath;
    inputs.personalPath = options_.personalPath;
    inputs.fixedFile = options_.fixedFile;
    inputs.sharedFile = options_.sharedFile;
    inputs.showAbout = &ShowAboutBox;
    mainDialog_ = std::make_unique<CPhoneBookDlg>(std::move(inputs));
    accelerators_.reset(::LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS)));
    {
        ActivationContext::Scope scope;
        state.mainWindow = mainDialog_->CreateModeless(instance, app::Template(IDD_MAIN, IDD_MAIN_RTL),
                                                       state.hiddenWindow);
    }
    if (state.mainWindow) ::ShowWindow(state.mainWindow, SW_SHOW);
    return true;
}

void Application::Handle(MSG& msg) {
    HWND main = app::Current().mainWindow;
    if (main && accelerators_ && ::TranslateAcceleratorW(main, accelerators_.get(), &msg)) return;
    if (main && ::IsDialogMessageW(main, &msg)) return;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}

int Application::RunMessageLoop() {
    MSG msg{};
    for (;;) {
        // Beside the messages, the notification that the open book's folder
        // changed (the main window sets it); waited for here, so no second
        // thread is needed to follow the book.
        if (HANDLE change = app::Current().bookFolderChange) {
            const DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &change, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            if (woke == WAIT_OBJECT_0) {
                if (HWND main = app::Current().mainWindow) ::SendMessageW(main, app::kBookFolderChanged, 0, 0);
                else app::Current().bookFolderChange = nullptr;
                continue;
            }
            if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
            if (msg.message == WM_QUIT) break;
        } else {
            BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0 || got == -1) break;
        }
        Handle(msg);
    }
    return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

bool Application::DispatchPending() {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return false;
        Handle(msg);
    }
    return true;
}

void Application::Finish() {
    app::State& state = app::Current();
    if (state.mainWindow) {
        ::DestroyWindow(state.mainWindow);
        state.mainWindow = nullptr;
    }
    mainDialog_.reset();
    if (state.hiddenWindow) {
        HWND hidden = state.hiddenWindow;
        state.hiddenWindow = nullptr;
        ::DestroyWindow(hidden);
        // Destroying the hidden window posts one more quit message; it must
        // not end a later loop of this thread.
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    accelerators_.reset();
}

int RunApplication(HINSTANCE instance, const std::wstring& arguments) {
    Application application;
    if (application.Start(instance, arguments)) application.RunMessageLoop();
    application.Finish();
    return 0;
}
