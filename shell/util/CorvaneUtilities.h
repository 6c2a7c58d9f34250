#pragma once
#include <string>

namespace CorvaneUtilities {

// Whether `address` is an acceptable e-mail address:
// - one "@" with a local part of 1 to 64 and a domain of 1 to 253 units
//   before and after it, 254 units at most in all, no white space or
//   control characters anywhere;
// - local part: letters, digits, any character above U+007F, and
//   !#$%&'*+/=?^_`{|}~.- ; no dot at its start or end, no two dots in a row;
// - domain: either an address literal in brackets ([192.0.2.1]) or at least
//   two dot-separated labels of 1 to 63 letters, digits, hyphens or
//   characters above U+007F, no label starting or ending with a hyphen, and
//   a last label that is not all digits.
bool IsEmailAddressValid(const std::wstring& address);

}  // namespace CorvaneUtilities
