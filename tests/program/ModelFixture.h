#pragma once
// A model over a real phonebook file with two real lists in a test window.
#include <gtest/gtest.h>

#include <memory>

#include "controls/ListViewUIControl.h"
#include "model/Phonebook.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Process.h"
#include "tests/harness/Seams.h"
#include "tests/harness/TestDialogs.h"
#include "tests/harness/TestWindow.h"

class ModelFixture : public testing::Test {
protected:
    ModelFixture();
    ~ModelFixture() override;

    // Creates `name` in the test folder through the storage tool: kind cpb2,
    // cpb or pb, from lines "entry;name;fax;organization;phone;e-mail;mailbox",
    // "group;name" and "member;group;entry name;entry fax".
    std::wstring MakeBook(const wchar_t* name, const wchar_t* kind, const std::vector<std::string>& lines = {});
    bool Open(const std::wstring& path, bool readOnly = false);
    std::vector<std::wstring> Rows(int column = 0) { return testing_support::ColumnTexts(primary.GetHandle(), column); }
    void Select(ListViewUIControl& list, std::initializer_list<int> rows);
    int RowOf(const std::wstring& name);

    testing_support::TempFolder folder;
    testing_support::SeamRecorder seams;
    testing_support::DialogDriver driver;
    testing_support::TestWindow window{IDD_TEST_LISTS};
    ListViewUIControl primary{IDC_TEST_LIST_A};
    ListViewUIControl secondary{IDC_TEST_LIST_B};
    std::unique_ptr<CPhonebook> model;
};
