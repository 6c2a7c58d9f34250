// A long session of opening, searching and editing leaves nothing behind:
// no growth in handles, user and GDI objects, or memory.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "resources/EntryDialogRes.h"
#include "resources/GroupDialogRes.h"
#include "resources/MainDialogRes.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

struct Usage {
    DWORD handles = 0;
    DWORD gdi = 0;
    DWORD user = 0;
    SIZE_T privateBytes = 0;
};

// Handles of this process, from the system's handle table (the count the
// process query gives is not kept by every Windows layer).
DWORD CountHandles() {
    using QueryFn = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<QueryFn>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation"));
    DWORD count = 0;
    if (::GetProcessHandleCount(::GetCurrentProcess(), &count) && count > 0) return count;
    if (!query) return 0;
    struct Entry {
        ULONG process;
        UCHAR type;
        UCHAR flags;
        USHORT handle;
        PVOID object;
        ACCESS_MASK access;
    };
    std::vector<BYTE> buffer(1 << 20);
    ULONG needed = 0;
    while (query(16 /* SystemHandleInformation */, buffer.data(), static_cast<ULONG>(buffer.size()), &needed) ==
           static_cast<LONG>(0xC0000004)) {
        buffer.resize(buffer.size() * 2);
    }
    ULONG entries = *reinterpret_cast<ULONG*>(buffer.data());
    const auto* list = reinterpret_cast<const Entry*>(buffer.data() + sizeof(ULONG_PTR));
    for (ULONG i = 0; i < entries; ++i)
        if (list[i].process == ::GetCurrentProcessId()) ++count;
    return count;
}

// Bytes allocated from the process heaps.
SIZE_T HeapBytes() {
    HANDLE heaps[64];
    DWORD n = ::GetProcessHeaps(64, heaps);
    SIZE_T total = 0;
    for (DWORD i = 0; i < n && i < 64; ++i) {
        if (!::HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (::HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
        ::HeapUnlock(heaps[i]);
    }
    return total;
}

Usage Measure() {
    Usage u;
    u.handles = CountHandles();
    u.gdi = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    u.user = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    u.privateBytes = HeapBytes();
    return u;
}

class LongSession : public ProgramFixture {
protected:
    void Round(const std::wstring& book) {
        Window()->OpenPhonebookFile(book);
        for (const wchar_t* search : {L"a", L"an", L"ann", L""}) {
            ::SetWindowTextW(Item(IDC_MAIN_SEARCH), search);
            Pump(10);
        }
        // Change an entry through its dialog.
        ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
        ListView_SetItemState(ListWindow(), RowOf(L"Cleo"), LVIS_SELECTED, LVIS_SELECTED);
        driver.Then([&](HWND d) {
            ::SetDlgItemTextW(d, IDC_ENTRY_ORGANIZATION, ++counter % 2 ? L"Acme" : L"Acme North");
            ::SendMessageW(d, WM_COMMAND, IDOK, 0);
        });
        ::SendMessageW(Main(), WM_COMMAND, IDM_PROPERTIES, 0);
        // Look at a group and leave it.
        ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
        ListView_SetItemState(ListWindow(), RowOf(L"[Sales]"), LVIS_SELECTED, LVIS_SELECTED);
        driver.Then([](HWND d) { ts::PressButton(d, IDCANCEL); });
        ::SendMessageW(Main(), WM_COMMAND, IDM_PROPERTIES, 0);
        Pump(10);
    }
    int counter = 0;
};

TEST_F(LongSession, LeavesNoGrowthBehind) {
    std::wstring book = MakeBook(L"session.cpb2", L"cpb2", kSmallBook);
    ASSERT_NE(Start(L"-f \"" + book + L"\""), nullptr);
    for (int i = 0; i < 10; ++i) Round(book);  // warm-up: caches and pools fill
    Usage before = Measure();
    // The reliability run asks for a longer session (PB_SESSION_ROUNDS).
    char value[16] = {};
    int kRounds = ::GetEnvironmentVariableA("PB_SESSION_ROUNDS", value, sizeof(value)) ? std::atoi(value) : 30;
    for (int i = 0; i < kRounds; ++i) Round(book);
    Usage after = Measure();
    std::printf("long session, %d rounds of open, 4 searches, an edit and a group look:\n"
                "  handles %lu -> %lu, GDI objects %lu -> %lu, user objects %lu -> %lu, heap bytes %zu -> %zu\n"
                "  (GDI and user objects read 0 where the Windows layer does not count them)\n",
                kRounds, before.handles, after.handles, before.gdi, after.gdi, before.user, after.user,
                before.privateBytes, after.privateBytes);
    EXPECT_LE(after.handles, before.handles + 2);
    EXPECT_LE(after.gdi, before.gdi + 2);
    EXPECT_LE(after.user, before.user + 2);
    // Less than 4 KB a round: a leak of a record, a list or a dialog per round shows.
    EXPECT_LT(after.privateBytes, before.privateBytes + static_cast<SIZE_T>(kRounds) * 4096);
    EXPECT_EQ(driver.pending(), 0u);
}

}  // namespace
