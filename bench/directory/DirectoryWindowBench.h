#pragma once
// A keystroke in the real directory search window, from the key to the list
// painted with its result.
#include <string>

#include "directory/DirectorySettings.h"

// Opens the window on `settings` (written to a registry sandbox of the
// run's own), types `typed` less its last character, then measures the last
// character typed and taken back, and prints the figures beside `directMs`,
// the search made directly on an open connection.
void RunDirectoryWindowBench(const DirectorySettings& settings, const std::wstring& typed, double directMs);
