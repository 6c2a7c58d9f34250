#include "shell/util/CaughtFailures.h"

#include <windows.h>

#include <atomic>

namespace cvn {

namespace {
std::atomic<unsigned long> g_count{0};
std::atomic<void (*)(const std::wstring&)> g_handler{nullptr};
}  // namespace

void ReportCaughtFailure(const std::wstring& description) {
    ::OutputDebugStringW((description + L"\n").c_str());
    ++g_count;
    if (auto handler = g_handler.load()) handler(description);
}

unsigned long CaughtFailureCount() {
    return g_count.load();
}

void SetCaughtFailureHandler(void (*handler)(const std::wstring& description)) {
    g_handler = handler;
}

}  // namespace cvn
