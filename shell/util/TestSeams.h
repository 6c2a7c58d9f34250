#pragma once
// Every place where a test stands in for something of the program's, in one
// header that only tests include. They exist because the bench cannot do
// what those places wait for: a person answering a message box or a file
// dialog, a disk that fills in the middle of an export, a storage library
// that behaves badly, a busy indicator slow to come up, a system without its
// visual theme; and because a test must fail on what a window procedure
// caught. The program itself calls none of these.
//
// Declared here, in the lowest layer, so that one header serves every layer;
// each is defined beside what it replaces (named after each group).
#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <string>

#include "shell/util/UiSeams.h"

namespace test_seams {

// shell/util/UiSeams: the installed handler answers in place of the system
// (empty: the system again).
void SetMessageBoxHandler(ui::MessageBoxHandler handler);
void SetBeepHandler(std::function<void(UINT)> handler);
void SetShellExecuteHandler(std::function<HINSTANCE(const ui::ShellExecuteCall&)> handler);
void SetFileDialogHandler(std::function<bool(OPENFILENAMEW*, bool save, DWORD* error)> handler);
void SetInternetAccessHook(std::function<bool()> hook);

// shell/util/CaughtFailures: hears every report (null: nobody).
void SetCaughtFailureHandler(void (*handler)(const std::wstring& description));

// shell/util/TextResourceLoader: drops the bound text library, so that a
// test can bind another language.
void DropTextLibrary();

// controls/ThemeLibrary: the library counts as missing, so every fallback
// answers and the controls draw plainly, until switched back.
void SetThemeLibraryMissing(bool missing);

// controls/BusyIndicator: how long its thread waits before it shows the
// window, to ask for its close before it is up (0: no wait).
void SetBusyIndicatorStartDelay(DWORD ms);

// exchange/DialogExport: each record of an export goes through `hook`, which
// writes it or refuses it, in place of the disk (null: the disk).
void SetExportWriteHook(bool (*hook)(HANDLE file, const std::string& bytes));

// store/PhonebookDbBinding: the folder that holds a cvnpbdb.dll of the
// test's in place of the program's (empty: the program's folder).
void SetStorageLibraryFolder(const std::wstring& folder);

}  // namespace test_seams
