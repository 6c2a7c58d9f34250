#pragma once
// Restricts what can be typed into one edit of a dialog: refused characters
// are dropped with a beep as they are typed, and removed (with one beep)
// when the edit loses the focus, which cleans pasted text too. Only text the
// user typed or pasted is cleaned: what the program put there (a stored
// record) stays as it is until the user edits it.
#include <windows.h>
#include <string>

#include "controls/WindowSubclass.h"
#include "shell/util/CharacterList.h"

class CorvaneEdit {
public:
    CorvaneEdit() = default;
    virtual ~CorvaneEdit();
    CorvaneEdit(const CorvaneEdit&) = delete;
    CorvaneEdit& operator=(const CorvaneEdit&) = delete;

    // With a character list, only what it names is allowed; without one,
    // everything. False when the dialog has no such control. The edit's user
    // data holds this object while attached.
    bool Attach(int controlId, HWND dialog, const wchar_t* characterList);
    // With the set of characters below U+0100 that are allowed, and whether
    // those above are.
    bool Attach(int controlId, HWND dialog, const cvn::CharacterSet& allowed, bool aboveLatin1);
    // Adds what the list names to the allowed set, or takes it out.
    void SetCharacters(const std::wstring& characterList, bool allow);
    // Ctrl+C, backspace, Ctrl+X and Ctrl+Z always pass; Ctrl+V never does.
    // Characters above U+00FF pass in a field that allows every character
    // but a few and are refused in a field that allows only a listed set.
    virtual bool IsCharAllowed(wchar_t code) const;
    // Gives the edit its own procedure back.
    void Detach();
    // The cleaning of a lost focus, for a dialog that ends without one (OK by
    // Enter): removes refused characters when the user changed the text.
    void CleanUserText();

private:
    bool OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void RemoveRefusedCharacters();

    cvn::CharacterSet allowed_;
    bool allowAboveLatin1_ = false;
    HWND edit_ = nullptr;
    WindowSubclass subclass_;
};
