#include "shell/CommandLine.h"

#include "shell/util/CorvaneString.h"

std::wstring ExtractOption(const std::wstring& option, const std::wstring& commandLine) {
    size_t at = commandLine.find(option);
    if (at == std::wstring::npos) return {};
    size_t open = commandLine.find(L'"', at + option.size());
    if (open == std::wstring::npos) return {};
    size_t close = commandLine.find(L'"', open + 1);
    if (close == std::wstring::npos) return {};
    return cvn::Trim(std::wstring_view(commandLine).substr(open + 1, close - open - 1));
}

StartupOptions ParseCommandLine(const std::wstring& commandLine) {
    StartupOptions options;
    options.phonebookPath = ExtractOption(L"-f", commandLine);
    options.personalPath = ExtractOption(L"-p", commandLine);
    if (!options.phonebookPath.empty()) {
        options.fixedFile = !ExtractOption(L"-t", commandLine).empty();
        options.sharedFile = !ExtractOption(L"-^", commandLine).empty();
        options.printerName = ExtractOption(L"-n", commandLine);
        options.helpPath = ExtractOption(L"-h", commandLine);
    }
    return options;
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
