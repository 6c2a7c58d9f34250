#pragma once
// Starting the real program (or another tool) as a process of its own and
// watching its windows and its exit.
#include <windows.h>
#include <string>
#include <vector>

namespace testing_support {

// Folder of the test executables, which is the program's folder (bin\).
std::wstring BinFolder();
// A fresh empty folder for one test, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::wstring& path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

// The names in a folder (files and folders, not "." and ".."), sorted.
std::vector<std::wstring> NamesIn(const std::wstring& folder);

class ChildProcess {
public:
    // Starts `exe` (a file name in the bin folder, or a full path) with the
    // arguments; `environment` entries NAME=value are added to ours.
    ChildProcess(const std::wstring& exe, const std::wstring& arguments,
                 const std::vector<std::wstring>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return process_ != nullptr; }
    DWORD id() const { return id_; }
    // The first visible top-level window of the process with that class
    // ("#32770" for dialogs), waiting for it up to the timeout.
    HWND WaitForWindow(const std::wstring& className, DWORD timeoutMs = 15000) const;
    // Waits for the exit; returns the exit code, or STILL_ACTIVE on timeout.
    DWORD WaitForExit(DWORD timeoutMs = 15000) const;
    void Kill();

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

// Runs a command to its end and returns its exit code; its output goes to `output`.
DWORD RunAndCapture(const std::wstring& exe, const std::wstring& arguments, std::string* output = nullptr,
                    DWORD timeoutMs = 60000);

}  // namespace testing_support
