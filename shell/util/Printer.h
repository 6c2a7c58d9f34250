#pragma once
#include <windows.h>
#include <string>

#include "shell/util/SystemLibrary.h"

namespace cvn {

// An open printer, closed with the object. The spooler is bound from the
// system folder for the object's lifetime.
class Printer {
public:
    Printer() = default;
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    bool CreateHandle(const std::wstring& name);
    // The open handle (null when none); `reserved` is ignored.
    HANDLE GetPrinterHandle(bool reserved) const;

private:
    void Close();

    SystemLibrary spooler_{L"winspool.drv"};  // outlives the handle
    HANDLE handle_ = nullptr;
};

}  // namespace cvn
