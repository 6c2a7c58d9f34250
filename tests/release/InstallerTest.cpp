// The installer run as a user runs it, silently: what it puts where, the
// installed editor opening a phonebook made by the installed tool, and an
// uninstall that takes away exactly what was installed.
#include <windows.h>
#include <psapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>
#include <gtest/gtest.h>

#include <optional>

#include "shell/services/TextIds.h"
#include "shell/util/ResourceLoader.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"
#include "tests/release/ReleaseFiles.h"

namespace rt = release_test;
namespace ts = testing_support;

namespace {

const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CorvanePhonebook";
const int kMainList = 1045;
const DWORD kSlowStep = 60000;

// A program started from a folder of our choosing: the fax client starts the
// editor from its own folder, never from the editor's.
class Process {
public:
    Process(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder) {
        std::wstring command = L"\"" + exe + L"\" " + arguments;
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        // A file the installer has just written can be refused for a moment
        // (seen once on a loaded bench); try again briefly before giving up.
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::wstring line = command;
            if (::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                                 &pi)) {
                process_ = pi.hProcess;
                id_ = pi.dwProcessId;
                ::CloseHandle(pi.hThread);
                return;
            }
            error_ = ::GetLastError();
            ::Sleep(100);
        }
    }
    // Why it did not start (the last error), when it did not.
    DWORD error() const { return error_; }
    ~Process() {
        if (!process_) return;
        if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) ::TerminateProcess(process_, 99);
        ::CloseHandle(process_);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return process_ != nullptr; }
    DWORD id() const { return id_; }
    HANDLE handle() const { return process_; }
    // The exit code, or STILL_ACTIVE on timeout.
    DWORD WaitForExit(DWORD timeoutMs = 15000) const {
        if (!process_ || ::WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
        DWORD code = STILL_ACTIVE;
        ::GetExitCodeProcess(process_, &code);
        return code;
    }
    HWND WaitForWindow(const std::wstring& className, DWORD timeoutMs = 15000) const {
        HWND found = nullptr;
        ts::WaitUntil(
            [&] {
                for (HWND w : ts::TopLevelWindows(id_)) {
                    if (::IsWindowVisible(w) && ts::ClassOf(w) == className) found = w;
                }
                return found != nullptr;
            },
            timeoutMs);
        return found;
    }

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
    DWORD error_ = 0;
};

bool KeyExists(HKEY root, const std::wstring& path, REGSAM view = 0) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

std::wstring RegText(const wchar_t* value) {
    wchar_t buffer[1024] = {};
    DWORD size = sizeof(buffer);
    if (::RegGetValueW(HKEY_CURRENT_USER, kUninstallKey, value, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return L"(missing)";
    return buffer;
}

std::optional<DWORD> RegNumber(const wchar_t* value) {
    DWORD number = 0;
    DWORD size = sizeof(number);
    if (::RegGetValueW(HKEY_CURRENT_USER, kUninstallKey, value, RRF_RT_REG_DWORD, nullptr, &number, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return number;
}

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path))) result = path;
    ::CoTaskMemFree(path);
    return result;
}

std::wstring DefaultFolder() { return KnownFolder(FOLDERID_LocalAppData) + L"\\Programs\\Corvane Phonebook"; }
std::wstring Shortcut() { return KnownFolder(FOLDERID_Programs) + L"\\Corvane Phonebook.lnk"; }

struct Link {
    std::wstring target;
    std::wstring folder;
};

