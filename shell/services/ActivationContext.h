#pragma once
// The program's activation context: the manifest in its resources, which asks
// for version 6 of the common controls. Window classes, dialogs and the
// common dialogs are created inside it.
#include <windows.h>

#include "shell/util/ScopedHandles.h"

class ActivationContext {
public:
    // Made once from the program's manifest (resource 1).
    static ActivationContext& Program();

    class Scope {
    public:
        explicit Scope(ActivationContext& context = Program());
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ULONG_PTR cookie_ = 0;
        bool active_ = false;
    };

private:
    ActivationContext();
    ~ActivationContext();
    cvn::UniqueActivationContext context_;
};
