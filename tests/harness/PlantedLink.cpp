#include "tests/harness/PlantedLink.h"

#include "pbdb/client/NewFileBeside.h"

namespace testing_support {
namespace {

bool Listed(const std::wstring& path) {
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    ::FindClose(find);
    return true;
}

// The Unix path of a Windows one under Wine; empty elsewhere.
std::string UnixPath(const std::wstring& path) {
    using Fn = char*(CDECL*)(LPCWSTR);
    auto unixName = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName == nullptr) return {};
    char* name = unixName(path.c_str());
    if (name == nullptr) return {};
    std::string result = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    return result;
}

std::wstring FromUtf8(const std::string& s) {
    std::wstring wide(s.size(), L'\0');
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), wide.data(),
                                        static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return wide;
}

// Runs a shell command of the Unix system under Wine, which starts Unix
// programs like its own but gives no handle to wait on: the command makes a
// file when done. The arguments reach it as $1, $2...; the command reads
// them unsplit and unexpanded. True when it finished well within 10 s.
bool RunUnix(const std::string& command, std::vector<std::string> arguments, const std::wstring& nearby) {
    const std::wstring done = nearby + L".done~";
    arguments.push_back(UnixPath(done));
    const std::string script = "set -f; IFS=; " + command + " && : > $" + std::to_string(arguments.size());
    std::wstring line = L"Z:\\bin\\sh -c \"" + FromUtf8(script) + L"\" sh";
    for (const std::string& a : arguments) line += L" \"" + FromUtf8(a) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        return false;
    if (pi.hThread) ::CloseHandle(pi.hThread);
    if (pi.hProcess) ::CloseHandle(pi.hProcess);
    for (int i = 0; i < 1000; ++i) {
        if (::GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES) return ::DeleteFileW(done.c_str()) != FALSE;
        ::Sleep(10);
    }
    return false;
}

}  // namespace

PlantedLink::PlantedLink(const std::wstring& link, const std::wstring& target) : link_(link) {
    // Windows (developer mode or an administrator). Wine 8 answers yes and
    // makes nothing, so the link must be seen in the folder.
    if (::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        Listed(link)) {
        planted_ = true;
        return;
    }
    // Wine: a link of the Unix file system, which Wine follows as Windows
    // follows its own.
    const std::string unixLink = UnixPath(link);
    const std::string unixTarget = UnixPath(target);
    if (unixLink.empty() || unixTarget.empty()) return;
    if (RunUnix("ln -s -- $1 $2", {unixTarget, unixLink}, link)) {
        unixLink_ = unixLink;
        planted_ = true;
    }
}

PlantedLink::~PlantedLink() {
    if (!planted_) return;
    // Wine deletes what a Unix link points at: the link goes by its own system's hand.
    if (!unixLink_.empty()) RunUnix("rm -f -- $1", {unixLink_}, link_);
    else ::DeleteFileW(link_.c_str());
}

std::vector<std::wstring> NewFilesLeftIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW((folder + L"\\" + pbfile::kNewFilePattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(data.cFileName);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return names;
}

}  // namespace testing_support
