#include "tests/harness/Process.h"

#include <shellapi.h>

#include <algorithm>
#include <atomic>

#include "tests/harness/Windows.h"

namespace testing_support {

std::wstring BinFolder() {
    wchar_t buffer[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    std::wstring path = buffer;
    // Keeps the trailing backslash, so a file name can be appended directly.
    return path.substr(0, path.rfind(L'\\') + 1);
}

TempFolder::TempFolder() {
    // The process id keeps test programs running side by side apart, and the counter keeps folders
    // within one process apart, as in pbtest-1234-1 and pbtest-1234-2. It is atomic so that
    // threads cannot draw the same number.
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"pbtest-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter);
    ::CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
    // pFrom is a list of names that ends with an empty one. The null added here and the string's
    // own terminator make the two nulls it needs.
    std::wstring from = path_ + L'\0';
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    ::SHFileOperationW(&op);
}

std::vector<std::wstring> NamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    // The order FindNextFileW gives depends on the file system; sorting lets tests compare against
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
std::wstring Resolve(const std::wstring& exe) {
    // A name with neither a backslash nor a colon is looked for in the bin folder; anything else
    // is used as given.
    return exe.find(L'\\') == std::wstring::npos && exe.find(L':') == std::wstring::npos ? BinFolder() + exe : exe;
}

// Builds a block for CreateProcessW: null-terminated NAME=value strings, closed by one more null.
// Our own entries come first, without those that `extra` replaces, then the extra ones. Each extra
// entry needs its "=", as the name is cut there.
std::vector<wchar_t> EnvironmentWith(const std::vector<std::wstring>& extra) {
    std::vector<wchar_t> block;
    wchar_t* env = ::GetEnvironmentStringsW();
    for (const wchar_t* p = env; *p; p += wcslen(p) + 1) {
        std::wstring entry = p;
        bool replaced = false;
        for (const auto& e : extra) {
            // The "=" stays part of the name, so PATH= does not match PATHEXT=. Case is ignored,
            // as Windows ignores it in variable names.
            std::wstring name = e.substr(0, e.find(L'=') + 1);
            if (_wcsnicmp(entry.c_str(), name.c_str(), name.size()) == 0) replaced = true;
        }
        if (!replaced) block.insert(block.end(), entry.c_str(), entry.c_str() + entry.size() + 1);
    }
    ::FreeEnvironmentStringsW(env);
    for (const auto& e : extra) block.insert(block.end(), e.c_str(), e.c_str() + e.size() + 1);
    block.push_back(L'\0');
    return block;
}
}  // namespace

ChildProcess::ChildProcess(const std::wstring& exe, const std::wstring& arguments,
                           const std::vector<std::wstring>& environment) {
    std::wstring path = Resolve(exe);
    std::wstring command = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    std::vector<wchar_t> env = EnvironmentWith(environment);
    // With no extra entries the child gets a null block and inherits our environment unchanged.
    // The command line is passed as writable memory because CreateProcessW may alter it.
    if (::CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                         environment.empty() ? nullptr : env.data(), BinFolder().c_str(), &si, &pi)) {
        process_ = pi.hProcess;
        id_ = pi.dwProcessId;
        ::CloseHandle(pi.hThread);
    }
}

ChildProcess::~ChildProcess() {
    if (process_) {
        // A wait of zero just asks whether the process is still running; one that has ended keeps
        // its own exit code.
        if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) ::TerminateProcess(process_, 99);
        ::CloseHandle(process_);
    }
}

// Looks through the process's top-level windows again and again until one fits or the time is up;
// null then means none appeared.
HWND ChildProcess::WaitForWindow(const std::wstring& className, DWORD timeoutMs) const {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w : TopLevelWindows(id_)) {
                if (::IsWindowVisible(w) && ClassOf(w) == className) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

DWORD ChildProcess::WaitForExit(DWORD timeoutMs) const {
    // A process that never started also gives STILL_ACTIVE, so check started() to tell it from a
    // timeout.
    if (!process_ || ::WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process_, &code);
    return code;
}

void ChildProcess::Kill() {
    if (process_) ::TerminateProcess(process_, 99);
}

DWORD RunAndCapture(const std::wstring& exe, const std::wstring& arguments, std::string* output, DWORD timeoutMs) {
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE readPipe = nullptr;
    HANDLE writePipe = nullptr;
    ::CreatePipe(&readPipe, &writePipe, &sa, 0);
    ::SetHandleInformation(readPipe, HANDLE_FLAG_INHERIT, 0);
    std::wstring path = Resolve(exe);
    std::wstring command = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writePipe;
    si.hStdError = writePipe;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    // Under a loaded Wine a process start now and then fails at once: it is
    // tried again a few times, and a start that never came says why.
    BOOL ok = FALSE;
    DWORD error = 0;
    for (int attempt = 0; attempt < 4 && !ok; ++attempt) {
        if (attempt > 0) ::Sleep(250);
        ok = ::CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                              BinFolder().c_str(), &si, &pi);
        if (!ok) error = ::GetLastError();
    }
    ::CloseHandle(writePipe);
    if (!ok) {
        ::CloseHandle(readPipe);
        if (output) *output = "the process did not start: system error " + std::to_string(error);
        return static_cast<DWORD>(-1);
    }
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(readPipe, buffer, sizeof(buffer), &got, nullptr) && got > 0) text.append(buffer, got);
    ::CloseHandle(readPipe);
    DWORD code = static_cast<DWORD>(-1);
    if (::WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) ::GetExitCodeProcess(pi.hProcess, &code);
    else ::TerminateProcess(pi.hProcess, 99);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    if (output) *output = text;
    return code;
}

}  // namespace testing_support
