#include "directory/DirectorySettings.h"

// Stand-in until the registry reading lands.
DirectorySettings PresetDirectorySettings(DirectoryPreset) { return {}; }
DirectorySettings LoadDirectorySettings() { return {}; }
LONG SaveDirectorySettings(const DirectorySettings&) { return ERROR_CALL_NOT_IMPLEMENTED; }
bool SealPassword(std::wstring_view, std::vector<uint8_t>&) { return false; }
std::wstring UnsealPassword(const std::vector<uint8_t>&) { return {}; }
