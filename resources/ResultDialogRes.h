#pragma once
// The store's result dialog (also shown by the import and export dialog).
#define IDD_RESULT 187
#define IDD_RESULT_RTL 32803

#define IDC_RESULT_BUTTON 1257
#define IDC_RESULT_TEXT 1258
#define IDC_RESULT_ICON 1260
