/*
 * Feeds tables of option strings to ParseCommandLine and compares the resulting StartupOptions,
 * field by field, with the values written beside each string. The table rows hold the argument
 * part alone. The later tests take a full command line and check the two ways past the program
 * name: SplitCommandLine with ParseArguments, and ArgumentsOf with ParseCommandLine.
 */
#include <gtest/gtest.h>

#include "shell/CommandLine.h"

namespace {

// Rows fill these members by position. The two flags stand side by side, so a row with them
// swapped still compiles.
struct ParseCase {
    const wchar_t* commandLine;
    const wchar_t* phonebook;
    const wchar_t* personal;
    bool fixed;
    bool shared;
    const wchar_t* printer;
    const wchar_t* help;
};

// EXPECT rather than ASSERT, so a failing row reports each field that differs. The caller's trace
// names the row.
void ExpectOptions(const StartupOptions& got, const ParseCase& c) {
    EXPECT_EQ(got.phonebookPath, c.phonebook);
    EXPECT_EQ(got.personalPath, c.personal);
    EXPECT_EQ(got.fixedFile, c.fixed);
    EXPECT_EQ(got.sharedFile, c.shared);
    EXPECT_EQ(got.printerName, c.printer);
    EXPECT_EQ(got.helpPath, c.help);
}

TEST(ParseCommandLine, ReadsTheFaxClientsOptionsAsBefore) {
    const ParseCase cases[] = {
        {LR"(-f "C:\path\book.cpb2" -p "C:\path\personal.cpb2" -t "1" -^ "1" -n "printer" -h "C:\Help\%s.htm")",
         LR"(C:\path\book.cpb2)", LR"(C:\path\personal.cpb2)", true, true, L"printer", LR"(C:\Help\%s.htm)"},
        // -t, -^, -n and -h count only with a phonebook
        {LR"(-p "C:\me.cpb2" -t "1" -^ "x" -n "Fax" -h "C:\Help")", L"", LR"(C:\me.cpb2)", false, false, L"", L""},
        // an empty -t is no flag; a blank -h is left for the registry
        {LR"(-f "C:\a.cpb2" -t "" -^ "" -h "  ")", LR"(C:\a.cpb2)", L"", false, false, L"", L""},
        // values are trimmed; white space between option and value is skipped
        {LR"(-f    "   C:\Books\my book.cpb2   ")", LR"(C:\Books\my book.cpb2)", L"", false, false, L"", L""},
        // values attached to their option
        {LR"(-f"C:\x y\a.cpb2" -t"1" -n"Fax 2")", LR"(C:\x y\a.cpb2)", L"", true, false, L"Fax 2", L""},
        // case counts
        {LR"(-F "C:\a.cpb2")", L"", L"", false, false, L"", L""},
        {L"", L"", L"", false, false, L"", L""},
        // the first of two counts
        {LR"(-f "C:\a.cpb2" -f "C:\b.cpb2")", LR"(C:\a.cpb2)", L"", false, false, L"", L""},
    };
    for (const auto& c : cases) {
        // Given a wstring, gtest prints the text alone; for a bare wchar_t pointer it prints the
        // address as well.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.commandLine)));
        ExpectOptions(ParseCommandLine(c.commandLine), c);
    }
}

// Folder names here hold a hyphen and an option's letter: fax-templates has -t, my-notes has -n. A
// plain search for -t would mark the first book as fixed. In the row -f -t "1", -f gets no value,
// so there is no phonebook and -t does not count either.
TEST(ParseCommandLine, FindsNoOptionInsidePathsAndValues) {
    const ParseCase cases[] = {
        {LR"(-f "C:\fax-templates\book.cpb2" -p "C:\fax-templates\me.cpb2")", LR"(C:\fax-templates\book.cpb2)",
         LR"(C:\fax-templates\me.cpb2)", false, false, L"", L""},
        {LR"(-f "C:\Shared-phonebooks\book.cpb2" -p "C:\me.cpb2")", LR"(C:\Shared-phonebooks\book.cpb2)",
         LR"(C:\me.cpb2)", false, false, L"", L""},
        {LR"(-f "D:\my-notes\book.cpb2" -p "C:\me.cpb2")", LR"(D:\my-notes\book.cpb2)", LR"(C:\me.cpb2)", false,
         false, L"", L""},
        {LR"(-f "E:\x-hosts\book.cpb2" -n "Fax")", LR"(E:\x-hosts\book.cpb2)", L"", false, false, L"Fax", L""},
        {LR"(-f "F:\a-^b\book.cpb2" -n "Fax")", LR"(F:\a-^b\book.cpb2)", L"", false, false, L"Fax", L""},
        {LR"(-p "C:\dir -f x\me.cpb2" -f "C:\book.cpb2")", LR"(C:\book.cpb2)", LR"(C:\dir -f x\me.cpb2)", false,
         false, L"", L""},
        {LR"(-f "C:\dir -t 1\book.cpb2" -h "C:\help -n x\%s.htm")", LR"(C:\dir -t 1\book.cpb2)", L"", false, false,
         L"", LR"(C:\help -n x\%s.htm)"},
        // a value that starts like an option is a value
        {LR"(-f "-phone.cpb2" -p "-tmp.cpb2")", L"-phone.cpb2", L"-tmp.cpb2", false, false, L"", L""},
        // without quotes, a value is one argument as Windows splits it
        {LR"(-f C:\books\a.cpb2 -p C:\Mine.cpb2)", LR"(C:\books\a.cpb2)", LR"(C:\Mine.cpb2)", false, false, L"", L""},
        // whole quoted options
        {LR"("-f" "C:\x" "-t" "1")", LR"(C:\x)", L"", true, false, L"", L""},
        // an option followed by another option has no value
        {LR"(-f -t "1")", L"", L"", false, false, L"", L""},
        {LR"(-f "C:\a.cpb2" -n -h "C:\Help")", LR"(C:\a.cpb2)", L"", false, false, L"", LR"(C:\Help)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.commandLine)));
        ExpectOptions(ParseCommandLine(c.commandLine), c);
    }
}

// The folder name contains -t and the line names a phonebook, without which -t would not count. A
// -t read out of the program's path would therefore show in fixedFile.
TEST(ParseCommandLine, TheProgramsOwnPathHoldsNoOption) {
    const std::wstring full = LR"("C:\Program Files\my-fax -t\phonebook.exe" -f "C:\a.cpb2")";
    const StartupOptions options = ParseArguments(SplitCommandLine(full));
    EXPECT_EQ(options.phonebookPath, LR"(C:\a.cpb2)");
    EXPECT_FALSE(options.fixedFile);
    EXPECT_EQ(ParseCommandLine(ArgumentsOf(full)).phonebookPath, LR"(C:\a.cpb2)");
    EXPECT_TRUE(SplitCommandLine(L"").empty());
    // The program name is not among the arguments, so a line with nothing else gives an empty
    // list.
    EXPECT_TRUE(SplitCommandLine(L"phonebook.exe").empty());
}

TEST(ArgumentsOf, DropsTheProgramName) {
    // A quoted name ends at its closing quote; the blank in Program Files does not cut it.
    EXPECT_EQ(ArgumentsOf(LR"("C:\Program Files\my-fax\phonebook.exe" -f "a")"), LR"(-f "a")");
    // An unquoted name ends at the first blank, and the further blanks before -f go with it. The
    // quotes round the value stay for the parser.
    EXPECT_EQ(ArgumentsOf(LR"(C:\fax\phonebook.exe   -f "a")"), LR"(-f "a")");
    EXPECT_EQ(ArgumentsOf(L"phonebook.exe"), L"");
}

}  // namespace
