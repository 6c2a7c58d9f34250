#pragma once
// The busy indicator: with a message line, and with the bar only.
#define IDD_BUSY_MESSAGE 173
#define IDD_BUSY_BAR 174
#define IDD_BUSY_MESSAGE_RTL 32804
#define IDD_BUSY_BAR_RTL 32805

#define IDC_BUSY_PROGRESS 1228
#define IDC_BUSY_MESSAGE 1229
