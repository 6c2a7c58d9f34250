// Opening phonebooks by drop, keys and the file menu; converting old ones;
// New and Save As.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <functional>

#include "resources/ConvertPhonebookRes.h"
#include "resources/EntryDialogRes.h"
#include "resources/MainDialogRes.h"
#include "resources/ResultDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/OperatingSystem.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"
#include "tests/program/DroppedFiles.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

class FileCommands : public ProgramFixture {
protected:
    // Files dropped from a file manager.
    void Drop(const std::vector<std::wstring>& paths) {
        EXPECT_TRUE(ts::DropFiles(Main(), paths));
        Pump();
    }
    // A file in the folder that is no phonebook.
    std::wstring Junk() {
        std::wstring path = folder.File(L"junk.cpb2");
        HANDLE f = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ::WriteFile(f, "not a phonebook", 15, nullptr, nullptr);
        ::CloseHandle(f);
        return path;
    }
    // Answers the conversion prompt with `answer`, remembering that it came.
    void AnswerConversion(int answer) {
        driver.Then([this, answer](HWND prompt) {
            promptCaption = ts::TextOf(prompt);
            ts::PressButton(prompt, answer);
        });
    }
    std::wstring promptCaption;
};

TEST_F(FileCommands, DroppingOneFileOpensItEvenWhenTheFileIsFixed) {
    std::wstring first = MakeBook(L"first.cpb2", L"cpb2", kSmallBook);
    std::wstring second = MakeBook(L"second.cpb2", L"cpb2", {"entry;Zoe;099;;;;"});
    ASSERT_NE(Start(Book(first) + L" -t \"1\""), nullptr);
    Drop({second, first});  // two: nothing
    EXPECT_EQ(Window()->currentPath(), first);
    Drop({second});
    EXPECT_EQ(Window()->currentPath(), second);
    EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Zoe"});
    // Ctrl+O with a fixed file: no file dialog at all.
    Key('O', true);
    EXPECT_TRUE(seams.fileDialogs.empty());
}