// The target is read from the link's item list, as Explorer resolves it:
// Wine's GetPath gives it in the ANSI code page, which has no Hebrew.
Link ReadShortcut(const std::wstring& path) {
    Link link;
    const bool initialized = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    IShellLinkW* shell = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                     reinterpret_cast<void**>(&shell)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
                wchar_t buffer[MAX_PATH] = {};
                PIDLIST_ABSOLUTE item = nullptr;
                if (SUCCEEDED(shell->GetIDList(&item)) && item && ::SHGetPathFromIDListW(item, buffer))
                    link.target = buffer;
                ::CoTaskMemFree(item);
                buffer[0] = L'\0';
                if (SUCCEEDED(shell->GetWorkingDirectory(buffer, MAX_PATH))) link.folder = buffer;
            }
            file->Release();
        }
        shell->Release();
    }
    if (initialized) ::CoUninitialize();
    return link;
}

// Full paths of the libraries a process has loaded.
std::vector<std::wstring> ModulesOf(HANDLE process) {
    HMODULE modules[512] = {};
    DWORD needed = 0;
    std::vector<std::wstring> paths;
    if (!::EnumProcessModulesEx(process, modules, sizeof(modules), &needed, LIST_MODULES_ALL)) return paths;
    for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 512; ++i) {
        wchar_t path[MAX_PATH] = {};
        if (::GetModuleFileNameExW(process, modules[i], path, MAX_PATH)) paths.push_back(path);
    }
    return paths;
}

// A silent installer that never ends is most likely showing a message.
std::string Windows() { return "; windows on the screen:\n" + ts::DescribeVisibleWindows(); }

bool SamePath(const std::wstring& a, const std::wstring& b) { return ::lstrcmpiW(a.c_str(), b.c_str()) == 0; }

std::vector<std::wstring> InstalledEntries() {
    std::vector<std::wstring> entries = rt::ShippedEntries();
    entries.push_back(L"uninstall.exe");
    std::sort(entries.begin(), entries.end());
    return entries;
}

