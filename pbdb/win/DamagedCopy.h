#pragma once
// A copy of a damaged phonebook file, kept beside it before anything writes
// over the unreadable part, under a name that says what it is.
#include <cstdint>
#include <string>
#include <vector>

namespace pbdb {

// Writes `bytes` to a new file beside `bookPath`, named after the book with
// "(damaged" and the local date and time, flushed; the full path goes to
// `copyPath`. A result code: 0 or the system's error.
int32_t KeepDamagedCopy(const std::wstring& bookPath, const std::vector<uint8_t>& bytes, std::wstring* copyPath);

// The full path of `path` as given to the open calls.
std::wstring FullPathOf(const std::wstring& path);
std::wstring FullPathOfAnsi(const char* path);

}  // namespace pbdb
