#pragma once
// Test runs on a display of another DPI. A run that asks for one
// (PB_TEST_DPI=144) sets the display's DPI for the processes it starts
// (Wine reads HKCU\Control Panel\Desktop\LogPixels when a process starts),
// runs itself again as a child, and puts the setting back when the child ends.
#include <windows.h>

namespace testing_support {

// The DPI this run asks for; 0 when it asks for none.
UINT AskedDpi();
// In main, first: -1 when this process is the one to run the tests, else
// the exit code of the child that ran them.
int RunAgainAtAskedDpi();

}  // namespace testing_support