TEST_F(FileCommands, OpenByKeyUsesTheOpenDialogAndAFailureReopensThePreviousBook) {
    std::wstring first = MakeBook(L"first.cpb2", L"cpb2", kSmallBook);
    std::wstring junk = Junk();
    ASSERT_NE(Start(Book(first)), nullptr);

    seams.ChooseFile(junk);
    std::wstring failure;
    driver.Then([&](HWND dialog) {
        failure = ts::ItemText(dialog, IDC_RESULT_TEXT);
        ts::PressButton(dialog, IDC_RESULT_BUTTON);
    });
    Key('O', true);
    ASSERT_EQ(seams.fileDialogs.size(), 1u);
    const auto& call = seams.fileDialogs[0];
    EXPECT_FALSE(call.save);
    EXPECT_EQ(call.title, app::Text(txt::OpenPhonebookTitle));
    EXPECT_EQ(call.defaultExtension, L"cpb2");
    EXPECT_EQ(call.flags, static_cast<DWORD>(OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST));
    EXPECT_EQ(call.filter, (std::vector<std::wstring>{app::Text(txt::FilterPhonebooks), L"*.cpb2; *.cpb; *.pb",
                                                      app::Text(txt::FilterAll), L"*.*"}));
    EXPECT_NE(failure.find(junk), std::wstring::npos);
    EXPECT_EQ(Window()->currentPath(), first);
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(FileCommands, NetworkPathsAndFarDrivesAreSharedLocations) {
    std::wstring path = MakeBook(L"net.cpb2", L"cpb2", kSmallBook);
    // An extended-length path begins with two backslashes, as a share does.
    ASSERT_NE(Start(Book(L"\\\\?\\" + path)), nullptr);
    EXPECT_EQ(Window()->locationKind(), 2);
    EXPECT_FALSE(Window()->editable());
    EXPECT_FALSE(Enabled(IDC_MAIN_NEW_ENTRY));
    EXPECT_EQ(Rows().size(), 4u);
    // A drive letter from G to Z: the test prefix maps one (PB_FAR_DRIVE).
    wchar_t drive[8] = {};
    ASSERT_TRUE(::GetEnvironmentVariableW(L"PB_FAR_DRIVE", drive, 8)) << "the scripts map a far drive";
    const std::wstring farBook = std::wstring(drive) + L"\\net-" + std::to_wstring(::GetCurrentProcessId()) + L".cpb2";
    ASSERT_TRUE(::CopyFileW(path.c_str(), farBook.c_str(), FALSE));
    Drop({farBook});
    EXPECT_EQ(Window()->currentPath(), farBook);
    EXPECT_EQ(Window()->locationKind(), 2);
    EXPECT_FALSE(Window()->editable());
    Drop({path});
    EXPECT_EQ(Window()->locationKind(), 1);
    EXPECT_TRUE(Window()->editable());
    ::DeleteFileW(farBook.c_str());
}

TEST_F(FileCommands, AnOldBookIsConvertedWhenTheUserSaysYes) {
    std::wstring old = MakeBook(L"book.pb", L"pb", kSmallBook);
    ASSERT_NE(Start(L""), nullptr);

    AnswerConversion(IDNO);
    Drop({old});
    EXPECT_EQ(promptCaption, app::Text(txt::ConvertTitle));
    EXPECT_EQ(Window()->currentPath(), old);
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_EQ(::GetFileAttributesW(folder.File(L"book.cpb2").c_str()), INVALID_FILE_ATTRIBUTES);

    AnswerConversion(IDYES);
    Drop({old});
    std::wstring converted = folder.File(L"book.cpb2");
    EXPECT_EQ(Window()->currentPath(), converted);
    EXPECT_TRUE(Window()->model()->store().currentFormat());
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Cleo", L"Anna", L"Bert", L"[Sales]"}));
    EXPECT_EQ(ToolList(converted).size(), 4u);

    // With book.cpb2 beside it, book.pb opens without asking.
    promptCaption.clear();
    Drop({old});
    EXPECT_TRUE(promptCaption.empty());
    EXPECT_EQ(Window()->currentPath(), old);
    EXPECT_EQ(driver.pending(), 0u);
}

TEST_F(FileCommands, NewPhonebookReplacesAnExistingFileOnlyOnAClearYes) {
    std::wstring first = MakeBook(L"first.cpb2", L"cpb2", kSmallBook);
    std::wstring other = MakeBook(L"other.cpb2", L"cpb2", {"entry;Zoe;099;;;;"});
    const auto firstBefore = ToolDump(first);
    const auto otherBefore = ToolDump(other);
    ASSERT_NE(Start(Book(first)), nullptr);
    ::SetWindowTextW(Item(IDC_MAIN_SEARCH), L"an");
    Pump();
    ASSERT_EQ(Rows(), std::vector<std::wstring>{L"Anna"});
    auto asItWas = [&] {
        EXPECT_EQ(Window()->currentPath(), first);
        EXPECT_EQ(ts::TextOf(Item(IDC_MAIN_SEARCH)), L"an");
        EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Anna"});  // the box and the list agree
        EXPECT_EQ(ts::TextOf(Main()), app::Text(txt::CaptionWritable));
        EXPECT_TRUE(Enabled(IDC_MAIN_NEW_ENTRY));
    };

    // Cancelled: nothing changes, the search included.
    seams.ChooseFile(L"");
    Key('N', true);
    ASSERT_EQ(seams.fileDialogs.size(), 1u);
    EXPECT_EQ(seams.fileDialogs[0].title, app::Text(txt::NewPhonebookTitle));
    EXPECT_TRUE(seams.boxes.empty());
    asItWas();

    // An existing file, the open book itself among them: No keeps everything.
    for (const std::wstring& existing : {first, other}) {
        SCOPED_TRACE(ts::Narrow(existing));
        seams.boxes.clear();
        seams.ChooseFile(existing).Answer(IDNO);
        Key('N', true);
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::ReplaceWithNewPhonebook), {existing}));
        EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::NewPhonebookTitle));
        EXPECT_EQ(seams.boxes[0].flags & (MB_TYPEMASK | MB_DEFMASK), static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
        EXPECT_EQ(seams.boxes[0].owner, Main());
        asItWas();
    }
    EXPECT_EQ(ToolDump(first), firstBefore);
    EXPECT_EQ(ToolDump(other), otherBefore);

    // Yes: the user asked for an empty book in its place; the search is new too.
    seams.boxes.clear();
    seams.ChooseFile(other).Answer(IDYES);
    Key('N', true);
    EXPECT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(Window()->currentPath(), other);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(ts::TextOf(Item(IDC_MAIN_SEARCH)), L"");
    EXPECT_TRUE(ToolList(other).empty());
    EXPECT_EQ(ToolDump(first), firstBefore);

    // A new name needs no question.
    seams.boxes.clear();
    std::wstring created = folder.File(L"created.cpb2");
    seams.ChooseFile(created);
    Key('N', true);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(Window()->currentPath(), created);
    EXPECT_EQ(ts::TextOf(Main()), app::Text(txt::CaptionWritable));
    EXPECT_TRUE(Enabled(IDC_MAIN_NEW_ENTRY));
    EXPECT_TRUE(ToolList(created).empty());
}

