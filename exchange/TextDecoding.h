#pragma once
// The text of an imported file. The encoding is chosen once for the whole
// file: a byte-order mark or UTF-16's zero bytes say it; otherwise the
// user's UTF-8 choice holds when every byte of the file is UTF-8, and a file
// that is not UTF-8 is read in the ANSI code page (and the import says so)
// rather than storing replacement characters.
#include <string>
#include <string_view>

enum class TextEncoding { kAnsi, kUtf8, kUtf16Le, kUtf16Be };

struct DecodedText {
    std::wstring text;
    TextEncoding encoding = TextEncoding::kAnsi;
    // UTF-8 was chosen but the file is not UTF-8: read in the code page.
    bool notUtf8 = false;
};

bool IsUtf8(std::string_view bytes);
// The text ends at a zero character, as a text file does.
DecodedText DecodeText(std::string_view bytes, bool utf8Chosen);
// The whole file's bytes; false when it cannot be read.
bool ReadFileBytes(const std::wstring& path, std::string& bytes);
