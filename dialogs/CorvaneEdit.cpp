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
    Detach();
    allowed_ = allowed;
    allowAboveLatin1_ = aboveLatin1;
    HWND edit = dialog ? ::GetDlgItem(dialog, controlId) : nullptr;
    if (edit == nullptr) return false;
    edit_ = edit;
    ::SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return subclass_.Attach(edit, this, &CorvaneEdit::OnEditMessage);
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
    // An edit that is gone has let go of us already (WM_NCDESTROY), and its
    // handle may name another window now.
    if (!subclass_.attached()) return;
    if (::GetWindowLongPtrW(edit_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
        ::SetWindowLongPtrW(edit_, GWLP_USERDATA, 0);
    subclass_.Detach();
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

bool CorvaneEdit::OnEditMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message == WM_CHAR && !IsCharAllowed(static_cast<wchar_t>(wParam))) {
        ui::Beep(0xFFFFFFFF);
        result = 1;
        return true;
    }
    if (message == WM_KILLFOCUS) CleanUserText();
    // The edit goes: it keeps no pointer to us.
    if (message == WM_NCDESTROY) ::SetWindowLongPtrW(edit_, GWLP_USERDATA, 0);
    return false;
}
