#pragma once
// The Windows code page of a character set named as mail and vCard files
// name them (a CHARSET parameter): the registered names and their aliases,
// and the spellings writers and browsers use beside them.
#include <windows.h>

#include <string_view>

// The code page, 0 for a name this table does not know or a set Windows
// has no code page for (ISO-8859-10, -14, -16, UTF-16). Case, and every
// character but letters and digits, count for nothing: "iso_8859-2",
// "ISO-8859-2" and "iso8859 2" are one name.
UINT CodePageOfCharset(std::string_view name);
