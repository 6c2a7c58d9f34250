// The main window's Import and Export commands, and the directory search,
// which adds to the book by the import's rules.
#include "directory/DirectorySearchDlg.h"
#include "exchange/ImportExportDlg.h"
#include "mainwindow/PhoneBookDlg.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/TextFormat.h"
#include "shell/util/UiSeams.h"

namespace {
// Runs the dialog for both commands. The result of Run is not looked at: the list is reloaded even
// after a cancel.
void RunImportExport(CPhonebook& model, HWND owner, CImportExportDlg::Mode mode) {
    CImportExportDlg dialog(model, mode, static_cast<unsigned>(model.store().entryLimit()), model.store().useWide());
    dialog.Run(owner);
    model.Reload(true);
}
}  // namespace

void CPhoneBookDlg::Import() {
    if (!model_) return;
    int limit = model_->store().entryLimit();
    // A full book is refused before the dialog opens: with a limit of 500, 500 items stop here and
    // 499 go on.
    if (model_->GetItemCount() == limit) {
        ui::ShowMessageBox(hwnd_, cvn::FormatText(app::Text(txt::PhonebookFull), {static_cast<unsigned>(limit)}),
                           app::Text(txt::PhonebookFullTitle), MB_ICONEXCLAMATION | app::MessageBoxReading());
        return;
    }
    RunImportExport(*model_, hwnd_, CImportExportDlg::kImport);
}

void CPhoneBookDlg::Export() {
    if (!model_) return;
    // No limit check here, unlike Import: a full book can still be exported.
    RunImportExport(*model_, hwnd_, CImportExportDlg::kExport);
}

void CPhoneBookDlg::SearchDirectory() {
    if (!model_) return;
    // A book gone from under the window is let go of first: nothing is added to it.
    BookGone();
    bool added = false;
    {
        CDirectorySearchDlg dialog({.model = model_.get(), .readOnly = !CanImport(), .personalPath = personalPath_});
        dialog.Run(hwnd_);
        added = dialog.added;
    }
    if (added) model_->Reload(true);
}
