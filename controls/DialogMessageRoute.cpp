/*
 * Lets several sinks listen to the messages of one dialog through a single subclass procedure. Add
 * hooks the dialog for its first sink, RouteProc offers each message to the sinks in the order
 * they were added and then to the former procedure, and Remove takes the hook away after the last
 * sink. The routes are kept per thread, so Add and Remove must be called on the thread that runs
 * the dialog.
 */
#include "controls/DialogMessageRoute.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace dialog_route {
namespace {

struct Route {
    HWND dialog = nullptr;
    WNDPROC saved = nullptr;
    std::vector<DialogMessageSink*> sinks;
};

// Few dialogs are open at once: a short list, searched per message.
thread_local std::vector<std::unique_ptr<Route>> routes;

Route* Find(HWND dialog) {
    for (const auto& route : routes) {
        if (route->dialog == dialog) return route.get();
    }
    return nullptr;
}

LRESULT CALLBACK RouteProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the dialog its own procedure back when nobody subclassed it after
// us; otherwise the route stays, empty, and only passes messages on.
void Unhook(Route* route) {
    // Erasing the route below destroys it, so callers must not use their pointer after this call.
    if (!route->sinks.empty()) return;
    if (::IsWindow(route->dialog) &&
        ::GetWindowLongPtrW(route->dialog, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&RouteProc))
        return;
    if (::IsWindow(route->dialog))
        ::SetWindowLongPtrW(route->dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(route->saved));
    routes.erase(std::find_if(routes.begin(), routes.end(), [&](const auto& r) { return r.get() == route; }));
}

LRESULT CALLBACK RouteProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Route* route = Find(dialog);
    if (route == nullptr) return ::DefWindowProcW(dialog, message, wParam, lParam);
    // Copied now: a sink that removes itself may destroy the route, and the message must still
    // reach the former procedure.
    const WNDPROC saved = route->saved;
    if (message == WM_NCDESTROY) {
        const std::vector<DialogMessageSink*> sinks = route->sinks;  // they remove themselves
        for (DialogMessageSink* sink : sinks) {
            LRESULT ignored = 0;
            sink->OnDialogMessage(dialog, message, wParam, lParam, ignored);
        }
        // Looked up again, since the last sink to remove itself has usually taken the route with
        // it.
        if ((route = Find(dialog)) != nullptr) {
            route->sinks.clear();
            Unhook(route);
        }
        return ::CallWindowProcW(saved, dialog, message, wParam, lParam);
    }
    // By index, looked up again each time: a sink may leave the route.
    for (size_t i = 0; (route = Find(dialog)) != nullptr && i < route->sinks.size(); ++i) {
        LRESULT result = 0;
        // The first sink that handles a message ends its way: neither later sinks nor the dialog
        // see it.
        if (route->sinks[i]->OnDialogMessage(dialog, message, wParam, lParam, result)) return result;
    }
    return ::CallWindowProcW(saved, dialog, message, wParam, lParam);
}

}  // namespace

void Add(HWND dialog, DialogMessageSink* sink) {
    if (dialog == nullptr || sink == nullptr) return;
    Route* route = Find(dialog);
    if (route == nullptr) {
        auto made = std::make_unique<Route>();
        made->dialog = dialog;
        made->saved = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RouteProc)));
        // Nothing is stored when the hook fails, so a later Add for this dialog tries again.
        if (made->saved == nullptr) return;
        route = made.get();
        // The list holds pointers, so `route` stays valid when the list grows or the pointer
        // moves.
        routes.push_back(std::move(made));
    }
    // A sink added twice is kept once and gets each message once.
    if (std::find(route->sinks.begin(), route->sinks.end(), sink) == route->sinks.end()) route->sinks.push_back(sink);
}

void Remove(HWND dialog, DialogMessageSink* sink) {
    Route* route = Find(dialog);
    if (route == nullptr) return;
    // A sink that was never added changes nothing here.
    route->sinks.erase(std::remove(route->sinks.begin(), route->sinks.end(), sink), route->sinks.end());
    Unhook(route);
}

}  // namespace dialog_route
