// Shared by every dialog template: the font and the styles the dialogs use.
#pragma once
#include <windows.h>
#include <commctrl.h>

#define PB_DIALOG_FONT FONT 8, "MS Shell Dlg", 400, 0, 0x1
#define PB_MODAL_STYLE (DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU)
// Small square picture buttons.
#define PB_BITMAP_BUTTON_STYLE (BS_OWNERDRAW | BS_BITMAP | BS_CENTER | WS_TABSTOP)
#define PB_LIST_STYLE (LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA | WS_BORDER | WS_TABSTOP)
