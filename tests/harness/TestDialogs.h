#pragma once
// Templates of dialogs that exist only for tests: real controls of the kinds
// the program uses, for testing its wrappers outside the program's dialogs.
#define IDD_TEST_LISTS 900
#define IDC_TEST_LIST_A 1045
#define IDC_TEST_LIST_B 1262

#define IDD_TEST_EDITS 901
#define IDC_TEST_EDIT 1100
#define IDC_TEST_OTHER_EDIT 1101
