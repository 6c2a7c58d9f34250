#pragma once
// The system's common open and save dialogs, configured by the caller and
// shown modally; the chosen path is read back after a successful choice.
#include <windows.h>
#include <commdlg.h>
#include <initializer_list>
#include <string>
#include <utility>

#include "shell/util/ByteBuffer.h"

class UIFileSelectionDialog {
public:
    // saveMode 0: the open dialog; 1: the save dialog.
    UIFileSelectionDialog(int saveMode, const std::wstring& defaultExtension, const std::wstring& initialFile,
                          DWORD flags, const cvn::ByteBuffer& filter, HWND owner);
    virtual ~UIFileSelectionDialog() = default;

    // Stores the flags with OFN_EXPLORER added.
    virtual void SetFlags(DWORD flags);
    // True when the user chose a file; `error` then 0, else the common
    // dialog's extended error (0 when the user cancelled).
    virtual bool Show(DWORD* error);
    // Called by Show after a successful choice; its result is Show's.
    virtual bool OnSuccess() { return true; }

    void SetDefaultExtension(const std::wstring& extension) { defaultExtension_ = extension; }
    void SetTitle(const std::wstring& title) { title_ = title; }
    // The chosen path; empty while Show has not succeeded.
    std::wstring GetPath() const { return succeeded_ ? path_ : std::wstring(); }
    std::wstring GetFileTitle() const { return fileTitle_; }
    DWORD flags() const { return flags_; }

private:
    OPENFILENAMEW record_{};
    int saveMode_;
    cvn::ByteBuffer filter_;
    std::wstring path_;
    std::wstring fileTitle_;
    std::wstring initialFolder_;
    std::wstring title_;
    std::wstring defaultExtension_;
    HWND owner_;
    DWORD flags_ = OFN_EXPLORER;
    bool succeeded_ = false;
};

// A filter list for the common dialogs: description (by text id), pattern, ...
cvn::ByteBuffer MakeFilter(std::initializer_list<std::pair<UINT, const wchar_t*>> pairs);
