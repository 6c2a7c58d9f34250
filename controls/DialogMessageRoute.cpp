#include "controls/DialogMessageRoute.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/WindowSubclass.h"

namespace dialog_route {
namespace {

struct Route {
    HWND dialog = nullptr;
    WindowSubclass subclass;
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

// Its subclass lets go of the dialog with it.
void Drop(HWND dialog) {
    routes.erase(std::remove_if(routes.begin(), routes.end(), [&](const auto& r) { return r->dialog == dialog; }),
                 routes.end());
}

bool Deliver(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    Route* route = Find(dialog);
    if (route == nullptr) return false;
    if (message == WM_NCDESTROY) {
        const std::vector<DialogMessageSink*> sinks = route->sinks;  // they remove themselves
        for (DialogMessageSink* sink : sinks) {
            LRESULT ignored = 0;
            sink->OnDialogMessage(dialog, message, wParam, lParam, ignored);
        }
        Drop(dialog);
        return false;
    }
    // By index, looked up again each time: a sink may leave the route.
    for (size_t i = 0; (route = Find(dialog)) != nullptr && i < route->sinks.size(); ++i) {
        if (route->sinks[i]->OnDialogMessage(dialog, message, wParam, lParam, result)) return true;
    }
    return false;
}

}  // namespace

void Add(HWND dialog, DialogMessageSink* sink) {
    if (dialog == nullptr || sink == nullptr) return;
    Route* route = Find(dialog);
    if (route == nullptr) {
        auto made = std::make_unique<Route>();
        made->dialog = dialog;
        const bool attached = made->subclass.Attach(dialog, [dialog](UINT m, WPARAM w, LPARAM l, LRESULT& result) {
            return Deliver(dialog, m, w, l, result);
        });
        if (!attached) return;
        route = made.get();
        routes.push_back(std::move(made));
    }
    if (std::find(route->sinks.begin(), route->sinks.end(), sink) == route->sinks.end()) route->sinks.push_back(sink);
}

void Remove(HWND dialog, DialogMessageSink* sink) {
    Route* route = Find(dialog);
    if (route == nullptr) return;
    route->sinks.erase(std::remove(route->sinks.begin(), route->sinks.end(), sink), route->sinks.end());
    if (route->sinks.empty()) Drop(dialog);
}

}  // namespace dialog_route
