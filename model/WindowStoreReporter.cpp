#include "model/WindowStoreReporter.h"

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/OperatingSystem.h"
#include "shell/util/TextFormat.h"
#include "shell/util/UiSeams.h"
#include "controls/ResultDialog.h"

namespace {
std::wstring DuplicateText(const StoreReporter::Named& record) {
    return record.group ? cvn::FormatText(app::Text(txt::DuplicateGroup), {record.name})
                        : cvn::FormatText(app::Text(txt::DuplicateEntry), {record.name, record.fax});
}
}  // namespace

bool WindowStoreReporter::ShowResult(UINT titleId, const std::wstring& text) {
    CResultDialog dialog(app::Text(titleId), text, app::Text(txt::ResultButton));
    return dialog.Run(owner_);
}

void WindowStoreReporter::Warn(const std::wstring& text, UINT titleId) {
    ui::Beep(MB_ICONWARNING);
    ui::ShowMessageBox(owner_, text, app::Text(titleId), MB_ICONWARNING | app::MessageBoxReading());
}

bool WindowStoreReporter::AskToGoAhead(const std::wstring& text, UINT titleId) {
    ui::Beep(MB_ICONWARNING);
    return ui::ShowMessageBox(owner_, text, app::Text(titleId),
                              MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | app::MessageBoxReading()) == IDOK;
}

void WindowStoreReporter::OpenFailed(const std::wstring& path) {
    ShowResult(txt::OpenFailedTitle, cvn::FormatText(app::Text(txt::OpenFailed), {path}));
}

void WindowStoreReporter::DuplicateNotAdded(const Named& record, bool ansiBook) {
    const UINT title = record.group ? txt::DuplicateGroupTitle
                       : ansiBook   ? txt::DuplicateEntryTitleOld
                                    : txt::DuplicateEntryTitle;
    const std::wstring text = DuplicateText(record);
    if (!ShowResult(title, text)) ui::ShowMessageBox(owner_, text, app::Text(title), MB_ICONWARNING);
}

void WindowStoreReporter::DuplicateNotChanged(const Named& record) {
    Warn(DuplicateText(record), record.group ? txt::DuplicateGroupTitle : txt::DuplicateEntryTitle);
}

void WindowStoreReporter::BookFull(unsigned limit, bool boxWithoutDialog) {
    const std::wstring text = cvn::FormatText(app::Text(txt::PhonebookFull), {limit});
    if (!ShowResult(txt::PhonebookFullTitle, text) && boxWithoutDialog)
        ui::ShowMessageBox(owner_, text, app::Text(txt::PhonebookFullTitle), MB_ICONWARNING);
}

bool WindowStoreReporter::ConfirmRemoveMany(int count) {
    return AskToGoAhead(cvn::FormatText(app::Text(txt::ConfirmDeleteMany), {count}), txt::ConfirmDeleteManyTitle);
}

bool WindowStoreReporter::ConfirmRemoveOne(const Named& record) {
    const std::wstring text = record.group
                                  ? cvn::FormatText(app::Text(txt::ConfirmDeleteGroup), {record.name})
                                  : cvn::FormatText(app::Text(txt::ConfirmDeleteEntry), {record.name, record.fax});
    return AskToGoAhead(text, txt::ConfirmDeleteOneTitle);
}

void WindowStoreReporter::GroupNotRenamed(const std::wstring& name, bool duplicate) {
    Warn(cvn::FormatText(app::Text(duplicate ? txt::DuplicateGroup : txt::GroupNotRenamed), {name}),
         duplicate ? txt::DuplicateGroupTitle : txt::GroupProperties);
}

void WindowStoreReporter::ConversionTargetReadOnly() {
    ui::ShowMessageBox(nullptr, app::Text(txt::FileReadOnly), app::Text(txt::ConvertTitle),
                       MB_OK | app::MessageBoxReading());
}

bool WindowStoreReporter::ReplaceConversionTarget() {
    return ui::ShowMessageBox(nullptr, app::Text(txt::FileExistsReplace), app::Text(txt::ConvertTitle),
                              MB_OKCANCEL | app::MessageBoxReading()) != IDCANCEL;
}

void WindowStoreReporter::ConversionNotWritten(const std::wstring& source, int32_t error) {
    Warn(cvn::FormatText(app::Text(txt::ConversionNotWritten), {source, cvn::SystemErrorText(static_cast<DWORD>(error))}),
         txt::ConvertTitle);
}

void WindowStoreReporter::BookUnreachable(const std::wstring& path) {
    Warn(cvn::FormatText(app::Text(txt::BookUnreachable), {path}), txt::BookUnreachableTitle);
}

void WindowStoreReporter::BookBusy(const std::wstring& path) {
    Warn(cvn::FormatText(app::Text(txt::BookBusy), {path}), txt::ChangeNotWrittenTitle);
}

void WindowStoreReporter::ChangeNotWritten(const std::wstring& path, int32_t error) {
    Warn(cvn::FormatText(app::Text(txt::ChangeNotWritten), {path, cvn::SystemErrorText(static_cast<DWORD>(error))}),
         txt::ChangeNotWrittenTitle);
}

void WindowStoreReporter::DamagedBookKept(const std::wstring& path, const std::wstring& copy) {
    ui::ShowMessageBox(owner_, cvn::FormatText(app::Text(txt::DamagedBookKept), {path, copy}),
                       app::Text(txt::DamagedBookTitle), MB_OK | MB_ICONWARNING | app::MessageBoxReading());
}

void WindowStoreReporter::DamagedBookShownInPart(const std::wstring& path) {
    ui::ShowMessageBox(owner_, cvn::FormatText(app::Text(txt::DamagedBookShownInPart), {path}),
                       app::Text(txt::DamagedBookTitle), MB_OK | MB_ICONWARNING | app::MessageBoxReading());
}

void WindowStoreReporter::BookReplaced(const std::wstring& path) {
    Warn(cvn::FormatText(app::Text(txt::BookReplaced), {path}), txt::BookUnreachableTitle);
}
