#pragma once
// A new file beside another that takes the other's name only when whole.
// It is made under a name nobody can guess and always created new, never
// opened through a name or a link someone left in the folder: a shared
// folder may hold anything under a name known in advance. Used by the
// library, pbtool and the editor alike.
#include <windows.h>

#include <string>
#include <utility>

namespace pbfile {

// The names such files get: "~pb", 32 random hexadecimal digits, ".tmp".
inline constexpr wchar_t kNewFilePattern[] = L"~pb*.tmp";

class NewFileBeside {
public:
    // Creates the file in the folder of `target` with `access` (as for
    // CreateFileW). On failure valid() is false and error() says why.
    explicit NewFileBeside(const std::wstring& target, DWORD access = GENERIC_WRITE) : target_(target) {
        const std::wstring folder = target.substr(0, target.find_last_of(L"\\/:") + 1);
        for (int attempt = 0; attempt < 16; ++attempt) {
            std::wstring name;
            error_ = RandomName(&name);
            if (error_ != ERROR_SUCCESS) return;
            path_ = folder + name;
            // CREATE_NEW with the reparse flag: a link at the name is taken
            // as an existing file, never followed to one elsewhere.
            handle_ = ::CreateFileW(path_.c_str(), access, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            if (handle_ != INVALID_HANDLE_VALUE) {
                created_ = true;
                return;
            }
            error_ = ::GetLastError();
            if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS) return;
        }
    }
    // Deletes the file unless it was moved into place.
    ~NewFileBeside() {
        Close();
        if (created_ && !moved_) ::DeleteFileW(path_.c_str());
    }
    NewFileBeside(const NewFileBeside&) = delete;
    NewFileBeside& operator=(const NewFileBeside&) = delete;

    bool valid() const { return created_; }
    DWORD error() const { return error_; }
    HANDLE handle() const { return handle_; }
    const std::wstring& path() const { return path_; }

    // Closes the handle; the file stays, and so the name stays taken, for a
    // writer that opens it itself.
    void Close() {
        if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    }

    // Flushes the file (while its handle is open), closes it and moves it
    // onto the target, replacing a file there only when `replace`. Returns
    // ERROR_SUCCESS or the system's error; on failure the file is deleted.
    DWORD MoveIntoPlace(bool replace) {
        if (!created_) return error_;
        DWORD error = ERROR_SUCCESS;
        if (handle_ != INVALID_HANDLE_VALUE && !::FlushFileBuffers(handle_)) error = ::GetLastError();
        Close();
        const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
        if (error == ERROR_SUCCESS && !::MoveFileExW(path_.c_str(), target_.c_str(), flags)) error = ::GetLastError();
        if (error == ERROR_SUCCESS) {
            moved_ = true;
        } else {
            ::DeleteFileW(path_.c_str());
            created_ = false;
        }
        return error;
    }

private:
    // 128 bits from the system's cryptographic generator, from the system
    // folder only (bcrypt.dll is no Known DLL).
    static DWORD RandomName(std::wstring* name) {
        struct Module {
            HMODULE h = ::LoadLibraryExW(L"bcrypt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
            ~Module() { if (h) ::FreeLibrary(h); }
        } bcrypt;
        if (bcrypt.h == nullptr) return ::GetLastError();
        using GenRandomFn = LONG(WINAPI*)(void*, unsigned char*, ULONG, ULONG);
        auto generate = reinterpret_cast<GenRandomFn>(
            reinterpret_cast<void*>(::GetProcAddress(bcrypt.h, "BCryptGenRandom")));
        if (generate == nullptr) return ::GetLastError();
        constexpr ULONG kSystemPreferredGenerator = 0x00000002;  // BCRYPT_USE_SYSTEM_PREFERRED_RNG
        unsigned char bytes[16] = {};
        if (generate(nullptr, bytes, sizeof(bytes), kSystemPreferredGenerator) < 0) return ERROR_GEN_FAILURE;
        static const wchar_t kHex[] = L"0123456789abcdef";
        *name = L"~pb";
        for (unsigned char b : bytes) {
            name->push_back(kHex[b >> 4]);
            name->push_back(kHex[b & 15]);
        }
        *name += L".tmp";
        return ERROR_SUCCESS;
    }

    std::wstring target_;
    std::wstring path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DWORD error_ = ERROR_SUCCESS;
    bool created_ = false;
    bool moved_ = false;
};

}  // namespace pbfile
