#pragma once
// Imports entries from, or exports them to, a delimited text file: the user
// names the file, the record and field delimiters, the fields and their
// order, and the encoding.
#include <windows.h>
#include <optional>
#include <string>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/CheckList.h"
#include "controls/DialogBase.h"
#include "controls/TransparentPicture.h"
#include "exchange/DelimitedFormat.h"
#include "exchange/HeaderRow.h"
#include "model/EntryFields.h"

class CPhonebook;

class CImportExportDlg : public DialogBase {
public:
    enum Mode { kNone = 0, kImport = 1, kExport = 2 };
    // The field kinds, in the order of their texts below.
    enum Kind { kName, kNamePart1, kNamePart2, kOrganization, kFax, kPhone, kEmail, kMailbox, kKindCount };

    // `model`'s open book takes the import or gives the export; it holds at
    // most `entryLimit` entries; the UTF-8 box shows when `utf8Offered`.
    CImportExportDlg(CPhonebook& model, Mode mode, unsigned entryLimit, bool utf8Offered = true);
    ~CImportExportDlg() override;

    // Runs modally over `owner`: IDOK after a run that succeeded, else IDCANCEL.
    INT_PTR Run(HWND owner);

    // The runs, with the dialog's settings. Each returns whether the dialog may close.
    bool ExportFile(const std::wstring& path);
    bool ImportFile(const std::wstring& path);
    // The value as written: in double quotes, its own quotes doubled, when
    // it holds a delimiter or a quote or starts or ends with white space.
    std::wstring QuoteField(const std::wstring& value) const;
    // Tests stand in for the disk: the hook writes (or refuses) each record.
    static void SetWriteHookForTests(bool (*hook)(HANDLE file, const std::string& bytes));

    // Settings and counters, for the runs and for tests.
    std::wstring recordDelimiter = L"\r\n";
    std::wstring fieldDelimiter = L",";
    bool utf8Choice = true;
    unsigned recordsRead = 0, recordsImported = 0, recordsInvalid = 0, recordsDuplicate = 0, recordsOverLimit = 0;
    unsigned recordsShortened = 0, recordsCleaned = 0, recordsWithoutFax = 0;
    bool readAsAnsi = false;  // UTF-8 was chosen but the file is not UTF-8

protected:
    INT_PTR OnInit() override;
    // The header picture, drawn for the new display.
    void OnDpiChanged(UINT dpi) override;
    void OnCommand(int id, int code) override;
    void OnOK() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

private:
    void FillFieldList();
    void OnControl(int id, int code, HWND recordOther, HWND fieldOther);
    // Shows the columns a file that names them in its first line is read by.
    void ShowFileColumns();
    // The delimiter typed into `box` when `combo` shows its "other" item.
    void TakeTypedDelimiter(int combo, int otherItem, int box, std::wstring& delimiter, const wchar_t* firstChoice);
    void TakeTypedRecordDelimiter();
    void TakeTypedFieldDelimiter();
    bool TakeTypedDelimiters();
    // The field list has a name and the fax number ticked; says so when not.
    bool FieldListNamesEntries();
    void UpdateMoveButtons();
    void MoveSelected(int step);
    void Browse();
    void ShowResult(UINT titleId, const std::wstring& message, UINT buttonId);
    // The kind of a field-list item, by its text; -1 when none matches.
    int KindOfItem(int index, const int* order, int count) const;
    int ItemOfKind(int kind) const;
    std::wstring ItemText(int index) const;
    bool Utf8() const { return utf8Offered_ && utf8Choice; }
    void ShowSummaryWhenDue();
    // import (DelimitedImport.cpp)
    std::vector<int> TickedKinds() const;
    std::optional<HeaderColumns> FileHeading(const std::wstring& text) const;
    const std::vector<OwnColumnName>& OwnNames() const;
    void ImportDelimited(const std::wstring& text);
    bool FieldsInListOrder(const std::vector<DelimitedField>& fields, const std::vector<int>& kinds,
                           EntryFields& entry) const;
    // Adds one entry by the entry rules and counts it; false when the file
    // refused the change and the import must end.
    bool ImportEntry(EntryFields entry);
    // A value holds a byte of a damaged UTF-8 file.
    bool Damaged(const EntryFields& entry) const;

    HWND list_ = nullptr;
    CheckList checkList_;
    BitmapButton browse_, up_, down_, help_;
    std::wstring title_, message_, button_;
    const Mode mode_;
    CPhonebook* const model_;
    const unsigned entryLimit_;
    const bool utf8Offered_;
    bool refused_ = false;
    bool headingShown_ = false;  // the chosen file names its columns
    mutable std::vector<OwnColumnName> ownNames_;  // the field list's texts in every language
    bool damagedText_ = false;   // the file being imported is UTF-8 with damaged bytes  // the phonebook refused a change: the import ended there
    TransparentPicture header_;
    bool rightToLeft_;
    std::wstring kindTexts_[kKindCount];
};
