// The encoding of an imported file, chosen once from all of its bytes.
#include <gtest/gtest.h>

#include "exchange/TextDecoding.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

std::string Utf16(const std::wstring& text, bool bigEndian, bool mark) {
    std::string bytes;
    if (mark) bytes += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t c : text) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Lists as other programs write them, in several scripts: letters that are
// not Latin, and the ASCII that every list has (delimiters, digits, line
// breaks).
const std::wstring kLatin = L"Name,Fax\r\nJ\u00FCrgen Wei\u00DF,+49 40 1111\r\nAnna Adams,030 2222\r\n";
const std::wstring kHebrew =
    L"\u05E9\u05DD,\u05E4\u05E7\u05E1\r\n\u05DE\u05E9\u05D4 \u05DB\u05D4\u05DF,03-1234567\r\n"
    L"\u05D3\u05D5\u05D3 \u05DC\u05D5\u05D9,02-7654321\r\n";
const std::wstring kGreek =
    L"\u038C\u03BD\u03BF\u03BC\u03B1,\u03A6\u03B1\u03BE\r\n\u0393\u03B9\u03CE\u03C1\u03B3\u03BF\u03C2 "
    L"\u03A0\u03B1\u03C0\u03B1\u03B4\u03CC\u03C0\u03BF\u03C5\u03BB\u03BF\u03C2,210 1234567\r\n";
const std::wstring kCyrillic =
    L"\u0418\u043C\u044F,\u0424\u0430\u043A\u0441\r\n\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432,"
    L"+7 495 1234567\r\n";
// CJK, with characters whose low byte is zero (U+4E00) or a line feed's
// (U+4E0A), and a line of fourteen characters before its first ASCII.
const std::wstring kCjk =
    L"\u5C71\u7530\u592A\u90CE,03-1234-5678\r\n\u4E00\u90CE,06-1111\r\n\u4E0A\u7530,011-222\r\n"
    L"\u682A\u5F0F\u4F1A\u793E\u4E00\u4E0A\u5546\u4E8B\u90E8\u55B6\u696D\u90E8\u9577\u5B98,045-333\r\n";
// Names longer than the first 64 bytes before any ASCII.
const std::wstring kLongHebrew = std::wstring(40, L'\u05D0') + L",03 1\r\n" + std::wstring(40, L'\u05D1') + L",03 2\r\n";

std::string Utf8(const std::wstring& text) { return ts::Narrow(text); }

// Windows-1252 with many lone accented bytes and one pair (Ã©) that is
// valid UTF-8 by chance.
const char kAnsiWithOnePair[] = "Ren\xE9 M\xFCller,01\r\nJos\xE9 G\xF3mez,02\r\nS\xC3\xA9" "bastien,03\r\nZo\xEB,04\r\n";
const wchar_t kAnsiWithOnePairText[] =
    L"Ren\u00E9 M\u00FCller,01\r\nJos\u00E9 G\u00F3mez,02\r\nS\u00C3\u00A9bastien,03\r\nZo\u00EB,04\r\n";

// UTF-8 with one damaged byte (a lone 0x80) among many sequences.
std::string DamagedUtf8() {
    std::string bytes;
    for (int i = 0; i < 20; ++i) bytes += "M\xC3\xBCller " + std::to_string(i) + ",030 " + std::to_string(i) + "\r\n";
    return bytes + "Bad\x80,030 99\r\n";
}
std::wstring DamagedUtf8Text() {
    std::wstring text;
    for (int i = 0; i < 20; ++i) text += L"M\u00FCller " + std::to_wstring(i) + L",030 " + std::to_wstring(i) + L"\r\n";
    return text + L"Bad\uFFFD,030 99\r\n";
}

// An 8-bit list with a few stray zero bytes, all at odd offsets as a
// UTF-16 reading's high bytes would be: the text ends at the first.
std::string StrayZeros() {
    std::string bytes = "Anna Adams,030 1111\r\nBert Brown,030 2222\r\nCleo Cole,030 3333\r\nDora Diaz,030 4444\r\n";
    for (size_t at : {21u, 43u, 63u}) bytes[at] = '\0';
    return bytes;
}

}  // namespace

