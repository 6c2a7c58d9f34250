#pragma once
#include <string>

namespace testing_support {

// The interface language this test run expects the program to choose
// (PB_EXPECT_LANGUAGE, "en-US" when unset).
std::wstring ExpectedLanguage();
bool ExpectRightToLeft();

}  // namespace testing_support
