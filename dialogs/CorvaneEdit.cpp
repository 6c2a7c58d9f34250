#include "dialogs/CorvaneEdit.h"

#include "shell/util/CorvaneString.h"
#include "shell/util/UiSeams.h"

CorvaneEdit::~CorvaneEdit() {
    Detach();
}

bool CorvaneEdit::Attach(int controlId, HWND dialog, const wchar_t* characterList) {
    const cvn::CharacterSet allowed = characterList ? cvn::ListedCharacters(characterList) : ~cvn::CharacterSet();
    return Attach(controlId, dialog, allowed, characterList == nullptr);
}

bool CorvaneEdit::Attach(int controlId, HWND dialog, const cvn::CharacterSet& allowed, bool aboveLatin1) {
    allowed_ = allowed;
    allowAboveLatin1_ = aboveLatin1;
    HWND edit = dialog ? ::GetDlgItem(dialog, controlId) : nullptr;
    if (edit == nullptr) return false;
    edit_ = edit;
    ::SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    savedProc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CorvaneEdit::FilterProc)));
    return savedProc_ != nullptr;
}

void CorvaneEdit::SetCharacters(const std::wstring& characterList, bool allow) {
    cvn::ForEachListedCharacter(characterList, [&](unsigned char code) { allowed_.set(code, allow); });
}

bool CorvaneEdit::IsCharAllowed(wchar_t code) const {
    switch (code) {
        case 3:   // Ctrl+C
        case 8:   // backspace
        case 24:  // Ctrl+X
        case 26:  // Ctrl+Z
            return true;
        case 22:  // Ctrl+V: pasting goes through the focus-loss cleaning instead
            return false;
        default:
            return code > 0xFF ? allowAboveLatin1_ : allowed_.test(code);
    }
}

void CorvaneEdit::Detach() {
    if (savedProc_ == nullptr) return;
    // Only an edit that still runs our filter for this object gets its
    // procedure back: the window may be gone and its handle reused.
    if (::IsWindow(edit_) &&
        ::GetWindowLongPtrW(edit_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CorvaneEdit::FilterProc) &&
        ::GetWindowLongPtrW(edit_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) {
        ::SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(savedProc_));
        ::SetWindowLongPtrW(edit_, GWLP_USERDATA, 0);
    }
    savedProc_ = nullptr;
}

void CorvaneEdit::CleanUserText() {
    // The edit's modified flag is set by typing and pasting only; setting the
    // text from the program clears it.
    if (edit_ && ::SendMessageW(edit_, EM_GETMODIFY, 0, 0)) RemoveRefusedCharacters();
}

void CorvaneEdit::RemoveRefusedCharacters() {
    std::wstring text = cvn::GetWindowTextString(edit_);
    std::wstring kept;
    kept.reserve(text.size());
    for (wchar_t c : text)
        if (IsCharAllowed(c)) kept.push_back(c);
    if (kept.size() == text.size()) return;
    ::SetWindowTextW(edit_, kept.c_str());  // the dialog hears EN_CHANGE
    ::SendMessageW(edit_, EM_SETMODIFY, TRUE, 0);  // still the user's text
    ui::Beep(0xFFFFFFFF);
}

LRESULT CALLBACK CorvaneEdit::FilterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CorvaneEdit*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return 0;
    self->edit_ = hwnd;
    WNDPROC saved = self->savedProc_;
    if (message == WM_CHAR && !self->IsCharAllowed(static_cast<wchar_t>(wParam))) {
        ui::Beep(0xFFFFFFFF);
        return 1;
    }
    if (message == WM_KILLFOCUS) self->CleanUserText();
    if (message == WM_NCDESTROY) {
        // The edit goes: it keeps no pointer to us, we keep no procedure of it.
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->savedProc_ = nullptr;
    }
    return ::CallWindowProcW(saved, hwnd, message, wParam, lParam);
}
