#pragma once
// The About box: templates and controls.
#define IDD_ABOUT 100
#define IDD_ABOUT_RTL 32795

#define IDC_ABOUT_PICTURE 1289
#define IDC_ABOUT_NAME 135
#define IDC_ABOUT_VERSION 1286
#define IDC_ABOUT_COPYRIGHT 1288
#define IDC_ABOUT_NOTICE 1395
