// A library that someone could put beside the program under the name of a
// system library: it offers the functions the program once imported from
// msimg32.dll and winspool.drv, each doing nothing, so that a program that
// takes it still starts. The tests copy it under those names.
#include <windows.h>

extern "C" {

BOOL WINAPI PlantedTransparentBlt(HDC, int, int, int, int, HDC, int, int, int, int, UINT) {
    return FALSE;
}

BOOL WINAPI PlantedOpenPrinterW(LPWSTR, LPHANDLE, void*) {
    ::SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
}

BOOL WINAPI PlantedClosePrinter(HANDLE) {
    return FALSE;
}

DWORD WINAPI PlantedGetPrinterDataW(HANDLE, LPWSTR, LPDWORD, LPBYTE, DWORD, LPDWORD) {
    return ERROR_FILE_NOT_FOUND;
}

}  // extern "C"
