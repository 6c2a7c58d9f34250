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
    context_.reset(::CreateActCtxW(&request));
}

ActivationContext::~ActivationContext() = default;

ActivationContext::Scope::Scope(ActivationContext& context) {
    if (context.context_) active_ = ::ActivateActCtx(context.context_.get(), &cookie_) != FALSE;
}

ActivationContext::Scope::~Scope() {
    if (active_) ::DeactivateActCtx(0, cookie_);
}
