// A long-lived, hidden Wine process for the length of a test run: Wine's
// helper processes then stay attached to it instead of to ctest's pipes.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ::Sleep(INFINITE);
    return 0;
}