size_t LineCount(const std::string& text) {
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

struct UninstallRun {
    DWORD launcher = STILL_ACTIVE;
    // The exit code of the copy that does the work, when it was still there
    // to be waited for.
    std::optional<DWORD> uninstaller;
};

class Installer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(rt::ReleaseDir().empty()) << "PB_RELEASE_DIR is not set";
        ASSERT_TRUE(rt::FileExists(rt::SetupProgram()));
        RemoveLeftover();
        ASSERT_FALSE(KeyExists(HKEY_CURRENT_USER, kUninstallKey)) << "a copy is installed and will not go";
    }
    // Leaves the Wine prefix as the test found it, whatever failed.
    void TearDown() override { RemoveLeftover(); }

    DWORD Install(const std::wstring& arguments) {
        Process setup(rt::SetupProgram(), arguments, temp.path());
        if (!setup.started()) return static_cast<DWORD>(-1);
        const DWORD code = setup.WaitForExit(kSlowStep);
        if (code == STILL_ACTIVE) ADD_FAILURE() << "the installer did not end" << Windows();
        return code;
    }

    // The uninstaller copies itself to %TEMP%, starts the copy (which can then
    // delete uninstall.exe) and ends at once: the copy's end is what to wait
    // for. A copy missing from the list of processes after the first one
    // ended has ended too. The copy is removed here once it has ended (on
    // Windows it stays until the next restart).
    UninstallRun Uninstall(const std::wstring& folder) {
        UninstallRun run;
        Process launcher(folder + L"\\uninstall.exe", L"/S", temp.path());
        if (!launcher.started()) return run;
        run.launcher = launcher.WaitForExit(kSlowStep);
        if (run.launcher == STILL_ACTIVE) ADD_FAILURE() << "the uninstaller did not end" << Windows();
        for (DWORD child : ChildrenOf(launcher.id())) {
            HANDLE copy = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, child);
            if (!copy) continue;
            wchar_t image[MAX_PATH] = {};
            DWORD size = MAX_PATH;
            ::QueryFullProcessImageNameW(copy, 0, image, &size);
            DWORD code = STILL_ACTIVE;
            if (::WaitForSingleObject(copy, kSlowStep) == WAIT_OBJECT_0) ::GetExitCodeProcess(copy, &code);
            else ADD_FAILURE() << "the uninstaller's copy did not end" << Windows();
            ::CloseHandle(copy);
            run.uninstaller = code;
            RemoveCopy(image);
        }
        return run;
    }

    // Waits for every trace of an install in `folder` to go.
    bool WaitUntilGone(const std::wstring& folder) {
        return ts::WaitUntil(
            [&] {
                return !rt::FolderExists(folder) && !rt::FileExists(Shortcut()) &&
                       !KeyExists(HKEY_CURRENT_USER, kUninstallKey);
            },
            kSlowStep);
    }

    void ExpectInstalledIn(const std::wstring& folder) {
        EXPECT_EQ(rt::TreeOf(folder), InstalledEntries());
        for (const std::wstring& entry : rt::ShippedEntries()) {
            if (entry.back() == L'\\') continue;
            EXPECT_EQ(rt::ReadBytes(folder + L"\\" + entry), rt::ReadBytes(rt::ReleaseFolder() + L"\\" + entry))
                << ts::Narrow(entry) << " differs from the release folder";
        }

        EXPECT_EQ(RegText(L"DisplayName"), L"Corvane Phonebook");
        EXPECT_NE(RegText(L"DisplayVersion"), L"(missing)");
        EXPECT_EQ(RegText(L"Publisher"), L"Corvane");
        EXPECT_TRUE(SamePath(RegText(L"InstallLocation"), folder)) << ts::Narrow(RegText(L"InstallLocation"));
        EXPECT_TRUE(SamePath(RegText(L"DisplayIcon"), folder + L"\\phonebook.exe,0"));
        EXPECT_TRUE(SamePath(RegText(L"UninstallString"), L"\"" + folder + L"\\uninstall.exe\""));
        EXPECT_TRUE(SamePath(RegText(L"QuietUninstallString"), L"\"" + folder + L"\\uninstall.exe\" /S"));
        EXPECT_EQ(RegNumber(L"NoModify"), std::optional<DWORD>(1));
        EXPECT_EQ(RegNumber(L"NoRepair"), std::optional<DWORD>(1));
        EXPECT_GT(RegNumber(L"EstimatedSize").value_or(0), 0u);
        // Per user: nothing for all users, in either registry view (a user
        // without administrator rights could not have written it anyway).
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey, KEY_WOW64_64KEY));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey, KEY_WOW64_32KEY));

        Link link = ReadShortcut(Shortcut());
        EXPECT_TRUE(SamePath(link.target, folder + L"\\phonebook.exe")) << ts::Narrow(link.target);
        EXPECT_TRUE(SamePath(link.folder, folder)) << ts::Narrow(link.folder);
    }

    void ExpectGone(const std::wstring& folder) {
        EXPECT_FALSE(rt::FolderExists(folder)) << ts::Narrow(folder);
        EXPECT_FALSE(rt::FileExists(Shortcut()));
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUninstallKey));
    }

    ts::TempFolder temp;

private:
    static std::vector<DWORD> ChildrenOf(DWORD parent) {
        std::vector<DWORD> children;
        HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE) return children;
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof(entry);
        for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
            if (entry.th32ParentProcessID == parent && entry.th32ProcessID != parent)
                children.push_back(entry.th32ProcessID);
        }
        ::CloseHandle(snapshot);
        return children;
    }

    // Only a copy in a ~nsu*.tmp folder of its own is ours to remove.
    static void RemoveCopy(const std::wstring& image) {
        const size_t slash = image.rfind(L'\\');
        if (slash == std::wstring::npos) return;
        const std::wstring folder = image.substr(0, slash);
        const std::wstring name = folder.substr(folder.rfind(L'\\') + 1);
        if (name.rfind(L"~nsu", 0) != 0) return;
        ::DeleteFileW(image.c_str());
        ::RemoveDirectoryW(folder.c_str());
    }

    // An install left by a failed run is uninstalled; an entry whose folder
    // was deleted by hand goes with its shortcut.
    void RemoveLeftover() {
        if (!KeyExists(HKEY_CURRENT_USER, kUninstallKey)) return;
        const std::wstring folder = RegText(L"InstallLocation");
        if (rt::FileExists(folder + L"\\uninstall.exe")) {
            Uninstall(folder);
            ts::WaitUntil([] { return !KeyExists(HKEY_CURRENT_USER, kUninstallKey); }, kSlowStep);
        } else {
            ::RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey);
            ::DeleteFileW(Shortcut().c_str());
        }
    }
};

