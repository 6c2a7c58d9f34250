#include <windows.h>

#include "shell/CommandLine.h"
#include "shell/Startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The wide command line keeps paths in every script; the options are read
    // from the arguments only, never from the program's own path.
    return RunApplication(instance, ArgumentsOf(::GetCommandLineW()));
}
