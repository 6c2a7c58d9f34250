#include "shell/util/CaughtFailures.h"

#include <windows.h>

#include <atomic>
#include <cwchar>
#include <exception>

#include "shell/util/TestSeams.h"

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

void ReportThrownAtMessage(const wchar_t* where, unsigned message) {
    std::wstring what;
    try {
        throw;
    } catch (const std::exception& e) {
        for (const char* c = e.what(); *c; ++c) what.push_back(static_cast<unsigned char>(*c));
    } catch (...) {
        what = L"an exception of unknown type";
    }
    wchar_t id[16];
    swprintf(id, 16, L"0x%04X", message);
    ReportCaughtFailure(std::wstring(where) + L" threw at message " + id + L": " + what);
}

unsigned long CaughtFailureCount() {
    return g_count.load();
}

}  // namespace cvn

void test_seams::SetCaughtFailureHandler(void (*handler)(const std::wstring& description)) {
    cvn::g_handler = handler;
}
