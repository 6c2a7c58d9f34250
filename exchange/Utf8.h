#pragma once
// UTF-8 conversions of the delimited-text files.
#include <string>

#include "shell/util/ByteBuffer.h"

// UTF-8 bytes and a terminating zero byte; empty when the conversion fails.
cvn::ByteBuffer WideToUtf8(const std::wstring& text);
// UTF-16 text and its terminator from zero-terminated UTF-8 bytes; empty when
// the conversion fails, which it does for any byte sequence that is not
// UTF-8. Read the text with getAsStringValue.
cvn::ByteBuffer Utf8ToWide(const char* bytes);
