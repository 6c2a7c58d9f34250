#pragma once
// Records what the program would show through its seams (message boxes,
// beeps, the shell, the file dialogs) and answers it. Installed for the
// lifetime of the object.
#include <windows.h>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "shell/util/UiSeams.h"

namespace testing_support {

class SeamRecorder {
public:
    SeamRecorder();
    ~SeamRecorder();
    SeamRecorder(const SeamRecorder&) = delete;
    SeamRecorder& operator=(const SeamRecorder&) = delete;

    // Answers for the next message boxes, in order; when none is queued a box
    // is answered with IDOK, or IDYES for a yes/no box.
    SeamRecorder& Answer(int result);
    // Answers for the next file dialogs: the chosen path, or empty to cancel.
    SeamRecorder& ChooseFile(const std::wstring& path);
    void InternetAccess(bool allowed);
    // Lets the real message boxes and file dialogs show (and be answered by
    // a person, or a dialog driver), or records them again.
    void UseRealDialogs(bool real);

    std::vector<ui::MessageBoxCall> boxes;
    std::vector<UINT> beeps;
    std::vector<ui::ShellExecuteCall> shell;
    struct FileDialogCall {
        bool save;
        DWORD flags;
        std::wstring title;
        std::wstring defaultExtension;
        std::vector<std::wstring> filter;  // description, pattern, ...
        HWND owner;
    };
    std::vector<FileDialogCall> fileDialogs;

private:
    void RecordDialogs();
    std::deque<int> answers_;
    std::deque<std::wstring> files_;
};

}  // namespace testing_support
