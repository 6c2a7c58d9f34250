#include "controls/WindowSubclass.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "shell/util/CaughtFailures.h"

// Lets the chain tell an attachment that its window went.
struct WindowSubclassAccess {
    static void Forget(WindowSubclass& subclass) { subclass.window_ = nullptr; }
};

namespace {

struct Layer {
    uint64_t serial;
    WindowSubclass* owner;
    // Shared so that a handler outlives a call in which it detaches itself.
    std::shared_ptr<const WindowSubclass::Handler> handler;
};

// The handlers in front of one window of this thread, oldest first, and the
// procedure the window ran before the first of them came.
struct Chain {
    HWND window = nullptr;
    WNDPROC original = nullptr;
    std::vector<Layer> layers;
};

// Few windows are subclassed at once: a short list, searched per message.
thread_local std::vector<std::unique_ptr<Chain>> chains;
thread_local uint64_t lastSerial = 0;

Chain* Find(HWND window) {
    for (const auto& chain : chains) {
        if (chain->window == window) return chain.get();
    }
    return nullptr;
}

LRESULT CALLBACK ChainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the window its procedure back and forgets it. While someone who
// subclassed it after us still calls ours, ours stays and passes messages
// through, until the window is destroyed.
void Unhook(HWND window, bool destroyed) {
    Chain* chain = Find(window);
    if (chain == nullptr) return;
    const bool ours = ::GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ChainProc);
    if (!ours && !destroyed) return;
    if (ours) ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->original));
    for (Layer& layer : chain->layers) WindowSubclassAccess::Forget(*layer.owner);
    chains.erase(std::find_if(chains.begin(), chains.end(), [&](const auto& c) { return c.get() == chain; }));
}

// Nothing may unwind into user32.
bool Call(const WindowSubclass::Handler& handler, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    try {
        return handler(message, wParam, lParam, result);
    } catch (...) {
        cvn::ReportThrownAtMessage(L"window subclass handler", message);
    }
    return false;
}

LRESULT CALLBACK ChainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const Chain* chain = Find(window);
    if (chain == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC original = chain->original;
    const bool destroyed = message == WM_NCDESTROY;
    // Newest first, each handler older than the last one called, the chain
    // looked up again after each: a handler may detach itself or others, and
    // one attached meanwhile waits for the next message.
    for (uint64_t below = UINT64_MAX; (chain = Find(window)) != nullptr;) {
        auto next = std::find_if(chain->layers.rbegin(), chain->layers.rend(),
                                 [&](const Layer& layer) { return layer.serial < below; });
        if (next == chain->layers.rend()) break;
        below = next->serial;
        const auto handler = next->handler;
        LRESULT result = 0;
        if (Call(*handler, message, wParam, lParam, result) && !destroyed) return result;
    }
    // The handle may be reused once the window is gone: nothing of it stays.
    if (destroyed) Unhook(window, true);
    return ::CallWindowProcW(original, window, message, wParam, lParam);
}

}  // namespace

bool WindowSubclass::Attach(HWND window, Handler handler) {
    Detach();
    // Its messages are dispatched on its own thread, where this list is not.
    if (window == nullptr || !handler || ::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId())
        return false;
    Chain* chain = Find(window);
    if (chain == nullptr) {
        auto made = std::make_unique<Chain>();
        made->window = window;
        made->original = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChainProc)));
        if (made->original == nullptr) return false;
        chain = made.get();
        chains.push_back(std::move(made));
    }
    serial_ = ++lastSerial;
    chain->layers.push_back({serial_, this, std::make_shared<const Handler>(std::move(handler))});
    window_ = window;
    return true;
}

void WindowSubclass::Detach() {
    const HWND window = std::exchange(window_, nullptr);
    Chain* chain = window ? Find(window) : nullptr;
    if (chain == nullptr) return;
    auto& layers = chain->layers;
    const auto gone = [&](const Layer& layer) { return layer.serial == serial_; };
    layers.erase(std::remove_if(layers.begin(), layers.end(), gone), layers.end());
    if (layers.empty()) Unhook(window, false);
}
