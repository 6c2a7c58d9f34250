#pragma once
// The directory search window: the organisation's directory searched as the
// user types, its recipients listed by name, fax number and organization;
// one shown read-only, the selected ones added to the open book (by the
// import's rules) or copied to the personal phonebook. The window never
// waits for the directory: each keystroke starts a search on the search's
// own thread, and its result comes back as a posted message.
#include <windows.h>
#include <memory>
#include <string>
#include <vector>

#include "controls/DialogBase.h"
#include "controls/ListViewUIControl.h"
#include "controls/Observer.h"
#include "directory/DirectorySearch.h"
#include "directory/DirectorySettings.h"

class CPhonebook;

// What the main window decides for the search window.
struct DirectorySearchInputs {
    CPhonebook* model = nullptr;  // the main window's book, open or not
    bool readOnly = true;         // the book takes no entries here
    std::wstring personalPath;    // the personal phonebook; empty: none is set
};

class CDirectorySearchDlg : public DialogBase, public Observer {
public:
    // The search's result, posted by DirectorySearch (WPARAM: its number).
    static constexpr UINT kResultMessage = WM_APP + 0x44;

    explicit CDirectorySearchDlg(DirectorySearchInputs inputs);
    ~CDirectorySearchDlg() override;

    // Runs modally over `owner` (the mirrored template for right to left).
    INT_PTR Run(HWND owner);
    void Update(int subjectId) override;

    bool added = false;  // entries were added to the open book

protected:
    INT_PTR OnInit() override;
    void OnCommand(int id, int code) override;
    bool OnNotify(const NMHDR& header) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    void SetTexts();
    // Searches for the typed text, superseding the search in flight.
    void Search();
    void ShowResult(const DirectoryResult& result);
    void SetStatus(const std::wstring& text);
    void UpdateButtons();
    bool CanAdd() const;
    // The recipients of the selected rows, in the list's order.
    std::vector<const DirectoryRecipient*> Selected() const;
    void ShowProperties();
    void AddToPhonebook();
    void CopyToPersonalPhonebook();
    void ChangeSettings();

    const DirectorySearchInputs inputs_;
    const bool rightToLeft_;
    DirectorySettings settings_;
    std::unique_ptr<DirectorySearch> search_;
    std::unique_ptr<ListViewUIControl> list_;
    std::vector<DirectoryRecipient> recipients_;  // the rows' data: an index here
    std::wstring typed_;
    unsigned wanted_ = 0;       // how many entries the search reads
    bool more_ = false;         // the directory holds more than were read
    bool sortDescending_ = false;
    int sortColumn_ = -1;
};
