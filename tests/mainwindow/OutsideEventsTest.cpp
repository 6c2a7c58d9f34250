// The program closed from outside while one of its dialogs is open (Task
// Manager's End task, a taskbar close, the fax client's close request: a
// WM_CLOSE to the main window), and the session ending. No crash, every open
// dialog ends as if cancelled, nothing it holds is written, and the window
// still closes as usual, writing its size.
#include <gtest/gtest.h>

#include <functional>

#include "pbdb/win/FileIo.h"
#include "resources/EntryDialogRes.h"
#include "resources/GroupDialogRes.h"
#include "resources/MainDialogRes.h"
#include "resources/ResultDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/HeldBookLock.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/program/DroppedFiles.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

class OutsideEvents : public ProgramFixture {
protected:
    static std::wstring SizeKey() { return L"Software\\Corvane\\" + app::Text(txt::WindowClassName); }
    static bool SizeSaved() {
        DWORD data = 0, size = sizeof(data);
        return ::RegGetValueW(HKEY_CURRENT_USER, SizeKey().c_str(), L"InitSize_X", RRF_RT_REG_DWORD, nullptr, &data,
                              &size) == ERROR_SUCCESS;
    }
    void Select(const std::wstring& row) {
        ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
        ListView_SetItemState(ListWindow(), RowOf(row), LVIS_SELECTED, LVIS_SELECTED);
        Pump();
    }
    // Runs `open` (which brings up a dialog); from inside that dialog, or a
    // dialog opened from it by `inside`, the main window is asked to close.
    // True when the program ended its loop.
    bool CloseFromInside(const std::function<void()>& open, const std::function<void(HWND)>& inside,
                         UINT closing = WM_CLOSE) {
        driver.Then([this, inside, closing](HWND dialog) {
            if (inside) inside(dialog);
            if (closing == WM_CLOSE) {
                ::PostMessageW(Main(), WM_CLOSE, 0, 0);
            } else {
                EXPECT_TRUE(::SendMessageW(Main(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
                ::SendMessageW(Main(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
            }
        });
        open();
        // Closed: the window is gone from the screen and has let go of its book.
        return PumpUntil([&] { return !::IsWindowVisible(Main()) && Window()->model() == nullptr; }, 8000);
    }
};

const std::vector<std::string> kBook = {
    "entry;Anna;030 1;Acme;;anna@acme.test;",
    "entry;Bert;030 2;;;;",
    "group;Sales",
    "member;Sales;Anna;030 1",
};

TEST_F(OutsideEvents, ClosingWhileADialogIsOpenCancelsItAndClosesTheWindow) {
    std::wstring path = MakeBook(L"book.cpb2", L"cpb2", kBook);
    std::wstring old = MakeBook(L"old.pb", L"pb", kBook);
    const auto before = ToolDump(path);
    const auto oldBefore = ToolDump(old);
    std::wstring junk = folder.File(L"junk.cpb2");
    {
        HANDLE f = ::CreateFileW(junk.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ::WriteFile(f, "junk", 4, nullptr, nullptr);
        ::CloseHandle(f);
    }
    auto typeEntry = [](HWND d) {
        ts::TypeInto(d, IDC_ENTRY_NAME, L"Typed");
        ts::TypeInto(d, IDC_ENTRY_FAX, L"030 99");
    };
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void(HWND)> inside;
        bool realBoxes;
    } cases[] = {
        {"new entry with typed fields", [&] { Key('R', true); }, typeEntry, false},
        {"an entry's properties, changed",
         [&] {
             Select(L"Anna");
             Key('E', true);
         },
         [](HWND d) { ts::TypeInto(d, IDC_ENTRY_FAX, L"030 77"); }, false},
        {"the e-mail question inside a new entry",
         [&] { Key('R', true); },
         [&](HWND d) {
             typeEntry(d);
             ts::TypeInto(d, IDC_ENTRY_EMAIL, L"not an address");
             ts::PressButton(d, IDOK);  // the question comes up; the close comes from in there
         },
         true},
        {"a group with a member removed",
         [&] {
             Select(L"[Sales]");
             Key('E', true);
         },
         [](HWND d) {
             ListView_SetItemState(::GetDlgItem(d, IDC_GROUP_MEMBERS), 0, LVIS_SELECTED, LVIS_SELECTED);
             ts::ClickNow(d, IDC_GROUP_REMOVE);
         },
         false},
        {"the add-member dialog over a new group",
         [&] { Key('G', true); },
         [this](HWND d) {
             ts::TypeInto(d, IDC_GROUP_NAME, L"Team");
             driver.Then([](HWND) {});  // the add-member dialog, left open
             ts::PressButton(d, IDC_GROUP_ADD);
         },
         false},
        {"import", [&] { ::PostMessageW(Main(), WM_COMMAND, IDM_IMPORT, 0); }, nullptr, false},
        {"the open-file dialog", [&] { Key('O', true); }, nullptr, true},
        {"the delete question", [&] {
             Select(L"Bert");
             Key('D', true);
         },
         nullptr, true},
        {"the conversion prompt", [&] { ts::DropFiles(Main(), {old}); }, nullptr, false},
        {"a failed open's message", [&] { ts::DropFiles(Main(), {junk}); }, nullptr, false},
        {"About", [&] { ::PostMessageW(Main(), WM_SYSCOMMAND, IDM_ABOUT, 0); }, nullptr, false},
    };
    for (UINT closing : {static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_ENDSESSION)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (closing == WM_CLOSE ? " (closed)" : " (session ends)"));
            ::RegDeleteTreeW(HKEY_CURRENT_USER, SizeKey().c_str());
            ASSERT_NE(Start(Book(path)), nullptr);
            // The real message box and file dialog, as a user meets them.
            seams.UseRealDialogs(c.realBoxes);
            EXPECT_TRUE(CloseFromInside(c.open, c.inside, closing));
            EXPECT_EQ(driver.pending(), 0u);
            EXPECT_TRUE(SizeSaved());
            app.Finish();
            EXPECT_EQ(ToolDump(path), before);
            EXPECT_EQ(ToolDump(old), oldBefore);
            EXPECT_EQ(::GetFileAttributesW(folder.File(L"old.cpb2").c_str()), INVALID_FILE_ATTRIBUTES);
        }
    }
}

// The folder of a book, as a share that can go away and come back: while it
// is away (renamed) the book's path leads nowhere; the open file itself stays.
class GoneFolder {
public:
    GoneFolder(std::wstring folder) : folder_(std::move(folder)), away_(folder_ + L".away") {}
    ~GoneFolder() { Back(); }
    bool Go() { return ::MoveFileW(folder_.c_str(), away_.c_str()) != FALSE; }
    bool Back() { return ::MoveFileW(away_.c_str(), folder_.c_str()) != FALSE; }

private:
    std::wstring folder_, away_;
};

TEST_F(OutsideEvents, ABookWhoseFolderGoesAwayIsLetGoAndOpensAgainWhenBack) {
    const std::wstring share = folder.File(L"share");
    ::CreateDirectoryW(share.c_str(), nullptr);
    const std::wstring path = MakeBook(L"share\\book.cpb2", L"cpb2", kBook);
    const auto before = ToolDump(path);
    GoneFolder gone(share);
    ASSERT_NE(Start(Book(path)), nullptr);
    ASSERT_EQ(Rows().size(), 3u);
    ASSERT_TRUE(Window()->editable());
    const std::wstring unreachable = cvn::FormatText(app::Text(txt::BookUnreachable), {path});
    auto letGo = [&](const std::vector<std::string>& expected) {
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].text, unreachable);
        EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::BookUnreachableTitle));
        EXPECT_EQ(seams.boxes[0].owner, Main());
        EXPECT_TRUE(Rows().empty());
        EXPECT_TRUE(Window()->currentPath().empty());
        EXPECT_FALSE(Enabled(IDC_MAIN_NEW_ENTRY));
        EXPECT_EQ(ToolDump(path), expected);
        seams.boxes.clear();
    };

    // The folder goes; the next command says so, once, and writes nothing.
    ASSERT_TRUE(gone.Go());
    Key('R', true);
    EXPECT_EQ(driver.pending(), 0u);  // no entry dialog for a book that is gone
    ASSERT_TRUE(gone.Back());
    letGo(before);

    // Back again: it opens as before.
    ASSERT_TRUE(ts::DropFiles(Main(), {path}));
    Pump();
    EXPECT_EQ(Window()->currentPath(), path);
    EXPECT_EQ(Rows().size(), 3u);

    // Gone while an entry is open and changed: OK writes nothing and says why.
    ListView_SetItemState(ListWindow(), RowOf(L"Anna"), LVIS_SELECTED, LVIS_SELECTED);
    Pump();
    bool stayed = false;
    driver.Then([&](HWND d) {
        ts::TypeInto(d, IDC_ENTRY_FAX, L"030 77");
        ::Sleep(600);  // past the store's last look at the book
        EXPECT_TRUE(gone.Go());
        ts::ClickNow(d, IDOK);
        stayed = ::IsWindow(d) && ::IsWindowVisible(d);
        ts::PressButton(d, IDCANCEL);
    });
    Key('E', true);
    EXPECT_TRUE(stayed);
    ASSERT_TRUE(gone.Back());
    letGo(before);

    // Another book stands at the path when the folder comes back: a search
    // finds that out, and nothing goes into either book.
    ASSERT_TRUE(ts::DropFiles(Main(), {path}));
    Pump();
    ASSERT_EQ(Rows().size(), 3u);
    ASSERT_TRUE(gone.Go());
    ::CreateDirectoryW(share.c_str(), nullptr);
    const std::wstring other = MakeBook(L"share\\book.cpb2", L"cpb2", {"entry;Zoe;099;;;;"});
    const auto otherBefore = ToolDump(other);
    ::Sleep(600);
    ::SetWindowTextW(Item(IDC_MAIN_SEARCH), L"a");
    Pump();
    letGo(otherBefore);
    ::DeleteFileW(other.c_str());
    ::RemoveDirectoryW(share.c_str());
    ASSERT_TRUE(gone.Back());
    EXPECT_EQ(ToolDump(path), before);
}
TEST_F(OutsideEvents, ABookAnotherProgramHoldsIsBusyAndTheChangeCanBeRetried) {
    const std::wstring path = MakeBook(L"held.cpb2", L"cpb2", kBook);
    ASSERT_NE(Start(Book(path)), nullptr);
    bool stayed = false;
    {
        // Another program holds the book's lock and does not let go.
        ts::HeldBookLock other(path);
        ASSERT_TRUE(other.held());
        driver.Then([&](HWND d) {
            ts::TypeInto(d, IDC_ENTRY_NAME, L"Carl");
            ts::TypeInto(d, IDC_ENTRY_FAX, L"030 3");
            ts::ClickNow(d, IDOK);
            stayed = ::IsWindow(d) && ::IsWindowVisible(d);
            // The other program lets go; the same OK goes through.
            other.Release();
            ts::ClickNow(d, IDOK);
        });
        Key('R', true);
    }
    EXPECT_TRUE(stayed);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::BookBusy), {path}));
    EXPECT_NE(RowOf(L"Carl"), -1);
    EXPECT_EQ(ToolList(path).size(), 4u);
}

}  // namespace
