#include "shell/util/Printer.h"

#include <winspool.h>

namespace cvn {

Printer::~Printer() {
    if (handle_) ::ClosePrinter(handle_);
}

bool Printer::CreateHandle(const std::wstring& name) {
    if (handle_) {
        ::ClosePrinter(handle_);
        handle_ = nullptr;
    }
    if (name.empty()) return false;
    HANDLE h = nullptr;
    if (!::OpenPrinterW(const_cast<LPWSTR>(name.c_str()), &h, nullptr)) return false;
    handle_ = h;
    return true;
}

HANDLE Printer::GetPrinterHandle(bool) const {
    return handle_;
}

}  // namespace cvn
