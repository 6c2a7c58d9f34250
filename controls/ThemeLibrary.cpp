#include "controls/ThemeLibrary.h"

#include "shell/services/ActivationContext.h"
#include "shell/util/OperatingSystem.h"
#include "shell/util/TestSeams.h"

namespace theme {

namespace {

bool g_missing = false;

using IsAppThemedFn = BOOL(WINAPI*)();
using OpenThemeDataFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
using GetThemePartSizeFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*);
using CloseThemeDataFn = HRESULT(WINAPI*)(HTHEME);

// Loaded once and never unloaded: the check list draws with it until the end.
HMODULE Library() {
    static HMODULE module = [] {
        ActivationContext::Scope scope;
        return cvn::LoadSystemLibrary(L"uxtheme.dll");
    }();
    return module;
}

template <typename Fn>
Fn Lookup(const char* name) {
    HMODULE module = Library();
    return module ? reinterpret_cast<Fn>(::GetProcAddress(module, name)) : nullptr;
}

template <typename Fn>
Fn Bound(Fn fn) {
    return g_missing ? nullptr : fn;
}

}  // namespace

BOOL IsAppThemed() {
    static const auto fn = Lookup<IsAppThemedFn>("IsAppThemed");
    auto bound = Bound(fn);
    return bound ? bound() : FALSE;
}

HTHEME OpenThemeData(HWND hwnd, LPCWSTR classList) {
    static const auto fn = Lookup<OpenThemeDataFn>("OpenThemeData");
    auto bound = Bound(fn);
    return bound ? bound(hwnd, classList) : nullptr;
}

HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip) {
    static const auto fn = Lookup<DrawThemeBackgroundFn>("DrawThemeBackground");
    auto bound = Bound(fn);
    return bound ? bound(theme, dc, part, state, rect, clip) : E_FAIL;
}

HRESULT GetThemePartSize(HTHEME theme, HDC dc, int part, int state, const RECT* rect, THEMESIZE size,
                         SIZE* result) {
    static const auto fn = Lookup<GetThemePartSizeFn>("GetThemePartSize");
    auto bound = Bound(fn);
    return bound ? bound(theme, dc, part, state, rect, size, result) : E_FAIL;
}

HRESULT CloseThemeData(HTHEME theme) {
    static const auto fn = Lookup<CloseThemeDataFn>("CloseThemeData");
    auto bound = Bound(fn);
    return bound ? bound(theme) : E_FAIL;
}

bool ThemesEnabled() {
    return !g_missing && cvn::OperatingSystem::IsUiThemeEnabled();
}

}  // namespace theme

void test_seams::SetThemeLibraryMissing(bool missing) {
    theme::g_missing = missing;
}
