// The program killed at random moments while it converts an old phonebook:
// afterwards the old file is as it was, and the new one is either absent or
// whole, never a half-built file that a later open would take for finished.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "resources/ConvertPhonebookRes.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

// Binary mode keeps line ends and Ctrl+Z as they are, so two results compare byte for byte. A file
// that can't be opened reads as an empty string.
std::string ReadAll(const std::wstring& path) {
    std::ifstream in(ts::Narrow(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(KilledConversion, LeavesTheOldFileAndNoHalfNewOne) {
    ts::TempFolder folder;
    std::wstring old = folder.File(L"big.pb");
    ASSERT_EQ(ts::RunAndCapture(L"pbtool.exe", L"sample \"" + old + L"\" 950 50 pb"), 0u);
    const std::string original = ReadAll(old);
    std::string listing;
    ts::RunAndCapture(L"pbtool.exe", L"list \"" + old + L"\"", &listing);
    // One count per line of the listing, the yardstick for each converted book below.
    const auto records = std::count(listing.begin(), listing.end(), '\n');

    char wanted[16] = {};
    // Unset means 3 rounds; a value of 80 gives 80 / 8 + 1 = 11, and 0 or text that is no number
    // still gives one.
    const int rounds = ::GetEnvironmentVariableA("PB_KILL_ROUNDS", wanted, sizeof(wanted)) ? std::atoi(wanted) / 8 + 1 : 3;
    std::mt19937 random(1216);
    const std::wstring target = folder.File(L"big.cpb2");
    int whole = 0, absent = 0;
    // The new file goes first, or a whole one from the round before would be counted again. The
    // old book is reused, since no round may change it.
    for (int round = 0; round < rounds; ++round) {
        ::DeleteFileW(target.c_str());
        ts::ChildProcess program(L"phonebook.exe", L"-f \"" + old + L"\"");
        HWND prompt = nullptr;
        // The prompt is known by its message control, and it must be visible before it gets its
        // answer.
        ASSERT_TRUE(ts::WaitUntil([&] {
            for (HWND w : ts::TopLevelWindows(program.id()))
                if (::IsWindowVisible(w) && ::GetDlgItem(w, IDC_CONVERT_MESSAGE)) prompt = w;
            return prompt != nullptr;
        }, 20000));
        ::PostMessageW(prompt, WM_COMMAND, IDYES, 0);
        ::Sleep(std::uniform_int_distribution<int>(0, 900)(random));
        program.Kill();
        // The files are read only once the process has ended, so it can't still be writing them.
        program.WaitForExit(10000);

        EXPECT_EQ(ReadAll(old), original) << "round " << round;
        if (::GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
            ++absent;
            continue;
        }
        std::string check, converted;
        EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"check \"" + target + L"\"", &check), 0u) << check;
        ts::RunAndCapture(L"pbtool.exe", L"list \"" + target + L"\"", &converted);
        // A book can pass the check and still lack records, so the line counts must match too.
        EXPECT_EQ(std::count(converted.begin(), converted.end(), '\n'), records) << "round " << round;
        ++whole;
    }
    std::printf("%d conversions killed: %d left no new file, %d a whole one\n", rounds, absent, whole);
}

}  // namespace