TEST_F(Installer, InstallsForTheUserAloneByDefault) {
    const std::wstring folder = DefaultFolder();
    ASSERT_FALSE(rt::FolderExists(folder)) << "something is already in " << ts::Narrow(folder);
    ASSERT_EQ(Install(L"/S"), 0u);
    ExpectInstalledIn(folder);

    UninstallRun run = Uninstall(folder);
    EXPECT_EQ(run.launcher, 0u);
    EXPECT_EQ(run.uninstaller.value_or(0), 0u);
    EXPECT_TRUE(WaitUntilGone(folder));
    ExpectGone(folder);
    EXPECT_TRUE(rt::FolderExists(KnownFolder(FOLDERID_LocalAppData) + L"\\Programs"));
}

// In a folder with a space and Hebrew letters in its name, as a user's own
// folder may have.
TEST_F(Installer, InstalledEditorOpensAPhonebookOfTheInstalledToolAndUninstallLeavesNoTrace) {
    const std::wstring folder = temp.File(L"Corvane \x05E1\x05E4\x05E8 \x05D8\x05DC\x05E4\x05D5\x05E0\x05D9\x05DD");
    ASSERT_EQ(Install(L"/S /D=" + folder), 0u);
    ExpectInstalledIn(folder);

    const std::wstring book = temp.File(L"book.cpb2");
    ASSERT_EQ(ts::RunAndCapture(folder + L"\\pbtool.exe", L"sample \"" + book + L"\" 5 1 cpb2"), 0u);
    std::string listing;
    ASSERT_EQ(ts::RunAndCapture(folder + L"\\pbtool.exe", L"list \"" + book + L"\"", &listing), 0u);
    const size_t rows = LineCount(listing);
    EXPECT_EQ(rows, 6u) << listing;

    cvn::ResourceLoader texts;
    ASSERT_TRUE(texts.LoadDll(folder + L"\\Corvane\\Language Data\\V5.0\\en-US\\cvntext.dll"));
    const std::wstring settingsKey = L"Software\\Corvane\\" + texts.LoadStringW(txt::WindowClassName);
    const bool settingsBefore = KeyExists(HKEY_CURRENT_USER, settingsKey);
    {
        Process editor(folder + L"\\phonebook.exe", L"-f \"" + book + L"\"", temp.path());
        ASSERT_TRUE(editor.started()) << "error " << editor.error();
        HWND main = editor.WaitForWindow(L"#32770");
        ASSERT_NE(main, nullptr) << ts::DescribeVisibleWindows();
        EXPECT_EQ(ts::TextOf(main), texts.LoadStringW(txt::CaptionWritable));
        HWND list = ::GetDlgItem(main, kMainList);
        EXPECT_TRUE(ts::WaitUntil([&] { return ts::RowCount(list) == static_cast<int>(rows); }))
            << ts::RowCount(list) << " rows";
        bool ownLibrary = false;
        for (const std::wstring& module : ModulesOf(editor.handle()))
            ownLibrary = ownLibrary || SamePath(module, folder + L"\\cvnpbdb.dll");
        EXPECT_TRUE(ownLibrary) << "the editor does not use the installed storage library";

        ::PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(editor.WaitForExit(), 0u);
    }
    texts.Unload();
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, settingsKey));

    UninstallRun run = Uninstall(folder);
    EXPECT_EQ(run.launcher, 0u);
    EXPECT_EQ(run.uninstaller.value_or(0), 0u);
    EXPECT_TRUE(WaitUntilGone(folder));
    ExpectGone(folder);
    // What the editor wrote stays: the key is shared with the fax client.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, settingsKey));
    if (!settingsBefore) ::RegDeleteTreeW(HKEY_CURRENT_USER, settingsKey.c_str());
    // The user's phonebook was never the installer's.
    EXPECT_TRUE(rt::FileExists(book));
}

