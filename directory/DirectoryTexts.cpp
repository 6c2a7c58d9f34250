#include "directory/DirectoryTexts.h"

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"

std::wstring DirectoryOutcomeText(DirectoryOutcome outcome) {
    switch (outcome) {
        case DirectoryOutcome::kOk:
        case DirectoryOutcome::kCancelled:
            return {};
        case DirectoryOutcome::kNotConfigured:
            return app::Text(txt::DirNotConfigured);
        case DirectoryOutcome::kNoServer:
            return app::Text(txt::DirNoServer);
        case DirectoryOutcome::kNoAnswer:
            return app::Text(txt::DirNoAnswer);
        case DirectoryOutcome::kTlsFailed:
            return app::Text(txt::DirTlsFailed);
        case DirectoryOutcome::kPasswordInClear:
            return app::Text(txt::DirPasswordInClear);
        case DirectoryOutcome::kNoPassword:
            return app::Text(txt::DirNoPassword);
        case DirectoryOutcome::kBindRefused:
            return app::Text(txt::DirBindRefused);
        case DirectoryOutcome::kSearchFailed:
            return app::Text(txt::DirSearchFailed);
        case DirectoryOutcome::kServerDown:
            return app::Text(txt::DirServerDown);
    }
    return {};
}
