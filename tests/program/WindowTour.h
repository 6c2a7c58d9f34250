#pragma once
// Every window of the program, reached the way a user reaches it: the real
// main window on a book of realistic recipients, its commands, and the
// dialogs and messages they lead to. Each stop brings one window up, hands
// it to `look` while it is up and painted, and closes it again. The
// screenshot tour and the window-fit test walk the same stops.
#include <functional>
#include <string>
#include <vector>

#include "tests/program/ProgramFixture.h"

class WindowTour : public ProgramFixture {
public:
    using Look = std::function<void(HWND window)>;
    struct Stop {
        const char* name;  // also the screenshot's file name
        void (WindowTour::*show)(const Look& look);
        bool ownTemplate;  // one of the program's templates (not the system's message box)
    };
    static const std::vector<Stop>& Stops();
    static const Stop* Find(const std::string& name);
    // A stop's name as a test's name ("entry-dialog" as "entry_dialog").
    static std::string TestName(const testing::TestParamInfo<std::string>& info);

    WindowTour() = default;
    ~WindowTour() override;

    // Brings the stop's window up and calls `look` once with it; false when
    // the window never came.
    bool Visit(const Stop& stop, const Look& look);

protected:
    void MainWindow(const Look& look);
    void MainWindowBusy(const Look& look);
    void EntryDialog(const Look& look);
    void NewEntryDialog(const Look& look);
    void SharedEntryDialog(const Look& look);
    void EntryMessage(const Look& look);
    void GroupDialog(const Look& look);
    void AddMemberDialog(const Look& look);
    void ImportDialog(const Look& look);
    void ImportWithHeading(const Look& look);
    void ExportDialog(const Look& look);
    void ImportVCardDialog(const Look& look);
    void ExportVCardDialog(const Look& look);
    void ExportResult(const Look& look);
    void ImportGroupsQuestion(const Look& look);
    void ImportOfNoFormat(const Look& look);
    void ImportSummary(const Look& look);
    void LongImportSummary(const Look& look);
    void ExportWithoutFile(const Look& look);
    void ReplaceQuestion(const Look& look);
    void ConversionPrompt(const Look& look);
    void BusyBar(const Look& look);
    void BusyWithMessage(const Look& look);
    void AboutBox(const Look& look);
    // The directory's windows (DirectoryTour.cpp): with the test directory's
    // recipients listed when it runs.
    void DirectorySearchWindow(const Look& look);
    void DirectorySettingsWindow(const Look& look);

private:
    // Starts the main window on the realistic book.
    bool StartOnBook();
    void Select(const std::wstring& row);
    // Runs `command`, looks at the dialog it opens (with `file` in its file
    // box when given) and cancels it.
    void LookThenCancel(UINT command, const Look& look, const std::wstring& file = {});
    // Imports `file` through the import dialog and looks at its summary.
    void SummaryOfImport(const std::wstring& file, const Look& look);
    // Runs `command` with `file` in the dialog (and `before` acting on it),
    // presses OK and looks at the result window that follows; the dialog
    // is cancelled after it when it `dialogStays`.
    void ResultOf(UINT command, const std::wstring& file, const Look& look, bool dialogStays,
                  const std::function<void(HWND)>& before = {});
    // Runs a main-window command whose dialogs the queued handlers answer.
    void Command(UINT id);
    // Paints the window and what it holds, then looks.
    void LookAt(HWND window, const Look& look);
    // A delimited file to import: names, fax numbers and organisations.
    // With `heading`, its first line names the columns in the texts of the
    // dialog's field list.
    std::wstring ImportFile(bool heading = false);
    // An old program's export in this computer's code page, with every kind
    // of record an import reports on.
    std::wstring MessyImportFile();
    // An address book's vCards: a few recipients, in two of its groups.
    std::wstring VCardFile();
    // A file the windows show by its path: in a folder of the same name on
    // every run, so that the pictures stay the same; removed with the tour.
    std::wstring ShownFile(const std::wstring& name);

    bool looked_ = false;
    std::vector<std::wstring> shown_;
};
