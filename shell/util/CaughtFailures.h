#pragma once
// Where code that must let nothing through (a window or dialog procedure)
// reports what it caught: written to the debugger output, counted, and handed
// to the handler a test harness installs (shell/util/TestSeams.h), so that a
// test fails on it rather than passing silently. Any thread.
#include <string>

namespace cvn {

void ReportCaughtFailure(const std::wstring& description);
// Called within a catch block: reports the exception being handled as
// "<where> threw at message 0x<message>: <what>".
void ReportThrownAtMessage(const wchar_t* where, unsigned message);
unsigned long CaughtFailureCount();

}  // namespace cvn
