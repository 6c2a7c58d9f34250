#include "shell/util/NetworkInterfaces.h"

#include <windows.h>

#include "shell/util/OperatingSystem.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/UiSeams.h"

namespace NetworkInterfaces {

bool CanUserAccessInternet() {
    if (auto hook = ui::InternetAccessHook()) return hook();
    cvn::UniqueModule wininet(cvn::LoadSystemLibrary(L"wininet.dll"));
    if (!wininet) return true;
    using Fn = BOOL(WINAPI*)(LPDWORD, DWORD);
    auto connected = reinterpret_cast<Fn>(::GetProcAddress(wininet.get(), "InternetGetConnectedState"));
    if (!connected) return true;
    DWORD flags = 0;
    return connected(&flags, 0) != FALSE;
}

}  // namespace NetworkInterfaces
