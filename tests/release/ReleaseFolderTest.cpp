// The release folder as a Windows user gets it: exactly the program, its
// libraries and a README, and nothing that needs more than Windows itself.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "shell/services/TextIds.h"
#include "shell/util/ResourceLoader.h"
#include "tests/harness/Windows.h"
#include "tests/release/ReleaseFiles.h"

namespace rt = release_test;
namespace ts = testing_support;

namespace {

std::string Lower(std::string s) {
    // Taken as unsigned char because tolower is undefined for the negative values a plain char can
    // hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// What the loader reads of a PE file: its machine, whether it still carries
// a symbol table, and the libraries it imports.
struct PeFacts {
    // True once the headers and the section table have been read; set back to false when the
    // import table leads outside the file, and then `imports` may hold only the first names.
    bool valid = false;
    WORD machine = 0;
    DWORD symbols = 0;
    std::vector<std::string> imports;
};

// Works on the bytes as they lie on disk, not on a loaded image, so addresses inside the file go
// through the section table first. Only 64-bit files are accepted; a 32-bit one comes back with
// `valid` false.
PeFacts ReadPe(const std::string& bytes) {
    PeFacts pe;
    auto at = [&](size_t offset, size_t size) -> const char* {
        // Compared by subtraction because offset + size could wrap round. An offset of SIZE_MAX,
        // which fileOffset gives for an unknown address, fails the first half.
        return offset <= bytes.size() && size <= bytes.size() - offset ? bytes.data() + offset : nullptr;
    };
    IMAGE_DOS_HEADER dos{};
    if (!at(0, sizeof(dos))) return pe;
    std::memcpy(&dos, bytes.data(), sizeof(dos));
    IMAGE_NT_HEADERS64 nt{};
    // e_lfanew is signed: a negative value turns into a huge offset here and is refused by `at`.
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || !at(dos.e_lfanew, sizeof(nt))) return pe;
    std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof(nt));
    if (nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) return pe;
    pe.machine = nt.FileHeader.Machine;
    pe.symbols = nt.FileHeader.NumberOfSymbols;

