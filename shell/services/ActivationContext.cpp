#include "shell/services/ActivationContext.h"

#include "shell/services/AppState.h"

ActivationContext& ActivationContext::Program() {
    static ActivationContext context;
    return context;
}

ActivationContext::ActivationContext() {
    ACTCTXW request{};
    request.cbSize = sizeof(request);
    request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.hModule = app::Instance();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    context_ = ::CreateActCtxW(&request);
}

ActivationContext::~ActivationContext() {
    if (context_ != INVALID_HANDLE_VALUE) ::ReleaseActCtx(context_);
}

ActivationContext::Scope::Scope(ActivationContext& context) {
    if (context.context_ != INVALID_HANDLE_VALUE) active_ = ::ActivateActCtx(context.context_, &cookie_) != FALSE;
}

ActivationContext::Scope::~Scope() {
    if (active_) ::DeactivateActCtx(0, cookie_);
}
