#pragma once
// The language text library of the process: every visible text by its id.
#include <windows.h>
#include <string>

class TextResourceLoader {
public:
    // Binds the text library at `path`; `reserved` is ignored.
    static bool Initialize(const std::wstring& path, bool reserved);
    // Binds the text library of the printer's language (see
    // GenerateTextDllFilePath).
    static bool Initialize(HANDLE printer, bool reserved);
    static std::wstring LoadStringW(UINT id);
    static bool IsRightToLeftLanguage();
    // Folder name of the user's interface language (for example "en-US")
    // when its text library is installed beside the program, else "en-US".
    static std::wstring GetCurrentUserUILanguage();
    // Text library of the language configured on the printer (its printer
    // data value "Language"); empty when the printer names none.
    static std::wstring GenerateTextDllFilePath(HANDLE printer);
    // Language folder of the bound library; empty when none is bound.
    static std::wstring GetLanguage();
};

namespace cvn {
// Whether a language tag such as "he-IL" is written right to left.
bool IsRightToLeftLanguageTag(const std::wstring& tag);
}  // namespace cvn
