#pragma once
// Imports entries from, or exports them to, a file: the user names the file,
// the record and field delimiters, the fields and their order, and the
// encoding; the export also which entries it writes, and a file named .vcf
// is a vCard. The dialog gathers the choices, runs the import or the export
// (ImportEngine, ExportWriter) and shows what came of it.
#include <windows.h>
#include <string>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/CheckList.h"
#include "controls/DialogBase.h"
#include "controls/TransparentPicture.h"
#include "exchange/ExportWriter.h"
#include "exchange/FieldKinds.h"
#include "exchange/HeaderRow.h"
#include "exchange/ImportEngine.h"

class CPhonebook;

class CImportExportDlg : public DialogBase {
public:
    enum Mode { kNone = 0, kImport = 1, kExport = 2 };
    // The field kinds, in the order of their texts below.
    using Kind = FieldKind;
    using enum field_kind::Kind;
    static constexpr int kKindCount = field_kind::kCount;

    // `model`'s open book takes the import or gives the export; it holds at
    // most `entryLimit` entries; the UTF-8 box shows when `utf8Offered`.
    CImportExportDlg(CPhonebook& model, Mode mode, unsigned entryLimit, bool utf8Offered = true);
    ~CImportExportDlg() override;

    // Runs modally over `owner`: IDOK after a run that succeeded, else IDCANCEL.
    INT_PTR Run(HWND owner);

    // The runs, with the dialog's settings. Each returns whether the dialog may close.
    bool ExportFile(const std::wstring& path);
    bool ImportFile(const std::wstring& path);
    // The value as the export writes it (quoted where it must be).
    std::wstring QuoteField(const std::wstring& value) const;

    // Settings, for the runs and for tests.
    std::wstring recordDelimiter = L"\r\n";
    std::wstring fieldDelimiter = L",";
    bool utf8Choice = true;
    bool exportAll = false;  // every entry of the book, not only those the list shows
    // What the last import did.
    ImportReport lastImport;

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
    // Import: what the chosen file is read as (a vCard, LDIF, a heading's
    // columns) stands where the field list was. Export: a vCard file needs
    // no delimiters or field list.
    void ShowFileReading();
    void ShowFieldList(bool shown, const std::wstring& note);
    // The export's choice of the entries it writes, with their counts; in
    // import mode the controls below it take its place.
    void SetUpExportChoice();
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
    int KindOfItem(int index) const;
    int ItemOfKind(int kind) const;
    std::wstring ItemText(int index) const;
    bool Utf8() const { return utf8Offered_ && utf8Choice; }
    bool ExportsVCard() const;
    // import (DialogImport.cpp)
    ImportOptions TakeImportOptions() const;
    const std::vector<OwnColumnName>& OwnNames() const;
    // Offers to make the file's lists into groups, and makes them.
    void OfferGroups(const std::vector<ImportedGroup>& groups);
    // export (DialogExport.cpp)
    ExportOptions TakeExportOptions() const;

    HWND list_ = nullptr;
    CheckList checkList_;
    BitmapButton browse_, up_, down_, help_;
    std::wstring title_, message_, button_;
    const Mode mode_;
    CPhonebook* const model_;
    const unsigned entryLimit_;
    const bool utf8Offered_;
    bool structuredFile_ = false;  // the chosen file is read by its own names (heading, vCard, LDIF)
    mutable std::vector<OwnColumnName> ownNames_;  // the field list's texts in every language
    TransparentPicture header_;
    bool rightToLeft_;
    std::wstring kindTexts_[kKindCount];
};
