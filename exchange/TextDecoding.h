#pragma once
// The text of an imported file. The encoding is chosen once for the whole
// file: a byte-order mark or UTF-16's zero bytes say it; otherwise the
// user's UTF-8 choice holds when every byte of the file is UTF-8. A file
// with no UTF-8 sequence in it but bytes of a code page (what a spreadsheet
// saves as plain CSV) is read in the ANSI code page, and the import says so.
// A UTF-8 file with some damaged bytes stays UTF-8: each damaged byte becomes
// U+FFFD, and the import refuses the records that hold one rather than
// storing them garbled.
#include <string>
#include <string_view>

enum class TextEncoding { kAnsi, kUtf8, kUtf16Le, kUtf16Be };

struct DecodedText {
    std::wstring text;
    TextEncoding encoding = TextEncoding::kAnsi;
    // UTF-8 was chosen but the file is not UTF-8: read in the code page.
    bool notUtf8 = false;
    // UTF-8 with damaged bytes, each read as U+FFFD.
    bool damagedUtf8 = false;
};

// The text ends at a zero character, as a text file does.
DecodedText DecodeText(std::string_view bytes, bool utf8Chosen);
// The file's bytes, at most `limit` of them; false when it cannot be read.
bool ReadFileBytes(const std::wstring& path, std::string& bytes, size_t limit = 0x7FFFFFFF);
// UTF-8 bytes as UTF-16, each byte that begins no character as U+FFFD: for
// values a file holds as bytes of their own (LDIF's base64 values).
std::wstring Utf8Text(std::string_view bytes);
