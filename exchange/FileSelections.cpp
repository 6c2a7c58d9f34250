#include "exchange/FileSelections.h"

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"

namespace file_selection {

namespace {
constexpr DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;

std::unique_ptr<UIFileSelectionDialog> Make(int saveMode, const wchar_t* extension, DWORD flags,
                                            const cvn::ByteBuffer& filter, HWND owner, UINT title) {
    auto dialog = std::make_unique<UIFileSelectionDialog>(saveMode, extension, L"", flags, filter, owner);
    dialog->SetTitle(app::Text(title));
    return dialog;
}
}  // namespace

std::unique_ptr<UIFileSelectionDialog> ImportBrowse(HWND owner) {
    // Contacts exported as vCards or LDIF import too.
    return Make(0, L".csv", OFN_HIDEREADONLY,
                MakeFilter({{txt::FilterCsv, L"*.csv"}, {txt::FilterTxt, L"*.txt"}, {txt::FilterVCard, L"*.vcf"},
                            {txt::FilterLdif, L"*.ldif;*.ldi"}, {txt::FilterAll, L"*.*"}}),
                owner, txt::ImportBrowseTitle);
}

std::unique_ptr<UIFileSelectionDialog> ExportBrowse(HWND owner) {
    // A name ending in .vcf exports vCards.
    return Make(0, L".csv", kSaveFlags,
                MakeFilter({{txt::FilterCsv, L"*.csv"}, {txt::FilterTxt, L"*.txt"}, {txt::FilterVCard, L"*.vcf"},
                            {txt::FilterAll, L"*.*"}}),
                owner, txt::ExportBrowseTitle);
}

std::unique_ptr<UIFileSelectionDialog> NewPhonebook(HWND owner) {
    return Make(0, L".cpb2", kSaveFlags,
                MakeFilter({{txt::FilterPhonebooks, L"*.cpb2;*.cpb; *.pb"}, {txt::FilterAll, L"*.*"}}), owner,
                txt::NewPhonebookTitle);
}

std::unique_ptr<UIFileSelectionDialog> OpenPhonebook(HWND owner) {
    return Make(0, L".cpb2", OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                MakeFilter({{txt::FilterPhonebooks, L"*.cpb2; *.cpb; *.pb"}, {txt::FilterAll, L"*.*"}}), owner,
                txt::OpenPhonebookTitle);
}

std::unique_ptr<UIFileSelectionDialog> SavePhonebookAs(HWND owner, const wchar_t* pattern, const wchar_t* extension) {
    return Make(1, extension, kSaveFlags, MakeFilter({{txt::FilterPhonebooks, pattern}}), owner, txt::SaveAsTitle);
}

}  // namespace file_selection
