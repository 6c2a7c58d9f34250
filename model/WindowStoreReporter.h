#pragma once
// The store's messages as the editor shows them: the result dialog or a
// warning box over the window that opened the book, with its beep. The
// conversion's questions about the new file have no owner.
#include <windows.h>

#include "store/StoreReporter.h"

class WindowStoreReporter final : public StoreReporter {
public:
    explicit WindowStoreReporter(HWND owner) : owner_(owner) {}

    void OpenFailed(const std::wstring& path) override;
    void DuplicateNotAdded(const Named& record, bool ansiBook) override;
    void DuplicateNotChanged(const Named& record) override;
    void BookFull(unsigned limit, bool boxWithoutDialog) override;
    bool ConfirmRemoveMany(int count) override;
    bool ConfirmRemoveOne(const Named& record) override;
    void GroupNotRenamed(const std::wstring& name, bool duplicate) override;
    void ConversionTargetReadOnly() override;
    bool ReplaceConversionTarget() override;
    void ConversionNotWritten(const std::wstring& source, int32_t error) override;
    void BookUnreachable(const std::wstring& path) override;
    void BookBusy(const std::wstring& path) override;
    void ChangeNotWritten(const std::wstring& path, int32_t error) override;
    void DamagedBookKept(const std::wstring& path, const std::wstring& copy) override;
    void DamagedBookShownInPart(const std::wstring& path) override;
    void BookReplaced(const std::wstring& path) override;

private:
    // The result dialog with the title `titleId`; false when it could not be made.
    bool ShowResult(UINT titleId, const std::wstring& text);
    // A beep, then a warning box with an OK button.
    void Warn(const std::wstring& text, UINT titleId);
    // A beep, then a warning box with OK and Cancel, Cancel the default; true for OK.
    bool AskToGoAhead(const std::wstring& text, UINT titleId);

    HWND owner_;
};
