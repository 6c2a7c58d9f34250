/*
 * Reads the language a test run expects from the environment and counts he-IL alone as right to
 * left.
 */
#include "tests/harness/Language.h"

#include <windows.h>

namespace testing_support {

std::wstring ExpectedLanguage() {
    wchar_t value[64] = {};
    if (::GetEnvironmentVariableW(L"PB_EXPECT_LANGUAGE", value, 64) == 0) return L"en-US";
    return value;
}

bool ExpectRightToLeft() {
    return ExpectedLanguage() == L"he-IL";
}

}  // namespace testing_support
