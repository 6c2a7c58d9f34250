// The help launcher: where each help path leads, the online check, and help
// paths that hold printf directives.
#include <gtest/gtest.h>

#include "shell/services/AppState.h"
#include "shell/services/Help.h"
#include "shell/services/TextIds.h"
#include "shell/util/TestSeams.h"
#include "tests/controls/LanguageScope.h"
#include "tests/harness/Seams.h"

namespace ts = testing_support;

namespace {

class HelpTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(language.bound());
        saved_ = app::Current().helpPath;
    }
    void TearDown() override { app::Current().helpPath = saved_; }

    // Opens `topic` with `helpPath` while internet access is `online`;
    // counts the internet checks.
    void Open(const std::wstring& helpPath, const std::wstring& topic, bool online) {
        app::Current().helpPath = helpPath;
        test_seams::SetInternetAccessHook([this, online] {
            ++internetChecks;
            return online;
        });
        ShowHelpTopic(topic);
    }

    ts::LanguageScope language{L"en-US"};
    ts::SeamRecorder seams;
    int internetChecks = 0;

private:
    std::wstring saved_;
};

TEST_F(HelpTest, OpensTheTopicThroughTheShell) {
    const struct {
        const char* name;
        std::wstring helpPath;
        std::wstring topic;
        bool online;
        std::wstring opened;
        int internetChecks;
    } cases[] = {
        {"local, offline", LR"(C:\Help\%s.htm)", L"db_book_group", false, LR"(C:\Help\db_book_group.htm)", 0},
        {"local, online", LR"(C:\Help\%s.htm)", L"wi_fax_phonebook", true, LR"(C:\Help\wi_fax_phonebook.htm)", 0},
        {"online with access", L"http://help.example.com/fax/%s.html", L"db_book_entry", true,
         L"http://help.example.com/fax/db_book_entry.html", 1},
        {"scheme in capitals is local", L"HTTP://HELP.EXAMPLE.COM/%s", L"db_add_to_group", false,
         L"HTTP://HELP.EXAMPLE.COM/db_add_to_group", 0},
        {"empty: the bare topic", L"", L"db_convert_book", false, L"db_convert_book", 0},
        {"no place for the topic", LR"(C:\Help\index.htm)", L"db_import_book", false, LR"(C:\Help\index.htm)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seams.shell.clear();
        internetChecks = 0;
        Open(c.helpPath, c.topic, c.online);
        EXPECT_TRUE(seams.boxes.empty());
        ASSERT_EQ(seams.shell.size(), 1u);
        const auto& call = seams.shell[0];
        EXPECT_EQ(call.file, c.opened);
        EXPECT_EQ(call.owner, nullptr);
        EXPECT_EQ(call.verb, L"open");
        EXPECT_EQ(call.parameters, L"");
        EXPECT_EQ(call.directory, L"");
        EXPECT_EQ(call.show, SW_SHOWNORMAL);
        EXPECT_EQ(internetChecks, c.internetChecks);
    }
}

TEST_F(HelpTest, OnlineHelpWithoutAccessWarnsAndOpensNothing) {
    Open(L"see http://help.example.com/%s.html", L"db_export_book", false);
    EXPECT_TRUE(seams.shell.empty());
    ASSERT_EQ(seams.boxes.size(), 1u);
    const auto& box = seams.boxes[0];
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.caption, app::Text(txt::Help));
    EXPECT_EQ(box.text, app::Text(txt::OnlineHelpUnavailable));
    EXPECT_FALSE(box.text.empty());
    EXPECT_EQ(box.flags, static_cast<UINT>(MB_ICONWARNING));
}

// The help path is data from the command line or the registry: directives
// other than the first %s are text, never read as arguments.
TEST_F(HelpTest, DirectivesInTheHelpPathStayText) {
    const struct {
        std::wstring helpPath;
        std::wstring opened;
    } cases[] = {
        {LR"(C:\%n\%s.htm)", LR"(C:\%n\db_book_entry.htm)"},
        {LR"(C:\Help\%s%s.htm)", LR"(C:\Help\db_book_entry%s.htm)"},
        {LR"(C:\%d\%x\%s.htm)", LR"(C:\%d\%x\db_book_entry.htm)"},
        {LR"(C:\100%\%s.htm)", LR"(C:\100%\db_book_entry.htm)"},
        {LR"(C:\%%s\%s.htm)", LR"(C:\%db_book_entry\%s.htm)"},
        {L"%n%n%n%n%s%s%s%s", L"%n%n%n%ndb_book_entry%s%s%s"},
        {L"%s", L"db_book_entry"},
        {LR"(C:\Help\%S.htm)", LR"(C:\Help\%S.htm)"},
        {L"%", L"%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.helpPath));
        seams.shell.clear();
        Open(c.helpPath, L"db_book_entry", false);
        ASSERT_EQ(seams.shell.size(), 1u);
        EXPECT_EQ(seams.shell[0].file, c.opened);
    }
}

}  // namespace
