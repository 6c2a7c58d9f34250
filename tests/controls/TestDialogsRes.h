#pragma once
// Test-only dialogs of the controls tests (ids far from the program's).
#define IDD_TEST_HOST 9100
#define IDD_TEST_HOST_RTL 9101
#define IDD_TEST_GALLERY 9102
#define IDD_TEST_GALLERY_RTL 9103

#define IDC_HOST_BUTTON 9110
#define IDC_HOST_LIST 9111
#define IDC_HOST_OTHER 9112
#define IDC_HOST_ANCHOR 9113
