// Where the program's libraries come from. Windows looks for a library by
// name in the program's folder first, except for its Known DLLs: anyone who
// can write to that folder (a shared install, a download folder) could put a
// library there under a system library's name. So the shipped files import
// at load time only Known DLLs (and comctl32, which the manifest takes from
// the side-by-side store), the rest is bound at run time from the system
// folder, and the program limits loading by name to the system folder.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "shell/util/ModuleFolder.h"
#include "shell/util/OperatingSystem.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(::towlower(c));
    return s;
}

// A 64-bit PE file read whole, with the few lookups an import table needs.
class PeFile {
public:
    explicit PeFile(const std::wstring& path) {
        std::ifstream in(ts::Narrow(path), std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        IMAGE_DOS_HEADER dos{};
        if (!Read(0, &dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return;
        if (!Read(static_cast<size_t>(dos.e_lfanew), &nt_) || nt_.Signature != IMAGE_NT_SIGNATURE ||
            nt_.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
            return;
        size_t at = static_cast<size_t>(dos.e_lfanew) + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                    nt_.FileHeader.SizeOfOptionalHeader;
        for (WORD i = 0; i < nt_.FileHeader.NumberOfSections; ++i, at += sizeof(IMAGE_SECTION_HEADER)) {
            IMAGE_SECTION_HEADER section{};
            if (!Read(at, &section)) return;
            sections_.push_back(section);
        }
        valid_ = true;
    }
    bool valid() const { return valid_; }

    // The libraries named by the import table and the delay-load table, in
    // lower case; `ok` false when a table cannot be read.
    std::vector<std::string> Libraries(bool* ok) const {
        std::vector<std::string> names;
        *ok = valid_;
        if (!valid_) return names;
        const auto& directories = nt_.OptionalHeader.DataDirectory;
        if (DWORD rva = directories[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress) {
            for (;; rva += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
                IMAGE_IMPORT_DESCRIPTOR entry{};
                if (!ReadRva(rva, &entry)) return *ok = false, names;
                if (entry.Name == 0) break;
                names.push_back(Lower(StringAt(entry.Name)));
            }
        }
        if (DWORD rva = directories[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT].VirtualAddress) {
            for (;; rva += sizeof(IMAGE_DELAYLOAD_DESCRIPTOR)) {
                IMAGE_DELAYLOAD_DESCRIPTOR entry{};
                if (!ReadRva(rva, &entry)) return *ok = false, names;
                if (entry.DllNameRVA == 0) break;
                names.push_back(Lower(StringAt(entry.DllNameRVA)));
            }
        }
        return names;
    }

private:
    template <typename T>
    bool Read(size_t offset, T* out) const {
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return false;
        std::memcpy(out, bytes_.data() + offset, sizeof(T));
        return true;
    }
    // File offset of an address in the loaded image; npos outside every section.
    size_t OffsetOf(DWORD rva) const {
        for (const auto& s : sections_) {
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.SizeOfRawData, s.Misc.VirtualSize))
                return s.PointerToRawData + (rva - s.VirtualAddress);
        }
        return std::string::npos;
    }
    template <typename T>
    bool ReadRva(DWORD rva, T* out) const {
        const size_t at = OffsetOf(rva);
        return at != std::string::npos && Read(at, out);
    }
    std::string StringAt(DWORD rva) const {
        std::string s;
        for (size_t at = OffsetOf(rva); at < bytes_.size() && bytes_[at] != 0; ++at) s.push_back(static_cast<char>(bytes_[at]));
        return s;
    }

    std::vector<uint8_t> bytes_;
    IMAGE_NT_HEADERS64 nt_{};
    std::vector<IMAGE_SECTION_HEADER> sections_;
    bool valid_ = false;
};

// Known DLLs of every Windows the program runs on: always mapped from the
// system, never looked up in the program's folder.
const std::set<std::string> kKnownDlls = {
    "advapi32.dll", "combase.dll", "comdlg32.dll", "gdi32.dll",   "imm32.dll",   "kernel32.dll",
    "msvcrt.dll",   "ole32.dll",   "oleaut32.dll", "rpcrt4.dll",  "sechost.dll", "shell32.dll",
    "shlwapi.dll",  "user32.dll",  "ws2_32.dll",
};

TEST(SystemLibraries, TheShippedFilesImportOnlyKnownDlls) {
    const struct {
        const wchar_t* file;
        bool manifest;  // comctl32 comes from the side-by-side store
    } files[] = {{L"phonebook.exe", true}, {L"cvnpbdb.dll", false}, {L"pbtool.exe", false}};
    for (const auto& f : files) {
        SCOPED_TRACE(ts::Narrow(f.file));
        const PeFile pe(ts::BinFolder() + f.file);
        ASSERT_TRUE(pe.valid());
        bool ok = false;
        const std::vector<std::string> libraries = pe.Libraries(&ok);
        ASSERT_TRUE(ok);
        // The table was read: every program imports kernel32.
        EXPECT_NE(std::find(libraries.begin(), libraries.end(), "kernel32.dll"), libraries.end());
        for (const std::string& library : libraries) {
            const bool allowed = kKnownDlls.count(library) || (f.manifest && library == "comctl32.dll");
            EXPECT_TRUE(allowed) << library << " is imported at load time, and so looked up beside the program first";
        }
    }
}

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH] = {};
    ::GetSystemDirectoryW(folder, MAX_PATH);
    return Lower(std::wstring(folder)) + L"\\";
}

std::wstring FolderOf(const std::wstring& path) {
    return Lower(path.substr(0, path.find_last_of(L'\\') + 1));
}

// The full paths of the modules loaded in a process, in lower case.
std::vector<std::wstring> ModulesOf(DWORD process) {
    std::vector<std::wstring> modules;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    if (snapshot == INVALID_HANDLE_VALUE) return modules;
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Module32FirstW(snapshot, &entry); more; more = ::Module32NextW(snapshot, &entry))
        modules.push_back(Lower(std::wstring(entry.szExePath)));
    ::CloseHandle(snapshot);
    return modules;
}

