#pragma once
// A list box (owner-drawn, fixed height, with strings) whose items carry a
// check box each: a click on the box or the space key toggles it. The owner
// dialog hands the list its WM_DRAWITEM and WM_DELETEITEM.
//
// After a toggle by the user the list sends its parent WM_COMMAND with its
// control id and kCheckChanged, and itself as the last argument.
#include <windows.h>

#include "controls/WindowSubclass.h"

class CheckList {
public:
    static constexpr WORD kCheckChanged = 40;

    CheckList() = default;
    virtual ~CheckList();
    CheckList(const CheckList&) = delete;
    CheckList& operator=(const CheckList&) = delete;

    // Puts the check list procedure in front of the list's own; the list's
    // user data then holds this object.
    bool Install(HWND list);
    // Gives the list its own procedure back and releases the item records.
    void Remove();

    // Sets an item's state (0 off, 1 on): -1 when there is no such item.
    int SetItemCheck(int index, int state);
    // An item's state; 0 for an item whose state was never set.
    int GetItemCheck(int index) const;
    // For the owner's WM_DELETEITEM: releases the item's record.
    void OnDeleteItem(const DELETEITEMSTRUCT& item);

    HWND list() const { return list_; }

private:
    bool OnListMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void DrawItem(const DRAWITEMSTRUCT& item);
    bool DrawThemedBox(const DRAWITEMSTRUCT& item, int state, COLORREF background, RECT* rest);
    void DrawStripBox(const DRAWITEMSTRUCT& item, int state, COLORREF background, RECT* rest);
    void ToggleByUser(int index);
    void InvalidateCheckBox(int index);
    void ReleaseRecord(int index);
    void ReleaseAllRecords();

    HWND list_ = nullptr;
    WindowSubclass subclass_;
    int textHeight_ = -1;  // taken on the first drawing and kept
};

// The check box pictures (bitmap 229): three frames side by side, unchecked,
// checked, checked and unavailable. Loaded once and kept.
HBITMAP CheckBoxStrip();
SIZE CheckBoxFrameSize();
