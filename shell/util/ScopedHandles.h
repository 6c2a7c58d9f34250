#pragma once
// Non-copyable owners for the handle kinds the program uses, one line a kind.
// Each closes its handle exactly once; a moved-from owner holds nothing. A
// kind whose closer is bound at run time keeps its owner beside the binding
// (theme::UniqueThemeData, cvn::Printer).
#include <windows.h>
#include <shellapi.h>

#include <utility>

namespace cvn {

template <typename H, typename Traits>
class UniqueResource {
public:
    UniqueResource() = default;
    explicit UniqueResource(H h) : h_(h) {}
    ~UniqueResource() { reset(); }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& o) noexcept : h_(std::exchange(o.h_, Traits::Invalid())) {}
    UniqueResource& operator=(UniqueResource&& o) noexcept {
        if (this != &o) reset(std::exchange(o.h_, Traits::Invalid()));
        return *this;
    }
    H get() const { return h_; }
    bool valid() const { return Traits::IsValid(h_); }
    explicit operator bool() const { return valid(); }
    H release() { return std::exchange(h_, Traits::Invalid()); }
    void reset(H h = Traits::Invalid()) {
        if (Traits::IsValid(h_)) Traits::Close(h_);
        h_ = h;
    }

private:
    H h_ = Traits::Invalid();
};

// A handle kind whose empty value is null, closed by `close`.
template <typename H, auto close>
struct NullEmptyTraits {
    static H Invalid() { return nullptr; }
    static bool IsValid(H h) { return h != nullptr; }
    static void Close(H h) { close(h); }
};
// A handle kind that also reads INVALID_HANDLE_VALUE as empty (files, finds,
// change notifications, activation contexts).
template <auto close>
struct KernelTraits {
    static HANDLE Invalid() { return nullptr; }
    static bool IsValid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { close(h); }
};

using UniqueHandle = UniqueResource<HANDLE, KernelTraits<&::CloseHandle>>;
using UniqueFind = UniqueResource<HANDLE, KernelTraits<&::FindClose>>;
using UniqueChangeNotification = UniqueResource<HANDLE, KernelTraits<&::FindCloseChangeNotification>>;
using UniqueActivationContext = UniqueResource<HANDLE, KernelTraits<&::ReleaseActCtx>>;
using UniqueModule = UniqueResource<HMODULE, NullEmptyTraits<HMODULE, &::FreeLibrary>>;
using UniqueHKey = UniqueResource<HKEY, NullEmptyTraits<HKEY, &::RegCloseKey>>;
using UniqueBitmap = UniqueResource<HBITMAP, NullEmptyTraits<HBITMAP, &::DeleteObject>>;
using UniqueFont = UniqueResource<HFONT, NullEmptyTraits<HFONT, &::DeleteObject>>;
using UniqueBrush = UniqueResource<HBRUSH, NullEmptyTraits<HBRUSH, &::DeleteObject>>;
using UniquePen = UniqueResource<HPEN, NullEmptyTraits<HPEN, &::DeleteObject>>;
using UniqueIcon = UniqueResource<HICON, NullEmptyTraits<HICON, &::DestroyIcon>>;
using UniqueMemoryDc = UniqueResource<HDC, NullEmptyTraits<HDC, &::DeleteDC>>;
using UniqueMenu = UniqueResource<HMENU, NullEmptyTraits<HMENU, &::DestroyMenu>>;
using UniqueAccelerators = UniqueResource<HACCEL, NullEmptyTraits<HACCEL, &::DestroyAcceleratorTable>>;
using UniqueHook = UniqueResource<HHOOK, NullEmptyTraits<HHOOK, &::UnhookWindowsHookEx>>;
using UniqueDrop = UniqueResource<HDROP, NullEmptyTraits<HDROP, &::DragFinish>>;  // a WM_DROPFILES' files
template <typename T>
using UniqueLocalMemory = UniqueResource<T*, NullEmptyTraits<T*, &::LocalFree>>;  // what the system allocated

// GetDC/ReleaseDC pair for one window (null: the screen).
class WindowDc {
public:
    explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
    ~WindowDc() { if (dc_) ::ReleaseDC(hwnd_, dc_); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// BeginPaint/EndPaint pair for a WM_PAINT.
class PaintDc {
public:
    explicit PaintDc(HWND hwnd) : hwnd_(hwnd), dc_(::BeginPaint(hwnd, &paint_)) {}
    ~PaintDc() { ::EndPaint(hwnd_, &paint_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Selects an object into a device context and puts the previous one back.
class SelectObjectScope {
public:
    SelectObjectScope(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? ::SelectObject(dc, obj) : nullptr) {}
    ~SelectObjectScope() { if (old_) ::SelectObject(dc_, old_); }
    SelectObjectScope(const SelectObjectScope&) = delete;
    SelectObjectScope& operator=(const SelectObjectScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// Shows the system wait cursor and restores the previous one. One inside
// another changes nothing: the outer one already shows it, and a search
// keystroke would otherwise pay for four cursor changes instead of two.
class WaitCursor {
public:
    WaitCursor() {
        if (depth_++ == 0) previous_ = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    }
    ~WaitCursor() {
        if (--depth_ == 0) ::SetCursor(previous_);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    static inline thread_local int depth_ = 0;
    HCURSOR previous_ = nullptr;
};

}  // namespace cvn
