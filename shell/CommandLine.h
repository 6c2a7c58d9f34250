#pragma once
#include <string>

// The options the fax client passes to the editor.
struct StartupOptions {
    std::wstring phonebookPath;  // -f
    std::wstring personalPath;   // -p
    bool fixedFile = false;      // -t given non-empty
    bool sharedFile = false;     // -^ given non-empty
    std::wstring printerName;    // -n
    std::wstring helpPath;       // -h
};

// The value of a two-character option: the text between the first two
// double quotes after the option's first occurrence, trimmed; empty when
// the option or either quote is missing.
std::wstring ExtractOption(const std::wstring& option, const std::wstring& commandLine);

// -t, -^, -n and -h count only when -f has a value. The help path is taken
// as given; a blank one is for the caller to look up elsewhere.
StartupOptions ParseCommandLine(const std::wstring& commandLine);

// The arguments of a full process command line: the program's name (quoted
// or not) and the blanks after it removed.
std::wstring ArgumentsOf(const std::wstring& fullCommandLine);
