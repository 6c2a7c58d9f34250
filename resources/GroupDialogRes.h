/*
 * Control numbers are unique within each dialog but not across the two: 1046, 1018 and 9 occur in
 * both, so a handler must know its dialog.
 */
#pragma once
// The group dialog and the add-group-member dialog.
#define IDD_GROUP 190
#define IDD_GROUP_RTL 32799

#define IDC_GROUP_NAME_LABEL 1254
#define IDC_GROUP_NAME 1259
#define IDC_GROUP_MEMBERS 1262
#define IDC_GROUP_ADD 1046
#define IDC_GROUP_REMOVE 1018
#define IDC_GROUP_HELP 9

#define IDD_ADD_MEMBERS 191
#define IDD_ADD_MEMBERS_RTL 32800

#define IDC_ADD_SEARCH 1027
#define IDC_ADD_ENTRIES 1279
#define IDC_ADD_NEW_MEMBERS 1280
#define IDC_ADD_ADD 1046
#define IDC_ADD_REMOVE 1018
#define IDC_ADD_HELP 9
