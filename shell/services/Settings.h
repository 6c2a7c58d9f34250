#pragma once
// The few values the program writes to the registry, all under
// HKEY_CURRENT_USER\Software\Corvane.
#include <windows.h>
#include <string>

// Writes one 32-bit value to Software\Corvane\<subkey>, creating the key
// when it is missing; the registry's result code (0 on success).
LONG WriteDwordSetting(const std::wstring& subkey, const std::wstring& valueName, DWORD value);

// The main window's outer size at close, under the settings key named by the
// window class text. Never read back by this program.
void WriteWindowSizeSetting(HWND mainWindow);
