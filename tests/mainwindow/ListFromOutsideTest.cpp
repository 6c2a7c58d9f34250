// The main list read from another process, as accessibility tools and
// screen readers read it: every row of a full book, in the sorted order.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <set>

#include "resources/MainDialogRes.h"
#include "shell/util/CorvaneString.h"
#include "tests/harness/Process.h"
#include "tests/harness/RemoteList.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

std::wstring SortKey(const std::wstring& name) {
    return cvn::RemoveChar(cvn::RemoveChar(name.substr(0, 49), L'['), L']');
}

}  // namespace

TEST(ListFromOutside, AnotherProcessReadsEveryRowOfAFullBookInOrder) {
    ts::TempFolder folder;
    const std::wstring book = folder.File(L"full.cpb2");
    std::string listing;
    ASSERT_EQ(ts::RunAndCapture(L"pbtool.exe", L"sample \"" + book + L"\" 2400 100 cpb2"), 0u);
    ASSERT_EQ(ts::RunAndCapture(L"pbtool.exe", L"list \"" + book + L"\"", &listing), 0u);
    // The names the book holds ("id<TAB>kind<TAB>name<TAB>fax"); a group's in brackets.
    std::multiset<std::wstring> names;
    for (size_t at = 0; at < listing.size();) {
        size_t end = listing.find('\n', at);
        std::string line = listing.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? listing.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        const std::wstring name = cvn::FromMultiByte(line.substr(b + 1, c - b - 1), CP_UTF8);
        names.insert(line.substr(a + 1, b - a - 1) == "group" ? L"[" + name + L"]" : name);
    }
    ASSERT_EQ(names.size(), 2500u);

    ts::ChildProcess editor(L"phonebook.exe", L"-f \"" + book + L"\"");
    ASSERT_TRUE(editor.started());
    HWND main = editor.WaitForWindow(L"#32770");
    ASSERT_NE(main, nullptr);
    HWND list = ::GetDlgItem(main, IDC_MAIN_LIST);
    ASSERT_NE(list, nullptr);
    ts::RemoteList reader(list);
    ASSERT_TRUE(reader.ok());
    const int rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    std::vector<std::wstring> shown;
    for (int row = 0; row < rows; ++row) shown.push_back(reader.Cell(row, 0));
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(editor.WaitForExit(), 0u);

    EXPECT_EQ(std::multiset<std::wstring>(shown.begin(), shown.end()), names);
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_LE(cvn::CompareNoCase(SortKey(shown[i - 1]), SortKey(shown[i])), 0)
            << "row " << i << ": " << ts::Narrow(shown[i - 1]) << " before " << ts::Narrow(shown[i]);
    }
}