    // The section table follows the optional header, whose length the file states itself; the size
    // of our struct need not match it.
    const size_t sectionsAt = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                              nt.FileHeader.SizeOfOptionalHeader;
    std::vector<IMAGE_SECTION_HEADER> sections(nt.FileHeader.NumberOfSections);
    if (!at(sectionsAt, sections.size() * sizeof(IMAGE_SECTION_HEADER))) return pe;
    std::memcpy(sections.data(), bytes.data() + sectionsAt, sections.size() * sizeof(IMAGE_SECTION_HEADER));
    // Turns a load address into a file offset. With a section loaded at 0x3000 and stored at
    // 0x1800, address 0x3010 gives 0x1810.
    auto fileOffset = [&](DWORD rva) -> size_t {
        for (const auto& s : sections) {
            // The stored size is padded to the file's alignment and the virtual size is not, so
            // either may be the larger.
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return SIZE_MAX;
    };

    const IMAGE_DATA_DIRECTORY& dir = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // Set before the import table is looked at, since a library that imports nothing is still a
    // valid file.
    pe.valid = true;
    if (dir.VirtualAddress == 0) return pe;
    // The table has no count: a descriptor without a name ends it. If it runs off the end of the
    // file first, the file is invalid.
    for (size_t offset = fileOffset(dir.VirtualAddress);; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR d{};
        if (!at(offset, sizeof(d))) {
            pe.valid = false;
            return pe;
        }
        std::memcpy(&d, bytes.data() + offset, sizeof(d));
        if (d.Name == 0) break;
        const size_t nameAt = fileOffset(d.Name);
        const char* name = at(nameAt, 1);
        if (!name) {
            pe.valid = false;
            return pe;
        }
        // The length is bounded by the end of the file, in case the name has no terminating zero.
        pe.imports.emplace_back(name, strnlen(name, bytes.size() - nameAt));
    }
    return pe;
}

// Looks in System32 alone, so a library beside the test or on the PATH does not count. Loading as
// a data file runs none of its code. The answer holds for the machine the test runs on.
bool IsSystemLibrary(const std::string& name) {
    HMODULE m = ::LoadLibraryExA(name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_AS_DATAFILE);
    if (m) ::FreeLibrary(m);
    return m != nullptr;
}

TEST(ReleaseFolder, HoldsExactlyWhatAUserNeeds) {
    ASSERT_FALSE(rt::ReleaseDir().empty()) << "PB_RELEASE_DIR is not set";
    // Compares both ways: a stray extra file fails the test just as a missing one does.
    EXPECT_EQ(rt::TreeOf(rt::ReleaseFolder()), rt::ShippedEntries());
    EXPECT_TRUE(rt::FileExists(rt::SetupProgram()));
}

// Linked statically: no MinGW runtime library has to come along, and every
// library a program imports is either beside it or part of Windows.
TEST(ReleaseFolder, ProgramsNeedNothingButWindowsAndTheFolder) {
    for (const std::wstring& entry : rt::ShippedEntries()) {
        const std::wstring ext = entry.size() > 4 ? entry.substr(entry.size() - 4) : L"";
        if (ext != L".exe" && ext != L".dll") continue;
        SCOPED_TRACE(ts::Narrow(entry));
        PeFacts pe = ReadPe(rt::ReadBytes(rt::ReleaseFolder() + L"\\" + entry));
        ASSERT_TRUE(pe.valid);
        EXPECT_EQ(pe.machine, IMAGE_FILE_MACHINE_AMD64);
        EXPECT_EQ(pe.symbols, 0u) << "not stripped";
        for (const std::string& import : pe.imports) {
            const std::string name = Lower(import);
            // rfind from position 0 matches only at the start, so "libstdc++-6.dll" is caught.
            // These names are checked on their own because a runtime library lying beside the
            // program would satisfy the last check.
            EXPECT_EQ(name.rfind("libstdc++", 0), std::string::npos) << name;
            EXPECT_EQ(name.rfind("libgcc", 0), std::string::npos) << name;
            EXPECT_EQ(name.rfind("libwinpthread", 0), std::string::npos) << name;
            // Widened byte by byte, which is right for ASCII names. Lower case does no harm, as
            // Windows finds files whatever their case.
            const bool beside = rt::FileExists(rt::ReleaseFolder() + L"\\" + std::wstring(name.begin(), name.end()));
            EXPECT_TRUE(beside || IsSystemLibrary(name)) << "imports " << name;
        }
    }
}

// What Explorer's Properties > Details shows of a file: the build's one
// version in every program file and in the installer, with the company,
// product, a description and the file's own name.
std::wstring VersionText(const std::vector<BYTE>& data, const wchar_t* name) {
    // The strings stand in the block of the first language the file names.
    struct Translation {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                          &length) ||
        length < sizeof(Translation))
        return L"";
    wchar_t block[64];
    // The block is named by both numbers in hex, four digits each: language 0x0409 with code page
    // 0x04b0 gives \StringFileInfo\040904b0\.
    swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
    void* value = nullptr;
    if (!::VerQueryValueW(data.data(), (std::wstring(block) + name).c_str(), &value, &length) || length == 0)
        return L"";
    // `value` points into `data`; the returned string is a copy and may outlive it. A missing
    // string and an empty one both come back empty.
    return static_cast<const wchar_t*>(value);
}

