#include "shell/util/Printer.h"

#include <winspool.h>

namespace cvn {

Printer::~Printer() {
    Close();
}

void Printer::Close() {
    if (handle_ == nullptr) return;
    if (auto close = spooler_.Function<decltype(&::ClosePrinter)>("ClosePrinter")) close(handle_);
    handle_ = nullptr;
}

bool Printer::CreateHandle(const std::wstring& name) {
    Close();
    if (name.empty()) return false;
    auto open = spooler_.Function<decltype(&::OpenPrinterW)>("OpenPrinterW");
    if (open == nullptr) return false;
    HANDLE h = nullptr;
    if (!open(const_cast<LPWSTR>(name.c_str()), &h, nullptr)) return false;
    handle_ = h;
    return true;
}

HANDLE Printer::GetPrinterHandle(bool) const {
    return handle_;
}

}  // namespace cvn
