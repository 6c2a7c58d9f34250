#include "exchange/FileSelectionDialog.h"

#include <vector>

#include "shell/services/ActivationContext.h"
#include "shell/services/AppState.h"
#include "shell/util/UiSeams.h"

UIFileSelectionDialog::UIFileSelectionDialog(int saveMode, const std::wstring& defaultExtension,
                                             const std::wstring& initialFile, DWORD flags,
                                             const cvn::ByteBuffer& filter, HWND owner)
    : saveMode_(saveMode), filter_(filter), path_(initialFile), defaultExtension_(defaultExtension), owner_(owner) {
    SetFlags(flags);
}

void UIFileSelectionDialog::SetFlags(DWORD flags) {
    flags_ = flags | OFN_EXPLORER;
}

bool UIFileSelectionDialog::Show(DWORD* error) {
    std::vector<wchar_t> file(261, L'\0');
    path_.copy(file.data(), std::min<size_t>(path_.size(), 260));
    std::vector<wchar_t> title(513, L'\0');

    record_ = OPENFILENAMEW{};
    record_.lStructSize = sizeof(record_);
    record_.hwndOwner = owner_;
    record_.lpstrFilter = filter_.empty() ? nullptr : reinterpret_cast<const wchar_t*>(filter_.getLpbyte());
    record_.nFilterIndex = 0;
    record_.lpstrFile = file.data();
    record_.nMaxFile = static_cast<DWORD>(file.size());
    record_.lpstrFileTitle = title.data();
    record_.nMaxFileTitle = static_cast<DWORD>(title.size());
    record_.lpstrInitialDir = initialFolder_.empty() ? nullptr : initialFolder_.c_str();
    record_.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
    // The system wants the extension without its dot ("csv" for ".csv").
    const wchar_t* extension = defaultExtension_.c_str();
    if (*extension == L'.') ++extension;
    record_.lpstrDefExt = *extension ? extension : nullptr;
    record_.Flags = flags_;
    if (!(flags_ & OFN_ENABLETEMPLATE)) {
        record_.hInstance = nullptr;
        record_.lpTemplateName = nullptr;
    }
    if (!(flags_ & OFN_ENABLEHOOK)) {
        record_.lpfnHook = nullptr;
        record_.lCustData = 0;
    }

    DWORD failure = 0;
    bool chosen;
    {
        ActivationContext::Scope scope;
        chosen = ui::RunFileDialog(&record_, saveMode_ == 1, &failure);
    }
    path_ = file.data();
    fileTitle_ = title.data();
    record_.lpstrFile = nullptr;
    record_.lpstrFileTitle = nullptr;
    if (!chosen) {
        if (error) *error = failure;
        return false;
    }
    if (error) *error = 0;
    succeeded_ = true;
    return OnSuccess();
}

cvn::ByteBuffer MakeFilter(std::initializer_list<std::pair<UINT, const wchar_t*>> pairs) {
    cvn::ByteBuffer filter;
    for (const auto& [textId, pattern] : pairs) {
        filter.append(app::Text(textId));
        filter.appendNullChar();
        filter.append(std::wstring(pattern));
        filter.appendNullChar();
    }
    if (!filter.empty()) filter.appendNullChar();
    return filter;
}