TEST(TextDecoding, WeighsTheWholeFileAndTheBoxDecidesOnlyWhatTheBytesLeaveOpen) {
    struct Case {
        const char* what;
        std::string bytes;
        bool utf8Chosen;
        std::wstring text;
        TextEncoding encoding;
        bool notUtf8;
        bool damaged;
    };
    using E = TextEncoding;
    const std::wstring mojibake = L"M\u00C3\u00BCller";  // UTF-8 read in 1252
    const Case cases[] = {
        // UTF-16 with a mark, in either order and script.
        {"UTF-16 LE mark, Latin", Utf16(kLatin, false, true), false, kLatin, E::kUtf16Le, false, false},
        {"UTF-16 BE mark, Hebrew", Utf16(kHebrew, true, true), true, kHebrew, E::kUtf16Be, false, false},
        // Without a mark: the ASCII units of the list say it, whatever the letters.
        {"UTF-16 LE, Latin", Utf16(kLatin, false, false), true, kLatin, E::kUtf16Le, false, false},
        {"UTF-16 BE, Latin", Utf16(kLatin, true, false), false, kLatin, E::kUtf16Be, false, false},
        {"UTF-16 LE, Hebrew", Utf16(kHebrew, false, false), true, kHebrew, E::kUtf16Le, false, false},
        {"UTF-16 BE, Hebrew", Utf16(kHebrew, true, false), false, kHebrew, E::kUtf16Be, false, false},
        {"UTF-16 LE, Greek", Utf16(kGreek, false, false), true, kGreek, E::kUtf16Le, false, false},
        {"UTF-16 BE, Greek", Utf16(kGreek, true, false), true, kGreek, E::kUtf16Be, false, false},
        {"UTF-16 LE, Cyrillic", Utf16(kCyrillic, false, false), false, kCyrillic, E::kUtf16Le, false, false},
        {"UTF-16 LE, CJK", Utf16(kCjk, false, false), true, kCjk, E::kUtf16Le, false, false},
        {"UTF-16 BE, CJK", Utf16(kCjk, true, false), false, kCjk, E::kUtf16Be, false, false},
        {"UTF-16 LE, no ASCII in the first 64 bytes", Utf16(kLongHebrew, false, false), true, kLongHebrew,
         E::kUtf16Le, false, false},
        {"short UTF-16 LE with mark", std::string("\xFF\xFE" "A\0n\0n\0a\0", 10), true, L"Anna", E::kUtf16Le, false,
         false},
        {"short UTF-16 BE", std::string("\0A\0n\0n\0a\0,\0" "1", 12), true, L"Anna,1", E::kUtf16Be, false, false},
        {"UTF-16 ends at a zero unit", Utf16(L"Anna,1", false, false) + std::string(6, '\0') + "x", true,
         L"Anna,1", E::kUtf16Le, false, false},
        // A few stray zeros leave an 8-bit file 8-bit; it ends at the first.
        {"8-bit with stray zeros", StrayZeros(), true, L"Anna Adams,030 1111\r\n", E::kUtf8, false, false},
        {"ends at a zero byte", std::string("Anna\0Bert", 9), true, L"Anna", E::kUtf8, false, false},
        // UTF-8 against the code page, weighed over the whole file.
        {"1252 with one valid pair, box on", kAnsiWithOnePair, true, kAnsiWithOnePairText, E::kAnsi, true, false},
        {"1252 with one valid pair, box off", kAnsiWithOnePair, false, kAnsiWithOnePairText, E::kAnsi, false, false},
        {"UTF-8 with one damaged byte among many", DamagedUtf8(), true, DamagedUtf8Text(), E::kUtf8, false, true},
        {"damaged UTF-8, as many sequences as damaged bytes", "J\xC3\xBCrgen,1\r\nBad\x80,2", true,
         L"J\u00FCrgen,1\r\nBad\uFFFD,2", E::kUtf8, false, true},
        {"1252, box on", "M\xFCller Hans,1\r\nAnna Adams,2", true, L"M\u00FCller Hans,1\r\nAnna Adams,2", E::kAnsi,
         true, false},
        {"1252 late in the file", "Anna,1\r\nBert,2\r\nG\xE9rard,3", true, L"Anna,1\r\nBert,2\r\nG\u00E9rard,3",
         E::kAnsi, true, false},
        {"overlong form is not UTF-8", "A\xC0\xAF", true, L"A\u00C0\u00AF", E::kAnsi, true, false},
        {"cut character at the end", "Anna\xC3", true, L"Anna\u00C3", E::kAnsi, true, false},
        // The box decides for bytes that are UTF-8 without damage.
        {"UTF-8 of two, three and four bytes, box on", Utf8(L"M\u00FCller,\u05E9\u05DD \U0001F600"), true,
         L"M\u00FCller,\u05E9\u05DD \U0001F600", E::kUtf8, false, false},
        {"UTF-8, box on", "M\xC3\xBCller,1\r\nAnna,2", true, L"M\u00FCller,1\r\nAnna,2", E::kUtf8, false, false},
        {"valid UTF-8, box off", "M\xC3\xBCller", false, mojibake, E::kAnsi, false, false},
        {"UTF-8 mark, box off", "\xEF\xBB\xBFM\xC3\xBCller", false, L"M\u00FCller", E::kUtf8, false, false},
        {"ASCII, box on", "Anna,030 1", true, L"Anna,030 1", E::kUtf8, false, false},
        {"ASCII, box off", "Anna,030 1", false, L"Anna,030 1", E::kAnsi, false, false},
        {"1252, box off", "M\xFCller", false, L"M\u00FCller", E::kAnsi, false, false},
        {"empty", "", true, L"", E::kUtf8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedText decoded = DecodeText(c.bytes, c.utf8Chosen);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.encoding, c.encoding);
        EXPECT_EQ(decoded.notUtf8, c.notUtf8);
        EXPECT_EQ(decoded.damagedUtf8, c.damaged);
    }
}
