#pragma once
// The text of an imported file, decoded with one encoding chosen for the
// whole file from all of its bytes, in one pass to weigh and one to decode.
//
// - A byte-order mark says UTF-16 or UTF-8, whatever the box says.
// - UTF-16 without a mark: the line breaks, delimiters, digits and spaces of
//   a list are ASCII, so they come as units with a zero byte, whatever the
//   script of its letters; an 8-bit file has no zero bytes but a stray few.
//   The file is UTF-16 of one byte order when, up to its first zero unit,
//   at least one unit in sixteen (and two in all) is such a unit of that
//   order, the other order has at most a quarter as many, and fewer than
//   half of the units are two ASCII bytes (which 8-bit text is made of and
//   UTF-16 text, even CJK, is not).
// - Otherwise the bytes are 8-bit text, up to the first zero byte. They can
//   show that a file is not UTF-8 but never that it is not in the code page,
//   so the UTF-8 box decides when the bytes are UTF-8, or nearly: the reading
//   that gets more characters right wins. Read as UTF-8, each damaged byte
//   (one that starts no well-formed sequence) is one wrong character; read in
//   the code page, each well-formed sequence of two to four bytes is one. So
//   the file is UTF-8 when it has no more damaged bytes than such sequences,
//   a tie going to UTF-8 because its wrong characters are marked (U+FFFD,
//   and the import refuses the records holding one) where the code page
//   would store them garbled. A Windows-1252 file whose accents happen to
//   form one valid pair among many lone accented bytes is the code page; a
//   UTF-8 file with a few damaged bytes among many sequences stays UTF-8.
// - The box: checked, a file that weighs as UTF-8 is read as UTF-8, and one
//   that does not is read in the code page with `notUtf8` set; unchecked,
//   8-bit files are read in the code page. Pure ASCII reads the same either
//   way.
// Memory: the text and a constant; the bytes are not copied.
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
