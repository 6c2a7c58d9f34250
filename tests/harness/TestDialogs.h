#pragma once
// Templates of dialogs that exist only for tests: real controls of the kinds
// the program uses, for testing its wrappers outside the program's dialogs.
#define IDD_TEST_LISTS 900
#define IDC_TEST_LIST_A 1045
#define IDC_TEST_LIST_B 1262
