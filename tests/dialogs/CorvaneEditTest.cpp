// The filtering edit on a real edit control, with typed characters.
#include <gtest/gtest.h>

#include "dialogs/CorvaneEdit.h"
#include "tests/harness/Input.h"
#include "tests/harness/Seams.h"
#include "tests/harness/TestDialogs.h"
#include "tests/harness/TestWindow.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

class FilteringEdit : public testing::Test {
protected:
    HWND Edit() const { return window.Item(IDC_TEST_EDIT); }
    void Reset() {
        ::SetWindowTextW(Edit(), L"");
        seams.beeps.clear();
    }
    ts::SeamRecorder seams;
    ts::TestWindow window{IDD_TEST_EDITS};
};

TEST_F(FilteringEdit, TypedCharactersPassOrBeepByTheList) {
    struct Case {
        const wchar_t* list;  // null: everything but what `refuse` names
        const wchar_t* refuse;
        const wchar_t* typed;
        const wchar_t* kept;
        size_t beeps;
    } cases[] = {
        {L"0-9", nullptr, L"05a9", L"059", 1},
        {L"a\\-z", nullptr, L"ab-zy", L"a-z", 2},
        {L"-09", nullptr, L"-0159", L"-09", 2},
        {L"09-", nullptr, L"9-5", L"9-", 1},
        {nullptr, L"|[]", L"a|b[c]d", L"abcd", 3},
        // above U+00FF: passes where all but a few pass, is refused in a digits field
        {nullptr, L"|[]", L"\u017c\u015b\u05d0", L"\u017c\u015b\u05d0", 0},
        {L"0123456789", nullptr, L"1\u0130", L"1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ts::Narrow(c.typed));
        CorvaneEdit filter;
        ASSERT_TRUE(filter.Attach(IDC_TEST_EDIT, window.hwnd(), c.list));
        if (c.refuse) filter.SetCharacters(c.refuse, false);
        Reset();
        ts::PostChars(Edit(), c.typed);
        EXPECT_EQ(ts::TextOf(Edit()), c.kept);
        EXPECT_EQ(seams.beeps.size(), c.beeps);
        filter.Detach();
    }
}

TEST_F(FilteringEdit, ControlKeysAndPasting) {
    CorvaneEdit filter;
    ASSERT_TRUE(filter.Attach(IDC_TEST_EDIT, window.hwnd(), L"0123456789"));
    EXPECT_TRUE(filter.IsCharAllowed(3));    // Ctrl+C
    EXPECT_TRUE(filter.IsCharAllowed(24));   // Ctrl+X
    EXPECT_TRUE(filter.IsCharAllowed(26));   // Ctrl+Z
    EXPECT_TRUE(filter.IsCharAllowed(8));    // backspace
    EXPECT_FALSE(filter.IsCharAllowed(22));  // Ctrl+V
    Reset();
    ts::PostChars(Edit(), L"12\b3\x16");
    EXPECT_EQ(ts::TextOf(Edit()), L"13");
    EXPECT_EQ(seams.beeps.size(), 1u);
}

TEST_F(FilteringEdit, LeavingTheFieldCleansWhatTheUserPutThereWithOneBeep) {
    CorvaneEdit filter;
    ASSERT_TRUE(filter.Attach(IDC_TEST_EDIT, window.hwnd(), nullptr));
    filter.SetCharacters(L"|[]", false);
    ts::BringToFront(window.hwnd());
    ::SetFocus(Edit());
    Reset();
    ts::PasteInto(Edit(), L"ab|c");  // through the context menu: no typed characters
    ::SetFocus(window.Item(IDC_TEST_OTHER_EDIT));
    ts::PumpMessages(20);
    EXPECT_EQ(ts::TextOf(Edit()), L"abc");
    EXPECT_EQ(seams.beeps.size(), 1u);
    EXPECT_TRUE(::SendMessageW(Edit(), EM_GETMODIFY, 0, 0));  // still the user's text
    // Nothing to clean: no change, no beep.
    ::SetFocus(Edit());
    seams.beeps.clear();
    ::SetFocus(window.Item(IDC_TEST_OTHER_EDIT));
    ts::PumpMessages(20);
    EXPECT_EQ(ts::TextOf(Edit()), L"abc");
    EXPECT_TRUE(seams.beeps.empty());
    EXPECT_FALSE(filter.Attach(4242, window.hwnd(), nullptr));
}

TEST_F(FilteringEdit, TextThatTheProgramPutThereStaysUntilTheUserEditsIt) {
    CorvaneEdit filter;
    ASSERT_TRUE(filter.Attach(IDC_TEST_EDIT, window.hwnd(), L"0-9 "));
    ts::BringToFront(window.hwnd());
    Reset();
    ::SetWindowTextW(Edit(), L"0711/123 x9");  // a stored phone number, as loaded
    for (int pass = 0; pass < 2; ++pass) {  // tabbing through, twice
        ::SetFocus(Edit());
        ::SetFocus(window.Item(IDC_TEST_OTHER_EDIT));
        ts::PumpMessages(20);
    }
    filter.CleanUserText();  // and OK
    EXPECT_EQ(ts::TextOf(Edit()), L"0711/123 x9");
    EXPECT_TRUE(seams.beeps.empty());
    // Once the user types into it, the field is cleaned like any other.
    ::SetFocus(Edit());
    ::SendMessageW(Edit(), EM_SETSEL, 11, 11);  // at the end
    ts::PostChars(Edit(), L"9");
    filter.CleanUserText();
    EXPECT_EQ(ts::TextOf(Edit()), L"0711123 99");
    EXPECT_EQ(seams.beeps.size(), 1u);
}

TEST_F(FilteringEdit, DetachGivesTheEditItsOwnProcedureBack) {
    CorvaneEdit filter;
    ASSERT_TRUE(filter.Attach(IDC_TEST_EDIT, window.hwnd(), L"0-9"));
    Reset();
    ts::PostChars(Edit(), L"x1");
    EXPECT_EQ(ts::TextOf(Edit()), L"1");
    filter.Detach();
    ts::PostChars(Edit(), L"x");
    EXPECT_EQ(ts::TextOf(Edit()), L"1x");
    EXPECT_EQ(::GetWindowLongPtrW(Edit(), GWLP_USERDATA), 0);

    // An edit that is gone before the filter is detached: nothing is touched.
    auto other = std::make_unique<ts::TestWindow>(IDD_TEST_EDITS);
    CorvaneEdit gone;
    ASSERT_TRUE(gone.Attach(IDC_TEST_EDIT, other->hwnd(), L"0-9"));
    other.reset();
    gone.Detach();
    gone.Detach();
}

}  // namespace
