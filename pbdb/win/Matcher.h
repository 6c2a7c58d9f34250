#pragma once
// Which records a list of search fragments finds. Every fragment must match,
// in any order: at the start of a word of the name or the organization, or
// anywhere in the e-mail address, all without regard to case and accents; a
// fragment of digits and phone punctuation also matches when its digits occur
// among the fax number's digits. Groups match on their name alone.
#include <string>
#include <vector>

#include "pbdb/win/Folding.h"

namespace pbdb {

// The folded texts of one record that searches look at.
struct SearchKey {
    bool group = false;
    Folded name;
    Folded organization;
    std::wstring email;
    std::wstring faxDigits;
};

struct Fragment {
    std::wstring text;    // folded, without '*'
    std::wstring digits;  // set when the fragment reads as a phone number
};

SearchKey MakeSearchKey(bool group, const std::wstring& name, const std::wstring& fax,
                        const std::wstring& organization, const std::wstring& email);
// An empty fragment (nothing but '*') is left out: it asks for nothing.
std::vector<Fragment> MakeFragments(const std::vector<std::wstring>& texts);
bool Matches(const SearchKey& key, const std::vector<Fragment>& fragments);

}  // namespace pbdb
