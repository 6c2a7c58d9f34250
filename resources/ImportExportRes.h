#pragma once
// The import and export dialog.
#define IDD_IMPORT_EXPORT 156
#define IDD_IMPORT_EXPORT_RTL 32797

#define IDC_IE_FILE_LABEL 1208
#define IDC_IE_FILE 1210
#define IDC_IE_BROWSE 1223
#define IDC_IE_RECORD_LABEL 1213
#define IDC_IE_RECORD_DELIMITER 1216
#define IDC_IE_RECORD_OTHER 1224
#define IDC_IE_FIELD_LABEL 1215
#define IDC_IE_FIELD_DELIMITER 1217
#define IDC_IE_FIELD_OTHER 1225
#define IDC_IE_FIELDS_LABEL 1218
#define IDC_IE_FIELDS 1219
#define IDC_IE_UP 1221
#define IDC_IE_DOWN 1222
#define IDC_IE_UTF8 1400
#define IDC_IE_HELP 1396
#define IDC_IE_HEADER_ANCHOR 1405
#define IDC_IE_COLUMNS 1406
#define IDC_IE_EXPORT_LABEL 1407
#define IDC_IE_EXPORT_LISTED 1408
#define IDC_IE_EXPORT_ALL 1409
// The export's choice of entries, in dialog units: its top and its height
// down to the record delimiter's label.
#define IE_EXPORT_BLOCK_TOP 36
#define IE_EXPORT_BLOCK_HEIGHT 32
