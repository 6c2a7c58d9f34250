#pragma once
// The question whether to convert an old phonebook.
#define IDD_CONVERT_PHONEBOOK 245
#define IDD_CONVERT_PHONEBOOK_RTL 32798

#define IDC_CONVERT_HELP 9
#define IDC_CONVERT_EXPLANATION 1402
#define IDC_CONVERT_MESSAGE 1403
#define IDC_CONVERT_PICTURE_ANCHOR 1404
