#include <windows.h>

#include "shell/CommandLine.h"
#include "shell/Startup.h"
#include "shell/util/OperatingSystem.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Before anything loads a library: none may come from the program's
    // folder, where anyone who can write there could have put one.
    cvn::LimitLibrarySearchToSystemFolder();
    // The wide command line keeps paths in every script; the options are read
    // from the arguments only, never from the program's own path.
    return RunApplication(instance, ArgumentsOf(::GetCommandLineW()));
}
