/*
 * Folds records and search texts ahead of the comparison, so that a search itself is plain string
 * matching. MakeSearchKey prepares the record and MakeFragments the texts; Matches takes both and
 * gives up at the first fragment that finds nothing. Both sides must go through the same folding,
 * or texts that differ only in case would no longer meet.
 */
#include "pbdb/win/Matcher.h"

namespace pbdb {
namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsPhonePunctuation(wchar_t c) { return c == L' ' || wcschr(L"+-()./", c) != nullptr; }

std::wstring DigitsOf(const std::wstring& text) {
    std::wstring digits;
    for (wchar_t c : text) {
        if (IsDigit(c)) digits.push_back(c);
    }
    return digits;
}

bool AtWordStart(const Folded& folded, const std::wstring& fragment) {
    if (fragment.size() > folded.text.size()) return false;
    for (size_t i = 0; i + fragment.size() <= folded.text.size(); ++i) {
        if (folded.wordStart[i] && folded.text.compare(i, fragment.size(), fragment) == 0) return true;
    }
    return false;
}

bool FragmentMatches(const SearchKey& key, const Fragment& fragment) {
    if (AtWordStart(key.name, fragment.text)) return true;
    if (key.group) return false;
    // An empty string is found in any string, so without the check for digits a fragment such as
    // "smith" would match every entry through its fax number.
    if (!fragment.digits.empty() && key.faxDigits.find(fragment.digits) != std::wstring::npos) return true;
    return AtWordStart(key.organization, fragment.text) || key.email.find(fragment.text) != std::wstring::npos;
}

}  // namespace

SearchKey MakeSearchKey(bool group, const std::wstring& name, const std::wstring& fax,
                        const std::wstring& organization, const std::wstring& email) {
    SearchKey key;
    key.group = group;
    key.name = FoldWords(name);
    if (group) return key;
    key.organization = FoldWords(organization);
    key.email = FoldText(email);
    key.faxDigits = DigitsOf(fax);
    return key;
}

std::vector<Fragment> MakeFragments(const std::vector<std::wstring>& texts) {
    std::vector<Fragment> fragments;
    for (const std::wstring& raw : texts) {
        std::wstring text;
        for (wchar_t c : raw) {
            if (c != L'*') text.push_back(c);
        }
        if (text.empty()) continue;
        Fragment fragment{FoldText(text), {}};
        bool phone = true;
        for (wchar_t c : text) phone = phone && (IsDigit(c) || IsPhonePunctuation(c));
        // From "+1 (555) 01" the digits are "155501"; a single letter, as in "a55", leaves them
        // empty and rules the fax number out.
        if (phone) fragment.digits = DigitsOf(text);
        fragments.push_back(std::move(fragment));
    }
    return fragments;
}

bool Matches(const SearchKey& key, const std::vector<Fragment>& fragments) {
    // With no fragments at all, every record matches.
    for (const Fragment& fragment : fragments) {
        if (!FragmentMatches(key, fragment)) return false;
    }
    return true;
}

}  // namespace pbdb
