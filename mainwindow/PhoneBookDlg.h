#pragma once
// The main phonebook window: a modeless dialog over the hidden window with
// the search box, the phonebook list and a row of picture buttons. It owns
// the model and the list wrapper, watches the list, and turns buttons, keys,
// the file menu and dropped files into commands.
#include <windows.h>
#include <shellapi.h>
#include <memory>
#include <string>

#include "controls/BitmapButton.h"
#include "controls/DialogBase.h"
#include "controls/ListViewUIControl.h"
#include "controls/Observer.h"
#include "mainwindow/BookWatch.h"
#include "model/Phonebook.h"

// Where the open book lies, which decides whether it may be edited here.
enum LocationKind : int {
    kNoBook = 0,      // no phonebook named
    kLocalBook = 1,   // a file on a local drive
    kSharedBook = 2,  // a network path or drive, or a book the fax client shares
};

// What start-up decides for the window: the book to open and how, and the
// About box, which belongs to start-up's layer.
struct MainWindowInputs {
    std::wstring phonebookPath;
    std::wstring personalPath;
    bool fixedFile = false;
    bool sharedFile = false;
    void (*showAbout)(HWND owner, bool rightToLeft) = nullptr;
};

class CPhoneBookDlg : public DialogBase, public Observer {
public:
    explicit CPhoneBookDlg(MainWindowInputs inputs);
    ~CPhoneBookDlg() override;

    void Update(int subjectId) override;
    bool OpenPhonebookFile(const std::wstring& path);

    LocationKind locationKind() const { return locationKind_; }
    bool editable() const { return editable_; }
    const std::wstring& currentPath() const { return currentPath_; }
    CPhonebook* model() const { return model_.get(); }
    ListViewUIControl* list() const { return list_.get(); }

protected:
    INT_PTR OnInit() override;
    // Every command counts as running (see busy_); Enter and Escape do nothing.
    void OnCommand(int id, int code) override;
    bool OnNotify(const NMHDR& header) override;
    // The close box, Alt+F4 or a close from outside (WM_CLOSE).
    void OnCancel() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    enum Button { kProperties, kNewEntry, kNewGroup, kDelete, kFileMenu, kHelp, kCopyPersonal, kButtonCount };

    // following the book when another program changes it (PhoneBookFollow.cpp)
    void StartFollowing();
    void StopFollowing();
    void OnBookFolderChanged();
    void FollowBook();
    void PublishNotification();
    // Timer, notification and catch-up messages; true when handled.
    bool OnFollowMessage(UINT message, WPARAM wParam);

    // window (PhoneBookDlg.cpp)
    // The title says whether the book is read-only, and when the list could
    // not be read (another program holds the book) that it is not up to date.
    void UpdateTitle();
    void ResetControlTexts();
    void RunCommand(int id, int code);
    void OnListNotify(const NMHDR* notification);
    void OnSize();
    void OnDropFiles(HDROP drop);
    void OnClose();
    void OnEndSession(bool ending);
    // Ends every dialog and menu of this thread as if cancelled, and keeps any
    // more from waiting for a person: the program is being closed from outside.
    void EndOpenDialogs();
    void ShowFileMenu();
    void SetLocationFromPath();
    // The open book is gone from under the window (its folder, drive or share
    // went away, or another file replaced it): the user has been told once;
    // the window lets go of it. True when that happened.
    bool BookGone();
    void LetGoOfBook();
    void EnableNewButtons();
    bool IsReadOnly() const;

    bool CanCreatePhonebook() const { return !fixedFile_ && editable_; }
    bool CanOpenPhonebook() const { return !fixedFile_; }
    bool CanSaveAs() const { return !fixedFile_ && model_ && model_->IsOpen(); }
    bool CanImport() const { return editable_ && model_ && model_->IsOpen(); }
    bool CanExport() const { return model_ && model_->IsOpen() && list_ && list_->GetItemCount() > 0; }

    // file commands (PhoneBookFileCommands.cpp)
    // The open book as the window shows it, to bring it back exactly as it was
    // when a command that closed it fails.
    struct OpenBook {
        std::wstring path;
        bool readOnly = true;
        LocationKind locationKind = kNoBook;
        bool editable = false;
    };
    OpenBook CurrentBook() const;
    void Reopen(const OpenBook& book);
    void NewPhonebook();
    void OpenPhonebook();
    void SavePhonebookAs();
    bool ConfirmReplaceWithNewBook(const std::wstring& path);
    // Tells why the new book at `path` could not be made (the system's
    // `error`) and which book is open instead.
    void TellNotCreated(const std::wstring& path, DWORD error);

    // entry and group commands (PhoneBookEntryCommands.cpp)
    void Properties();
    void NewEntry();
    void NewGroup();
    void Delete();
    void CopyToPersonalPhonebook();
    void Help();
    void About();
    void OpenGroup(int row);
    void BackToOwnList();

    // import and export (PhoneBookExchangeCommands.cpp)
    void Import();
    void Export();
    // The directory search, whose recipients may come into the open book.
    void SearchDirectory();

    // Commands running now. A close that arrives inside one (through the
    // message loop of a dialog it opened) waits until it has unwound.
    int busy_ = 0;
    struct Busy {
        explicit Busy(int& count) : count_(count) { ++count_; }
        ~Busy() { --count_; }
        int& count_;
    };
    LocationKind locationKind_ = kNoBook;
    HICON icon_ = nullptr;
    std::unique_ptr<CPhonebook> model_;
    std::unique_ptr<ListViewUIControl> list_;
    std::wstring currentPath_;
    std::wstring personalPath_;
    bool fixedFile_ = false;
    bool sharedFile_ = false;
    void (*showAbout_)(HWND owner, bool rightToLeft) = nullptr;
    bool searchEnabled_ = false;
    bool editable_ = true;
    bool rightToLeft_;
    BitmapButton buttons_[kButtonCount];
    BookWatch watch_;
    bool followPending_ = false;  // a look put off while a dialog or command ran
    std::wstring title_;          // what the title bar shows now
};
