#pragma once
// Right-to-left text as a reader sees it.
#include <string>

namespace testing_support {

// The characters of `text` from left to right on the screen, as a paragraph
// of the given direction lays them out (a mirrored window's controls read
// right to left): runs of the other direction reversed. Empty when the text
// cannot be laid out.
std::wstring VisualOrder(const std::wstring& text, bool rightToLeft);

}  // namespace testing_support