TEST(ReleaseFolder, EveryFileCarriesTheBuildsVersion) {
    wchar_t version[32] = {};
    ASSERT_TRUE(::GetEnvironmentVariableW(L"PB_VERSION", version, 32)) << "the build names its version";
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(swscanf(version, L"%u.%u.%u", &major, &minor, &patch), 3);
    std::vector<std::wstring> files = {rt::SetupProgram()};
    for (const std::wstring& entry : rt::ShippedEntries()) {
        const std::wstring ext = entry.size() > 4 ? entry.substr(entry.size() - 4) : L"";
        if (ext == L".exe" || ext == L".dll") files.push_back(rt::ReleaseFolder() + L"\\" + entry);
    }
    // The installer, two language libraries, cvnpbdb.dll, pbtool.exe and phonebook.exe. The count
    // keeps the extension filter from quietly dropping a file, and has to change when a program
    // file is added to ShippedEntries.
    ASSERT_EQ(files.size(), 6u);
    for (const std::wstring& file : files) {
        SCOPED_TRACE(ts::Narrow(file));
        DWORD handle = 0;
        const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &handle);
        ASSERT_GT(size, 0u) << "no version resource";
        std::vector<BYTE> data(size);
        ASSERT_TRUE(::GetFileVersionInfoW(file.c_str(), 0, size, data.data()));
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
        // MAKELONG takes the low word first, so minor comes before major: version 5.2 is
        // 0x00050002.
        EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(minor, major));
        // Only the third number is compared; the fourth, in the low word, is left open.
        EXPECT_EQ(HIWORD(fixed->dwProductVersionLS), patch);
        EXPECT_EQ(VersionText(data, L"ProductVersion"), version);
        EXPECT_EQ(VersionText(data, L"CompanyName"), L"Corvane");
        EXPECT_FALSE(VersionText(data, L"FileDescription").empty());
        // The installer is held to the product version, company and description only; the checks
        // below are for the files it installs.
        if (file == rt::SetupProgram()) continue;
        EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(minor, major));
        EXPECT_EQ(VersionText(data, L"FileVersion"), version);
        EXPECT_EQ(VersionText(data, L"ProductName"), L"Corvane Phonebook");
        EXPECT_EQ(VersionText(data, L"OriginalFilename"), file.substr(file.find_last_of(L'\\') + 1));
    }
}

// Windows draws the editor sharp on every display only when its manifest
// says the program scales itself, per monitor.
TEST(ReleaseFolder, TheEditorDeclaresItScalesItselfPerMonitor) {
    const std::wstring editor = rt::ReleaseFolder() + L"\\phonebook.exe";
    // Mapped as data, the editor's resources can be read without running it or loading its
    // imports.
    HMODULE module = ::LoadLibraryExW(editor.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // Resource 1 is where Windows looks for the manifest of a program.
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(found, nullptr) << "no manifest";
    const char* text = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
    // Copied before FreeLibrary, because `text` points into the mapped file.
    const std::string manifest(text, ::SizeofResource(module, found));
    ::FreeLibrary(module);
    // The bracket in front and the closing tag pin the element's whole value, whatever attributes
    // its opening tag has. Windows takes the first entry of the list that it knows.
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);  // before Windows 10 1607
}

TEST(ReleaseFolder, LanguageLibrariesHoldTheirTexts) {
    const std::wstring languages = rt::ReleaseFolder() + L"\\Corvane\\Language Data\\V5.0\\";
    cvn::ResourceLoader english;
    cvn::ResourceLoader hebrew;
    ASSERT_TRUE(english.LoadDll(languages + L"en-US\\cvntext.dll"));
    ASSERT_TRUE(hebrew.LoadDll(languages + L"he-IL\\cvntext.dll"));
    for (UINT id : {txt::CaptionWritable, txt::CaptionReadOnly}) {
        EXPECT_FALSE(english.LoadStringW(id).empty()) << id;
        EXPECT_FALSE(hebrew.LoadStringW(id).empty()) << id;
        // The two must differ, or the same library could stand in both folders unnoticed.
        EXPECT_NE(english.LoadStringW(id), hebrew.LoadStringW(id)) << id;
    }
}

// Plain text that Notepad shows right on any Windows: ASCII, CRLF line ends,
// and a word about every file the folder holds and how the editor starts.
TEST(ReleaseFolder, ReadmeIsWrittenForWindows) {
    const std::string text = rt::ReadBytes(rt::ReleaseFolder() + L"\\README.txt");
    ASSERT_FALSE(text.empty());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        ASSERT_TRUE(c < 0x80) << "byte " << i << " is not ASCII";
        if (c == '\n') {
            // The test of i comes first so that a line feed at byte 0 fails instead of reading
            // before the text. Together with the check below, each of the two characters needs the
            // other, in that order.
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at byte " << i;
        }
        if (c == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare carriage return at byte " << i;
        }
    }
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (const char* word : {"phonebook.exe", "cvnpbdb.dll", "pbtool.exe", "Language Data\\V5.0\\en-US\\cvntext.dll",
                             "Language Data\\V5.0\\he-IL\\cvntext.dll", "-f \"", "CorvanePhonebookSetup.exe",
                             "uninstall.exe"}) {
        // The installer and uninstall.exe are not in the release folder, yet the README has to
        // name them as well.
        EXPECT_NE(text.find(word), std::string::npos) << word;
    }
}

}  // namespace