// A new book that cannot be made: the system's reason, the path asked for,
// and the book that is still open, which stays open and unchanged.
TEST_F(FileCommands, ANewBookThatCannotBeMadeSaysWhyAndWhichBookIsStillOpen) {
    const std::wstring first = MakeBook(L"first.cpb2", L"cpb2", kSmallBook);
    const std::wstring inUse = MakeBook(L"in use.cpb2", L"cpb2", {"entry;Zoe;099;;;;"});
    const std::wstring aFolder = folder.File(L"a folder.cpb2");
    ASSERT_TRUE(::CreateDirectoryW(aFolder.c_str(), nullptr));
    const auto firstBefore = ToolDump(first);
    const auto inUseBefore = ToolDump(inUse);
    // Another program reads the file and lets nobody replace it meanwhile.
    cvn::UniqueHandle reader(::CreateFileW(inUse.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(reader);
    ASSERT_NE(Start(Book(first)), nullptr);

    const struct {
        const char* name;
        std::wstring path;
        DWORD error;
    } cases[] = {
        {"a folder that does not exist", folder.File(L"no such folder\\new.cpb2"), ERROR_PATH_NOT_FOUND},
        // The user said yes to replacing what is there; it cannot be replaced.
        {"a folder of that name", aFolder, ERROR_ACCESS_DENIED},
        {"a file another program has open", inUse, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seams.boxes.clear();
        seams.ChooseFile(c.path).Answer(IDYES);
        Key('N', true);
        ASSERT_FALSE(seams.boxes.empty());
        const ui::MessageBoxCall& told = seams.boxes.back();
        const std::wstring reason = cvn::Trim(cvn::SystemErrorText(c.error));
        ASSERT_FALSE(reason.empty());
        EXPECT_EQ(told.text, cvn::FormatText(app::Text(txt::NewBookNotCreated), {c.path, reason, first}));
        EXPECT_EQ(told.caption, app::Text(txt::NewBookNotCreatedTitle));
        EXPECT_EQ(told.flags & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(told.owner, Main());
        EXPECT_EQ(Window()->currentPath(), first);
        EXPECT_EQ(Rows().size(), 4u);
        EXPECT_EQ(ts::TextOf(Main()), app::Text(txt::CaptionWritable));
        EXPECT_TRUE(Enabled(IDC_MAIN_NEW_ENTRY));
    }
    reader.reset();
    EXPECT_EQ(::GetFileAttributesW(folder.File(L"no such folder").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ts::NamesIn(aFolder), std::vector<std::wstring>{});
    EXPECT_EQ(ToolDump(inUse), inUseBefore);
    EXPECT_EQ(ToolDump(first), firstBefore);
}

TEST_F(FileCommands, ANewBookThatCannotBeMadeWithNoBookOpenSaysThatNoneIs) {
    ASSERT_NE(Start(L""), nullptr);
    const std::wstring nowhere = folder.File(L"no such folder\\new.cpb2");
    seams.ChooseFile(nowhere);
    Key('N', true);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::NewBookNotCreatedNoneOpen),
                                                   {nowhere, cvn::Trim(cvn::SystemErrorText(ERROR_PATH_NOT_FOUND))}));
    EXPECT_TRUE(Window()->currentPath().empty());
    EXPECT_FALSE(Enabled(IDC_MAIN_NEW_ENTRY));
    EXPECT_EQ(ts::TextOf(Main()), app::Text(txt::CaptionReadOnly));
}

TEST_F(FileCommands, ABookThatComesBackAfterAFailureComesBackAsItWas) {
    std::wstring shared = MakeBook(L"shared.cpb2", L"cpb2", kSmallBook);
    std::wstring junk = Junk();
    const auto before = ToolDump(shared);
    ASSERT_NE(Start(Book(shared) + L" -^ \"1\""), nullptr);

    struct Case {
        const char* name;
        std::function<void()> fail;
    } cases[] = {
        {"a dropped file that does not open",
         [&] {
             driver.Then([](HWND result) { ts::PressButton(result, IDC_RESULT_BUTTON); });
             Drop({junk});
         }},
        {"a file opened by key that does not open",
         [&] {
             seams.ChooseFile(junk);
             driver.Then([](HWND result) { ts::PressButton(result, IDC_RESULT_BUTTON); });
             Key('O', true);
         }},
        {"a copy that cannot be made",
         [&] {
             seams.ChooseFile(folder.File(L"no such folder\\copy.cpb2"));
             Key('S', true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fail();
        EXPECT_EQ(driver.pending(), 0u);
        EXPECT_EQ(Window()->currentPath(), shared);
        EXPECT_TRUE(Window()->model()->store().readOnly());
        EXPECT_EQ(ts::TextOf(Main()), app::Text(txt::CaptionReadOnly));
        EXPECT_EQ(Window()->locationKind(), 2);
        EXPECT_FALSE(Enabled(IDC_MAIN_NEW_ENTRY));
        EXPECT_EQ(Rows().size(), 4u);
        // New entry by key (its button is off): the shared book takes nothing.
        driver.Then([&c](HWND entry) {
            ts::TypeInto(entry, IDC_ENTRY_NAME, std::wstring(c.name, c.name + 12));
            ts::TypeInto(entry, IDC_ENTRY_FAX, L"666");
            ts::ClickNow(entry, IDOK);
            if (::IsWindow(entry)) ts::PressButton(entry, IDCANCEL);
        });
        Key('R', true);
        EXPECT_EQ(driver.pending(), 0u);
        // The copy button of a read-only book is still there after a selection.
        ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
        ListView_SetItemState(ListWindow(), RowOf(L"Anna"), LVIS_SELECTED, LVIS_SELECTED);
        Pump();
        EXPECT_NE(Item(IDC_MAIN_COPY_PERSONAL), nullptr);
    }
    EXPECT_EQ(ToolDump(shared), before);
}

TEST_F(FileCommands, SaveAsCopiesOrSaysWhyNotAndKeepsTheBookOpen) {
    std::wstring first = MakeBook(L"first.pb", L"pb", kSmallBook);
    driver.Then([](HWND prompt) { ts::PressButton(prompt, IDNO); });
    ASSERT_NE(Start(Book(first)), nullptr);

    std::wstring nowhere = folder.File(L"no such folder\\copy.pb");
    seams.ChooseFile(nowhere);
    Key('S', true);
    ASSERT_EQ(seams.fileDialogs.size(), 1u);
    EXPECT_TRUE(seams.fileDialogs[0].save);
    EXPECT_EQ(seams.fileDialogs[0].filter, (std::vector<std::wstring>{app::Text(txt::FilterPhonebooks), L"*.pb"}));
    EXPECT_EQ(seams.fileDialogs[0].defaultExtension, L"pb");
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_FALSE(seams.boxes[0].text.empty());  // the system's own words
    EXPECT_EQ(seams.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(seams.boxes[0].owner, Main());
    EXPECT_EQ(Window()->currentPath(), first);
    EXPECT_EQ(Rows().size(), 4u);

    std::wstring copy = folder.File(L"copy.pb");
    seams.ChooseFile(copy);
    Key('S', true);
    EXPECT_EQ(Window()->currentPath(), copy);
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_EQ(ToolList(copy), ToolList(first));
}

TEST_F(FileCommands, SaveAsOntoTheOpenBookItselfLeavesItWhole) {
    std::wstring path = MakeBook(L"self.cpb2", L"cpb2", kSmallBook);
    const auto before = ToolDump(path);
    ASSERT_NE(Start(Book(path)), nullptr);
    for (const std::wstring& same : {path, folder.File(L"SELF.CPB2")}) {
        SCOPED_TRACE(ts::Narrow(same));
        seams.ChooseFile(same);
        Key('S', true);
        EXPECT_EQ(Window()->currentPath(), path);
        EXPECT_EQ(Rows().size(), 4u);
        EXPECT_EQ(ToolDump(path), before);
        EXPECT_TRUE(seams.boxes.empty());  // nothing went wrong, nothing to say
    }
}

}  // namespace