TEST_F(Installer, UninstallKeepsWhatTheUserPutInTheFolder) {
    const std::wstring folder = temp.File(L"Phonebook");
    ASSERT_EQ(Install(L"/S /D=" + folder), 0u);
    ASSERT_EQ(ts::RunAndCapture(folder + L"\\pbtool.exe", L"sample \"" + folder + L"\\mine.cpb2\" 3"), 0u);
    const std::string mine = rt::ReadBytes(folder + L"\\mine.cpb2");
    ASSERT_FALSE(mine.empty());
    HANDLE notes = ::CreateFileW((folder + L"\\Corvane\\notes.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 0, nullptr);
    ASSERT_NE(notes, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(notes, "fax numbers\r\n", 13, &written, nullptr);
    ::CloseHandle(notes);

    UninstallRun run = Uninstall(folder);
    EXPECT_EQ(run.launcher, 0u);
    EXPECT_EQ(run.uninstaller.value_or(0), 0u);
    EXPECT_TRUE(ts::WaitUntil([] { return !KeyExists(HKEY_CURRENT_USER, kUninstallKey); }, kSlowStep));
    EXPECT_FALSE(rt::FileExists(Shortcut()));
    const std::vector<std::wstring> left = {L"Corvane\\", L"Corvane\\notes.txt", L"mine.cpb2"};
    EXPECT_EQ(rt::TreeOf(folder), left);
    EXPECT_EQ(rt::ReadBytes(folder + L"\\mine.cpb2"), mine);
}

TEST_F(Installer, InstallingAgainGoesWhereTheLastInstallWent) {
    const std::wstring folder = temp.File(L"First place");
    ASSERT_EQ(Install(L"/S /D=" + folder), 0u);
    ASSERT_EQ(Install(L"/S"), 0u);
    ExpectInstalledIn(folder);
    EXPECT_FALSE(rt::FolderExists(DefaultFolder()));

    Uninstall(folder);
    EXPECT_TRUE(WaitUntilGone(folder));
    ExpectGone(folder);
}

// A running editor holds its file: installing over it or removing it would
// stop half-way, so neither starts.
TEST_F(Installer, RunningEditorHoldsOffReinstallAndUninstall) {
    const std::wstring folder = temp.File(L"Phonebook");
    ASSERT_EQ(Install(L"/S /D=" + folder), 0u);
    Process editor(folder + L"\\phonebook.exe", L"", temp.path());
    ASSERT_NE(editor.WaitForWindow(L"#32770"), nullptr) << ts::DescribeVisibleWindows();

    EXPECT_EQ(Install(L"/S /D=" + folder), 2u);
    ExpectInstalledIn(folder);

    UninstallRun run = Uninstall(folder);
    EXPECT_EQ(run.launcher, 0u);
    if (run.uninstaller) {
        EXPECT_EQ(*run.uninstaller, 2u);
    }
    ExpectInstalledIn(folder);

    ::PostMessageW(editor.WaitForWindow(L"#32770"), WM_CLOSE, 0, 0);
    ASSERT_EQ(editor.WaitForExit(), 0u);
    run = Uninstall(folder);
    EXPECT_EQ(run.uninstaller.value_or(0), 0u);
    EXPECT_TRUE(WaitUntilGone(folder));
    ExpectGone(folder);
}

}  // namespace
