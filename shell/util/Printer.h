#pragma once
#include <windows.h>
#include <string>

namespace cvn {

// An open printer, closed with the object.
class Printer {
public:
    Printer() = default;
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    bool CreateHandle(const std::wstring& name);
    // The open handle (null when none); the flag is kept for callers that pass it.
    HANDLE GetPrinterHandle(bool reserved) const;

private:
    HANDLE handle_ = nullptr;
};

}  // namespace cvn
