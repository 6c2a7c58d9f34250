#pragma once
// The release folder and the installer as the build leaves them, and folders
// read as a Windows user would find them.
#include <string>
#include <vector>

namespace release_test {

// build\release\ (from PB_RELEASE_DIR), with a trailing backslash.
std::wstring ReleaseDir();
// build\release\CorvanePhonebook, the folder a user gets.
std::wstring ReleaseFolder();
std::wstring SetupProgram();

// What the release folder holds, relative to it: folders end in a backslash.
std::vector<std::wstring> ShippedEntries();
// Every file and folder under `root`, relative to it, sorted; folders end in
// a backslash. Empty when `root` does not exist.
std::vector<std::wstring> TreeOf(const std::wstring& root);

bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);
// The whole file; empty when it cannot be read.
std::string ReadBytes(const std::wstring& path);

}  // namespace release_test
