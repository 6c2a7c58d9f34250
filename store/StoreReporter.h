#pragma once
// What the store tells the user and asks: one call per message. The store
// holds no window; the editor answers these with its dialogs and message
// boxes (model/WindowStoreReporter), a test with a record. A store given
// none says nothing and answers every question with no.
#include <cstdint>
#include <string>

class StoreReporter {
public:
    // The record a message names: a group by its name, an entry by its name
    // and fax number.
    struct Named {
        bool group = false;
        std::wstring name;
        std::wstring fax;
    };

    virtual ~StoreReporter() = default;

    // The book at `path` could not be opened.
    virtual void OpenFailed(const std::wstring& path) = 0;
    // An add was refused: the name (and fax number) is taken. An entry of an
    // ANSI book is told of under the older title (`ansiBook`).
    virtual void DuplicateNotAdded(const Named& record, bool ansiBook) = 0;
    // A change was refused: the name (and fax number) is taken.
    virtual void DuplicateNotChanged(const Named& record) = 0;
    // The book holds the `limit` records it may. `boxWithoutDialog`: when the
    // message window cannot be made, a message box says it instead.
    virtual void BookFull(unsigned limit, bool boxWithoutDialog) = 0;
    // Questions before removing: true when the user goes ahead.
    virtual bool ConfirmRemoveMany(int count) = 0;
    virtual bool ConfirmRemoveOne(const Named& record) = 0;
    // A group keeps its old name; `duplicate` when the new one is taken.
    virtual void GroupNotRenamed(const std::wstring& name, bool duplicate) = 0;
    // The conversion's new file exists: it is read-only, or may it be replaced?
    virtual void ConversionTargetReadOnly() = 0;
    virtual bool ReplaceConversionTarget() = 0;
    // The disk or drive refused the book converted from `source`, for the system error `error`.
    virtual void ConversionNotWritten(const std::wstring& source, int32_t error) = 0;
    // The open book's folder, drive or share is gone, or another file stands at `path`.
    virtual void BookUnreachable(const std::wstring& path) = 0;
    // A change was not written: another program held the book too long, or
    // the file refused it for the system error `error`.
    virtual void BookBusy(const std::wstring& path) = 0;
    virtual void ChangeNotWritten(const std::wstring& path, int32_t error) = 0;
    // Opening found the book damaged and kept the file as it was at `copy`.
    virtual void DamagedBookKept(const std::wstring& path, const std::wstring& copy) = 0;
    // Opening found the book damaged where it could keep nothing aside (a
    // read-only book): only what comes before the damage is shown.
    virtual void DamagedBookShownInPart(const std::wstring& path) = 0;
    // Another program made the open book a phonebook of another kind: the
    // window lets go of it; opened again, it shows what it now holds.
    virtual void BookReplaced(const std::wstring& path) = 0;
};
