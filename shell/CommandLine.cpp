#include "shell/CommandLine.h"

#include <windows.h>
#include <shellapi.h>

#include "shell/util/CorvaneString.h"
#include "shell/util/ScopedHandles.h"

namespace {

const wchar_t* const kOptions[] = {L"-f", L"-p", L"-t", L"-^", L"-n", L"-h"};
constexpr size_t kOptionCount = sizeof(kOptions) / sizeof(kOptions[0]);

// The option's index when the argument is exactly one, else -1.
int WholeOption(const std::wstring& argument) {
    for (size_t i = 0; i < kOptionCount; ++i)
        if (argument == kOptions[i]) return static_cast<int>(i);
    return -1;
}

// The option's index when the argument starts with one and goes on, else -1.
int AttachedOption(const std::wstring& argument) {
    if (argument.size() <= 2) return -1;
    return WholeOption(argument.substr(0, 2));
}

}  // namespace

std::vector<std::wstring> SplitCommandLine(const std::wstring& fullCommandLine) {
    std::vector<std::wstring> arguments;
    // An empty line would give this program's own path as its name.
    if (cvn::IsBlank(fullCommandLine)) return arguments;
    int count = 0;
    const cvn::UniqueLocalMemory<wchar_t*> argv(::CommandLineToArgvW(fullCommandLine.c_str(), &count));
    if (!argv) return arguments;
    for (int i = 1; i < count; ++i) arguments.emplace_back(argv.get()[i]);
    return arguments;
}

StartupOptions ParseArguments(const std::vector<std::wstring>& arguments) {
    std::wstring values[kOptionCount];
    bool seen[kOptionCount] = {};
    for (size_t i = 0; i < arguments.size(); ++i) {
        int option = WholeOption(arguments[i]);
        std::wstring value;
        if (option >= 0) {
            if (i + 1 < arguments.size() && WholeOption(arguments[i + 1]) < 0) value = arguments[++i];
        } else {
            option = AttachedOption(arguments[i]);
            if (option < 0) continue;  // not ours
            value = arguments[i].substr(2);
        }
        if (seen[option]) continue;
        seen[option] = true;
        values[option] = cvn::Trim(value);
    }

    StartupOptions options;
    options.phonebookPath = values[0];
    options.personalPath = values[1];
    if (!options.phonebookPath.empty()) {
        options.fixedFile = !values[2].empty();
        options.sharedFile = !values[3].empty();
        options.printerName = values[4];
        options.helpPath = values[5];
    }
    return options;
}

StartupOptions ParseCommandLine(const std::wstring& arguments) {
    // Any plain name in front: the program's name is read by rules of its own.
    return ParseArguments(SplitCommandLine(L"phonebook.exe " + arguments));
}

std::wstring ArgumentsOf(const std::wstring& full) {
    size_t i = 0;
    if (i < full.size() && full[i] == L'"') {
        size_t close = full.find(L'"', 1);
        i = close == std::wstring::npos ? full.size() : close + 1;
    } else {
        while (i < full.size() && full[i] != L' ' && full[i] != L'\t') ++i;
    }
    while (i < full.size() && (full[i] == L' ' || full[i] == L'\t')) ++i;
    return full.substr(i);
}
