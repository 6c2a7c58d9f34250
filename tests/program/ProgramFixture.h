#pragma once
// The real program started in the test's own process: its main window from
// the real template, its message loop (accelerators included) turned by the
// test, real phonebook files made with the storage tool, and the seams and
// modal dialogs driven from the test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mainwindow/PhoneBookDlg.h"
#include "shell/Startup.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Process.h"
#include "tests/harness/Seams.h"

class ProgramFixture : public testing::Test {
protected:
    ProgramFixture();
    ~ProgramFixture() override;

    // Starts the program with this command line; the main window or null.
    HWND Start(const std::wstring& arguments);
    // The command line of a phonebook path: -f "path".
    static std::wstring Book(const std::wstring& path) { return L"-f \"" + path + L"\""; }
    // Turns the program's loop for a while, or until `done`.
    void Pump(DWORD ms = 60);
    bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);
    // A real key press to the main window (brought to the front first).
    void Key(WORD vk, bool ctrl = false);
    // Closes the main window as its close box does; true when the loop ended.
    bool Close();

    HWND Main() const { return main_; }
    HWND Item(int id) const { return ::GetDlgItem(main_, id); }
    HWND ListWindow() const;
    CPhoneBookDlg* Window() const;
    std::vector<std::wstring> Rows(int column = 0) const;
    int RowOf(const std::wstring& name) const;
    // Selects exactly the rows of these names in the main list.
    void SelectRows(std::initializer_list<std::wstring> names);
    bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }

    // A phonebook made by the storage tool (kind cpb2, cpb or pb) from lines
    // "entry;name;fax;organization;phone;e-mail;mailbox", "group;name" and
    // "member;group;entry name;entry fax".
    std::wstring MakeBook(const std::wstring& name, const wchar_t* kind, const std::vector<std::string>& lines = {});
    // The same at a full path.
    static std::wstring MakeBookAt(const std::wstring& path, const wchar_t* kind,
                                   const std::vector<std::string>& lines = {});
    // What the storage tool lists of a file: "kind<TAB>name<TAB>fax" lines.
    std::vector<std::string> ToolList(const std::wstring& path);
    // The names of a group's members as the storage tool finds them in the
    // file, sorted; empty when there is no such group.
    std::vector<std::string> ToolMembers(const std::wstring& path, const std::string& group);
    // Everything the storage tool reads from a file, a line per record in the
    // file's order: kind, name, fax number, the other fields, and a group's
    // members by name. Taken before and after an action, it shows that what
    // the user did not change stayed as it was.
    std::vector<std::string> ToolDump(const std::wstring& path);

    testing_support::TempFolder folder;
    testing_support::SeamRecorder seams;
    testing_support::DialogDriver driver;
    Application app;

private:
    HWND main_ = nullptr;
    bool finished_ = false;
};

// A small sample: three entries, a group with one member.
extern const std::vector<std::string> kSmallBook;
