#pragma once
// The text of vCard values: a value's bytes decoded and read in its
// character set, escapes undone and made, and the parts of a structured or
// listed value.
#include <windows.h>

#include <string>
#include <string_view>

#include "exchange/VCardLines.h"

// What the cards this program writes give as PRODID: a card that says it
// holds its name as it is (an empty one too), not to be filled in from the
// organization as another program's card without a name is.
inline constexpr std::wstring_view kOwnProductId = L"-//Corvane//Fax Phonebook//EN";

// The value decoded (quoted-printable, base64) and read in its CHARSET.
// A value without one, or with one this system cannot read, is read in
// `codePage` (what the file as a whole is in), or as UTF-8 where that is
// sure: an encoded value that is well-formed UTF-8 (writers encode UTF-8
// without saying so), and every value of a 4.0 card (`utf8Card`), which is
// UTF-8 by definition. An unencoded value is what the file holds: in a file
// read as UTF-8 (a UTF-16 file is given as UTF-8), bytes that are
// well-formed UTF-8 are read so, whatever the label says.
std::wstring ValueText(const VCardProperty& property, UINT codePage, bool utf8Card);

// Undoes the text's escapes: \\ \, \; \: and \n (a space: a field holds
// one line), and line breaks become spaces. Other backslashes stay.
void Unescape(std::wstring& text);
// The text with backslashes, commas, semicolons and line breaks escaped.
std::wstring Escaped(std::wstring_view text);

// The parts of a value between separators that are not escaped (the
// components of N or ORG at semicolons, the values of a list at commas),
// each with its escapes still in, one at a time.
class ValueParts {
public:
    ValueParts(std::wstring_view text, wchar_t separator) : text_(text), separator_(separator) {}
    bool Next(std::wstring_view& part);

private:
    std::wstring_view text_;
    wchar_t separator_;
    size_t at_ = 0;
    bool done_ = false;
};