bool CopyInto(const std::wstring& from, const std::wstring& to) {
    const std::wstring folder = to.substr(0, to.find_last_of(L'\\'));
    ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return ::CopyFileW(from.c_str(), to.c_str(), FALSE) != FALSE;
}

TEST(SystemLibraries, ALibraryPlantedBesideTheProgramIsNotTaken) {
    // A copy of the program's folder with a library under the names of the
    // two system libraries it once imported.
    ts::TempFolder folder;
    const std::wstring bin = ts::BinFolder();
    const std::wstring copy = folder.path() + L"\\";
    for (const wchar_t* file : {L"phonebook.exe", L"cvnpbdb.dll"}) ASSERT_TRUE(CopyInto(bin + file, copy + file));
    ASSERT_TRUE(CopyInto(cvn::BuildTextLibraryPath(bin, L"en-US"), cvn::BuildTextLibraryPath(copy, L"en-US")));
    for (const wchar_t* planted : {L"msimg32.dll", L"winspool.drv"})
        ASSERT_TRUE(CopyInto(bin + L"planted_library.dll", copy + planted));
    // An old book: the conversion prompt draws its picture with TransparentBlt;
    // the printer's name sends start-up to the spooler.
    const std::wstring old = copy + L"old.pb";
    ASSERT_EQ(ts::RunAndCapture(L"pbtool.exe", L"create \"" + old + L"\" pb"), 0u);

    // Windows takes a library the program names from its folder first; Wine
    // prefers its own unless told, as here, to look for one there as well.
    wchar_t overrides[1024] = {};
    ::GetEnvironmentVariableW(L"WINEDLLOVERRIDES", overrides, 1024);
    const std::wstring asOnWindows = std::wstring(overrides) + L";msimg32,winspool.drv=n,b";
    ts::ChildProcess child(copy + L"phonebook.exe", L"-f \"" + old + L"\" -n \"No Such Printer\"",
                           {L"WINEDLLOVERRIDES=" + asOnWindows});
    ASSERT_TRUE(child.started());
    ASSERT_NE(child.WaitForWindow(L"#32770"), nullptr) << ts::DescribeVisibleWindows();

    const std::wstring system = SystemFolder();
    const std::wstring ours = Lower(copy);
    std::vector<std::wstring> modules;
    auto drawn = [&] {
        modules = ModulesOf(child.id());
        return std::any_of(modules.begin(), modules.end(),
                           [](const std::wstring& m) { return m.ends_with(L"\\msimg32.dll"); });
    };
    EXPECT_TRUE(ts::WaitUntil(drawn, 10000)) << "the picture was never drawn";
    ASSERT_FALSE(modules.empty());
    for (const std::wstring& module : modules) {
        SCOPED_TRACE(ts::Narrow(module));
        if (module.ends_with(L"\\msimg32.dll") || module.ends_with(L"\\winspool.drv")) {
            EXPECT_EQ(FolderOf(module), system);
        }
        if (FolderOf(module) == ours) {
            EXPECT_TRUE(module == ours + L"phonebook.exe" || module == ours + L"cvnpbdb.dll") << "taken from beside the program";
        }
    }
    child.Kill();
    child.WaitForExit();
}

// Run in a process of its own by the test below: the limit holds for the
// rest of the process.
TEST(LibrarySearchChild, DISABLED_ByNameFromTheSystemFolderOnly) {
    // planted_library.dll lies beside this program, in its current folder too.
    HMODULE before = ::LoadLibraryW(L"planted_library.dll");
    ASSERT_NE(before, nullptr) << "found by name before the limit";
    ::FreeLibrary(before);

    ASSERT_TRUE(cvn::LimitLibrarySearchToSystemFolder());
    EXPECT_EQ(::LoadLibraryW(L"planted_library.dll"), nullptr);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    // A system library by name still loads, from the system folder; the
    // program's own libraries by full path as before.
    HMODULE system = ::LoadLibraryW(L"msimg32.dll");
    ASSERT_NE(system, nullptr);
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(system, path, MAX_PATH);
    EXPECT_EQ(FolderOf(path), SystemFolder());
    EXPECT_NE(::LoadLibraryW((ts::BinFolder() + L"cvnpbdb.dll").c_str()), nullptr);
}

TEST(SystemLibraries, ALibraryLoadedByNameComesFromTheSystemFolderOnly) {
    std::string output;
    EXPECT_EQ(ts::RunAndCapture(L"shell_tests.exe",
                                L"--gtest_also_run_disabled_tests --gtest_filter=LibrarySearchChild.*", &output),
              0u)
        << output;
    EXPECT_NE(output.find("[       OK ] LibrarySearchChild.DISABLED_ByNameFromTheSystemFolderOnly"), std::string::npos)
        << output;
}

}  // namespace
