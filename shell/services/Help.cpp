#include "shell/services/Help.h"

#include <windows.h>

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/NetworkInterfaces.h"
#include "shell/util/UiSeams.h"

std::wstring HelpTopicLocation(const std::wstring& helpPath, const std::wstring& topic) {
    if (helpPath.empty()) return topic;
    // The path comes from the command line or the registry: it is data, so it
    // is never used as a format. Only its first "%s" is a place holder.
    std::wstring location = helpPath;
    const size_t at = location.find(L"%s");
    if (at != std::wstring::npos) location.replace(at, 2, topic);
    return location;
}

void ShowHelpTopic(const std::wstring& topic) {
    const std::wstring& helpPath = app::Current().helpPath;
    // Only the lower-case scheme counts as online help.
    if (helpPath.find(L"http:") != std::wstring::npos && !NetworkInterfaces::CanUserAccessInternet()) {
        ui::ShowMessageBox(nullptr, app::Text(txt::OnlineHelpUnavailable), app::Text(txt::Help),
                           MB_ICONWARNING | app::MessageBoxReading());
        return;
    }
    // What the shell makes of it is not examined.
    ui::ShellOpen({nullptr, L"open", HelpTopicLocation(helpPath, topic), L"", L"", SW_SHOWNORMAL});
}
