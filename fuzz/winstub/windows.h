#pragma once
// A native stand-in for <windows.h>, so that the import readers build and run
// under the fuzzers on Linux. Only what the readers and the headers they
// include name is here. The text conversions work (winstub/CodePages.cpp:
// UTF-8, 1252, 1255 and a double-byte page); window and file calls are
// declared for the headers that name them and fail when called.
//
// The readers are built with -fshort-wchar, so wchar_t is 16 bits as on
// Windows; winstub/WideLibc.cpp gives the C library's wide functions that
// size too (see fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>

static_assert(sizeof(wchar_t) == 2, "the readers are built with -fshort-wchar");

#define WINAPI
#define CALLBACK
#define TRUE 1
#define FALSE 0

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;  // 32 bits, as on Windows (long is 64 here)
typedef int32_t LONG;
typedef int64_t LONGLONG;
typedef unsigned int UINT;
typedef int INT;
typedef char CHAR;
typedef wchar_t WCHAR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef const CHAR* LPCCH;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef const WCHAR* LPCWCH;
typedef BOOL* LPBOOL;
typedef DWORD* LPDWORD;
typedef void* LPVOID;
typedef intptr_t LPARAM;
typedef uintptr_t WPARAM;
typedef intptr_t LRESULT;

typedef void* HANDLE;
struct HWND__;
typedef HWND__* HWND;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
struct HKEY__;
typedef HKEY__* HKEY;
typedef void* HGDIOBJ;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
struct HFONT__;
typedef HFONT__* HFONT;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
struct HPEN__;
typedef HPEN__* HPEN;
struct HICON__;
typedef HICON__* HICON;
typedef HICON HCURSOR;
struct HDC__;
typedef HDC__* HDC;
struct HMENU__;
typedef HMENU__* HMENU;
struct HACCEL__;
typedef HACCEL__* HACCEL;
struct HHOOK__;
typedef HHOOK__* HHOOK;
typedef void* HLOCAL;
typedef struct tagPAINTSTRUCT {
    HDC hdc;
} PAINTSTRUCT, *LPPAINTSTRUCT;

typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;
struct NLSVERSIONINFO;
typedef NLSVERSIONINFO* LPNLSVERSIONINFO;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
#define IDC_WAIT MAKEINTRESOURCEW(32514)

#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_NO_UNICODE_TRANSLATION 1113L

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x1u
#define FILE_SHARE_WRITE 0x2u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define FILE_ATTRIBUTE_NORMAL 0x80u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u

// Code pages and text.
#define CP_ACP 0u
#define CP_UTF8 65001u
#define MB_ERR_INVALID_CHARS 0x8u
#define WC_ERR_INVALID_CHARS 0x80u
#define MAX_LEADBYTES 12
#define MAX_DEFAULTCHAR 2
typedef struct _cpinfo {
    UINT MaxCharSize;
    BYTE DefaultChar[MAX_DEFAULTCHAR];
    BYTE LeadByte[MAX_LEADBYTES];
} CPINFO, *LPCPINFO;

#define LOCALE_NAME_USER_DEFAULT nullptr
#define LOCALE_NAME_INVARIANT L""
#define NORM_IGNORECASE 0x1u
#define LCMAP_LOWERCASE 0x100u
#define LCMAP_UPPERCASE 0x200u
#define LCMAP_SORTKEY 0x400u
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

extern "C" {

DWORD GetLastError();
void SetLastError(DWORD error);

UINT GetACP();
BOOL GetCPInfo(UINT codePage, LPCPINFO info);
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte);
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH bytes, int byteCount, LPWSTR out, int outCount);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH text, int textCount, LPSTR out, int outCount,
                        LPCCH defaultChar, LPBOOL usedDefaultChar);

int LCMapStringEx(LPCWSTR locale, DWORD flags, LPCWSTR text, int textCount, LPWSTR out, int outCount,
                  LPNLSVERSIONINFO version, LPVOID reserved, LPARAM sortHandle);
int CompareStringEx(LPCWSTR locale, DWORD flags, LPCWSTR a, int aCount, LPCWSTR b, int bCount,
                    LPNLSVERSIONINFO version, LPVOID reserved, LPARAM sortHandle);
int CompareStringOrdinal(LPCWSTR a, int aCount, LPCWSTR b, int bCount, BOOL ignoreCase);

// Files: none can be opened here.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
BOOL CloseHandle(HANDLE handle);

// Windows: there are none.
int GetWindowTextLengthW(HWND window);
int GetWindowTextW(HWND window, LPWSTR text, int count);
BOOL SetWindowTextW(HWND window, LPCWSTR text);

// Named by inline code of shared headers (scoped handles); never called by the readers.
BOOL FreeLibrary(HMODULE module);
LONG RegCloseKey(HKEY key);
BOOL DeleteObject(HGDIOBJ object);
BOOL DestroyIcon(HICON icon);
BOOL DeleteDC(HDC dc);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
BOOL FindClose(HANDLE find);
BOOL FindCloseChangeNotification(HANDLE change);
void ReleaseActCtx(HANDLE context);
BOOL DestroyMenu(HMENU menu);
BOOL DestroyAcceleratorTable(HACCEL accelerators);
BOOL UnhookWindowsHookEx(HHOOK hook);
HLOCAL LocalFree(HLOCAL memory);
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

}  // extern "C"
