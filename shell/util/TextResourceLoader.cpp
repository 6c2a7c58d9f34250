#include "shell/util/TextResourceLoader.h"

#include <winspool.h>

#include "shell/util/CorvaneString.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/OperatingSystem.h"
#include "shell/util/ResourceLoader.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/SystemLibrary.h"
#include "shell/util/TestSeams.h"

namespace {

struct TextLibrary {
    cvn::ResourceLoader loader;
    std::wstring language;
    bool rightToLeft = false;
};

TextLibrary& Library() {
    static TextLibrary library;
    return library;
}

// The folder that holds the library: ...\<language>\cvntext.dll.
std::wstring LanguageOfPath(const std::wstring& path) {
    size_t file = path.find_last_of(L"\\/");
    if (file == std::wstring::npos || file == 0) return {};
    size_t folder = path.find_last_of(L"\\/", file - 1);
    return path.substr(folder == std::wstring::npos ? 0 : folder + 1, file - (folder == std::wstring::npos ? 0 : folder + 1));
}

const wchar_t kDefaultLanguage[] = L"en-US";

}  // namespace

namespace cvn {

bool IsRightToLeftLanguageTag(const std::wstring& tag) {
    if (tag.empty()) return false;
    DWORD layout = 0;
    if (::GetLocaleInfoEx(tag.c_str(), LOCALE_IREADINGLAYOUT | LOCALE_RETURN_NUMBER,
                          reinterpret_cast<LPWSTR>(&layout), sizeof(layout) / sizeof(WCHAR)) > 0) {
        return layout == 1;
    }
    // Locale data missing: the scripts we know to run right to left.
    std::wstring primary = MakeLower(tag.substr(0, tag.find(L'-')));
    for (const wchar_t* rtl : {L"ar", L"he", L"fa", L"ur", L"yi", L"ps", L"syr", L"dv", L"ug", L"sd", L"ckb"}) {
        if (primary == rtl) return true;
    }
    return false;
}

}  // namespace cvn

bool TextResourceLoader::Initialize(const std::wstring& path, bool) {
    TextLibrary& lib = Library();
    if (!lib.loader.LoadDll(path)) {
        lib.language.clear();
        lib.rightToLeft = false;
        return false;
    }
    lib.language = LanguageOfPath(path);
    lib.rightToLeft = cvn::IsRightToLeftLanguageTag(lib.language);
    return true;
}

bool TextResourceLoader::Initialize(HANDLE printer, bool reserved) {
    std::wstring path = GenerateTextDllFilePath(printer);
    return !path.empty() && Initialize(path, reserved);
}

std::wstring TextResourceLoader::LoadStringW(UINT id) {
    return Library().loader.LoadStringW(id);
}

bool TextResourceLoader::IsRightToLeftLanguage() {
    return Library().rightToLeft;
}

std::wstring TextResourceLoader::GetLanguage() {
    return Library().language;
}

void test_seams::DropTextLibrary() {
    TextLibrary& lib = Library();
    lib.loader.Unload();
    lib.language.clear();
    lib.rightToLeft = false;
}

std::wstring TextResourceLoader::GetCurrentUserUILanguage() {
    std::wstring folder = cvn::GetModuleFolder(nullptr);
    auto installed = [&](const std::wstring& language) {
        return !language.empty() && cvn::OperatingSystem::FileExists(cvn::BuildTextLibraryPath(folder, language));
    };

    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    LANGID ui = ::GetUserDefaultUILanguage();
    if (::LCIDToLocaleName(MAKELCID(ui, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 0) {
        std::wstring language = name;
        if (installed(language)) return language;
        // Another region of the same language (he for he-IL, say).
        std::wstring primary = language.substr(0, language.find(L'-'));
        WIN32_FIND_DATAW data{};
        std::wstring pattern = folder + L"Corvane\\Language Data\\V5.0\\" + primary + L"-*";
        const cvn::UniqueFind find(::FindFirstFileW(pattern.c_str(), &data));
        if (find) {
            std::wstring found;
            do {
                if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && installed(data.cFileName)) {
                    found = data.cFileName;
                    break;
                }
            } while (::FindNextFileW(find.get(), &data));
            if (!found.empty()) return found;
        }
    }
    return kDefaultLanguage;
}

std::wstring TextResourceLoader::GenerateTextDllFilePath(HANDLE printer) {
    if (printer == nullptr) return {};
    const cvn::SystemLibrary spooler(L"winspool.drv");
    auto getData = spooler.Function<decltype(&::GetPrinterDataW)>("GetPrinterDataW");
    if (getData == nullptr) return {};
    wchar_t value[LOCALE_NAME_MAX_LENGTH] = {};
    DWORD type = 0;
    DWORD needed = 0;
    DWORD rc = getData(printer, const_cast<LPWSTR>(L"Language"), &type, reinterpret_cast<LPBYTE>(value),
                       sizeof(value) - sizeof(wchar_t), &needed);
    if (rc != ERROR_SUCCESS || type != REG_SZ || value[0] == L'\0') return {};
    std::wstring language = cvn::Trim(value);
    // A language tag, never a path: refuse anything that could leave the folder.
    if (language.find_first_of(L"\\/:.") != std::wstring::npos) return {};
    return cvn::BuildTextLibraryPath(cvn::GetModuleFolder(nullptr), language);
}
