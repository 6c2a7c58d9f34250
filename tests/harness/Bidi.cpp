#include "tests/harness/Bidi.h"

#include <windows.h>
#include <usp10.h>

#include <vector>

namespace testing_support {

std::wstring VisualOrder(const std::wstring& text, bool rightToLeft) {
    SCRIPT_CONTROL control{};
    SCRIPT_STATE state{};
    state.uBidiLevel = rightToLeft ? 1 : 0;
    std::vector<SCRIPT_ITEM> items(text.size() + 2);
    int count = 0;
    if (FAILED(::ScriptItemize(text.c_str(), static_cast<int>(text.size()), static_cast<int>(items.size()) - 1,
                               &control, &state, items.data(), &count)))
        return L"";
    std::vector<BYTE> levels(count);
    for (int i = 0; i < count; ++i) levels[i] = static_cast<BYTE>(items[i].a.s.uBidiLevel);
    std::vector<int> visualToLogical(count);
    ::ScriptLayout(count, levels.data(), visualToLogical.data(), nullptr);
    std::wstring shown;
    for (int v = 0; v < count; ++v) {
        const int i = visualToLogical[v];
        std::wstring run = text.substr(items[i].iCharPos, items[i + 1].iCharPos - items[i].iCharPos);
        if (levels[i] & 1) run.assign(run.rbegin(), run.rend());
        shown += run;
    }
    return shown;
}

}  // namespace testing_support
