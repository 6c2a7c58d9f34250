#include "tests/harness/Seams.h"

#include "shell/util/TestSeams.h"

namespace testing_support {

SeamRecorder::SeamRecorder() {
    RecordDialogs();
    test_seams::SetBeepHandler([this](UINT type) { beeps.push_back(type); });
    test_seams::SetShellExecuteHandler([this](const ui::ShellExecuteCall& call) {
        shell.push_back(call);
        return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
    });
}

void SeamRecorder::UseRealDialogs(bool real) {
    if (!real) {
        RecordDialogs();
        return;
    }
    test_seams::SetMessageBoxHandler(nullptr);
    test_seams::SetFileDialogHandler(nullptr);
}

void SeamRecorder::RecordDialogs() {
    test_seams::SetMessageBoxHandler([this](const ui::MessageBoxCall& call) {
        boxes.push_back(call);
        if (!answers_.empty()) {
            int r = answers_.front();
            answers_.pop_front();
            return r;
        }
        UINT kind = call.flags & MB_TYPEMASK;
        return (kind == MB_YESNO || kind == MB_YESNOCANCEL) ? IDYES : IDOK;
    });
    test_seams::SetFileDialogHandler([this](OPENFILENAMEW* ofn, bool save, DWORD* error) {
        FileDialogCall call{save, ofn->Flags, ofn->lpstrTitle ? ofn->lpstrTitle : L"",
                            ofn->lpstrDefExt ? ofn->lpstrDefExt : L"", {}, ofn->hwndOwner};
        for (const wchar_t* p = ofn->lpstrFilter; p && *p; p += wcslen(p) + 1) call.filter.push_back(p);
        fileDialogs.push_back(call);
        if (error) *error = 0;
        if (files_.empty() || files_.front().empty()) {
            if (!files_.empty()) files_.pop_front();
            return false;
        }
        std::wstring path = files_.front();
        files_.pop_front();
        if (path.size() + 1 > ofn->nMaxFile) return false;
        wcscpy(ofn->lpstrFile, path.c_str());
        return true;
    });
}

SeamRecorder::~SeamRecorder() {
    test_seams::SetMessageBoxHandler(nullptr);
    test_seams::SetBeepHandler(nullptr);
    test_seams::SetShellExecuteHandler(nullptr);
    test_seams::SetFileDialogHandler(nullptr);
    test_seams::SetInternetAccessHook(nullptr);
}

SeamRecorder& SeamRecorder::Answer(int result) {
    answers_.push_back(result);
    return *this;
}

SeamRecorder& SeamRecorder::ChooseFile(const std::wstring& path) {
    files_.push_back(path);
    return *this;
}

void SeamRecorder::InternetAccess(bool allowed) {
    test_seams::SetInternetAccessHook([allowed] { return allowed; });
}

}  // namespace testing_support
