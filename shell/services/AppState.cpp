#include "shell/services/AppState.h"

#include "shell/util/TextResourceLoader.h"

namespace app {

State& Current() {
    static State state;
    return state;
}

HINSTANCE Instance() {
    HINSTANCE h = Current().instance;
    return h ? h : ::GetModuleHandleW(nullptr);
}

std::wstring Text(UINT id) {
    return TextResourceLoader::LoadStringW(id);
}

bool RightToLeft() {
    return TextResourceLoader::IsRightToLeftLanguage();
}

UINT Template(UINT leftToRight, UINT rightToLeft) {
    return RightToLeft() ? rightToLeft : leftToRight;
}

UINT MessageBoxReading() {
    return RightToLeft() ? MB_RTLREADING : 0;
}

}  // namespace app
