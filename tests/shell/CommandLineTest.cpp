#include <gtest/gtest.h>

#include "shell/CommandLine.h"

namespace {

struct OptionCase {
    const wchar_t* commandLine;
    const wchar_t* option;
    const wchar_t* value;
};

TEST(ExtractOption, FollowsTheQuoteRules) {
    const OptionCase cases[] = {
        {LR"(-f "C:\Books\a.cpb2" -t "1")", L"-f", LR"(C:\Books\a.cpb2)"},
        {LR"(-f "C:\Books\a.cpb2" -t "1")", L"-t", L"1"},
        // text between the option and the first quote is skipped; the value is trimmed
        {LR"(-f    "   C:\Books\my book.cpb2   ")", L"-f", LR"(C:\Books\my book.cpb2)"},
        // no quotes: empty, or the quoted value of a later option
        {LR"(-f C:\Books\a.cpb2)", L"-f", L""},
        {LR"(-f C:\Books\a.cpb2 -p "C:\Mine.cpb2")", L"-f", LR"(C:\Mine.cpb2)"},
        // -p is found inside the -f value; after it only one quote follows
        {LR"(-f "C:\Books\my-phonebook.cpb2")", L"-p", L""},
        {LR"(-f "C:\a.cpb2" -h "")", L"-h", L""},
        {LR"(-f "C:\a.cpb2" -h "  ")", L"-h", L""},
        {LR"(-f "x)", L"-f", L""},
        {L"", L"-f", L""},
        // case-sensitive
        {LR"(-F "C:\a.cpb2")", L"-f", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractOption(c.option, c.commandLine), c.value) << "command line: " << testing::PrintToString(std::wstring(c.commandLine));
    }
}

TEST(ParseCommandLine, FlagsAndPrinterNeedAPhonebook) {
    StartupOptions with = ParseCommandLine(LR"(-f "C:\a.cpb2" -p "C:\me.cpb2" -t "1" -^ "x" -n "Fax" -h "C:\Help\%s.htm")");
    EXPECT_EQ(with.phonebookPath, LR"(C:\a.cpb2)");
    EXPECT_EQ(with.personalPath, LR"(C:\me.cpb2)");
    EXPECT_TRUE(with.fixedFile);
    EXPECT_TRUE(with.sharedFile);
    EXPECT_EQ(with.printerName, L"Fax");
    EXPECT_EQ(with.helpPath, LR"(C:\Help\%s.htm)");

    StartupOptions without = ParseCommandLine(LR"(-p "C:\me.cpb2" -t "1" -^ "x" -n "Fax" -h "C:\Help")");
    EXPECT_TRUE(without.phonebookPath.empty());
    EXPECT_EQ(without.personalPath, LR"(C:\me.cpb2)");
    EXPECT_FALSE(without.fixedFile);
    EXPECT_FALSE(without.sharedFile);
    EXPECT_TRUE(without.printerName.empty());
    EXPECT_TRUE(without.helpPath.empty());

    // an empty -t value is no flag
    EXPECT_FALSE(ParseCommandLine(LR"(-f "C:\a.cpb2" -t "")").fixedFile);
}

TEST(ArgumentsOf, DropsTheProgramName) {
    EXPECT_EQ(ArgumentsOf(LR"("C:\Program Files\my-fax\phonebook.exe" -f "a")"), LR"(-f "a")");
    EXPECT_EQ(ArgumentsOf(LR"(C:\fax\phonebook.exe   -f "a")"), LR"(-f "a")");
    EXPECT_EQ(ArgumentsOf(L"phonebook.exe"), L"");
}

}  // namespace
