#pragma once
#include <string>
#include <vector>

// The options the fax client passes to the editor.
struct StartupOptions {
    std::wstring phonebookPath;  // -f
    std::wstring personalPath;   // -p
    bool fixedFile = false;      // -t given non-empty
    bool sharedFile = false;     // -^ given non-empty
    std::wstring printerName;    // -n
    std::wstring helpPath;       // -h
};

// The arguments of a full process command line as Windows splits them
// (CommandLineToArgvW), the program's name left out.
std::vector<std::wstring> SplitCommandLine(const std::wstring& fullCommandLine);

// The options among the arguments, matched whole: an argument that is
// exactly -f, -p, -t, -^, -n or -h takes the next argument as its value,
// unless that one is itself exactly an option (the value is then empty);
// an argument that starts with an option and is longer carries its value
// (-f"C:\x y"). The first occurrence counts; values are trimmed.
// -t, -^, -n and -h count only when -f has a value. The help path is taken
// as given; a blank one is for the caller to look up elsewhere.
StartupOptions ParseArguments(const std::vector<std::wstring>& arguments);

// The same over the arguments part of a command line, as ArgumentsOf gives it.
StartupOptions ParseCommandLine(const std::wstring& arguments);

// The arguments of a full process command line: the program's name (quoted
// or not) and the blanks after it removed, as CommandLineToArgvW reads it.
std::wstring ArgumentsOf(const std::wstring& fullCommandLine);
