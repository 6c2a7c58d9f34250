#include "directory/DirectoryFilter.h"

namespace {

const wchar_t* EscapeOf(wchar_t c) {
    switch (c) {
        case L'*': return L"\\2a";
        case L'(': return L"\\28";
        case L')': return L"\\29";
        case L'\\': return L"\\5c";
        case L'\0': return L"\\00";
        default: return nullptr;
    }
}

// An empty text leaves "**" where the template said "*%s*": a presence
// test is what it means, and "**" is no valid filter.
std::wstring JoinedStars(std::wstring filter) {
    std::wstring joined;
    joined.reserve(filter.size());
    for (wchar_t c : filter) {
        if (c == L'*' && !joined.empty() && joined.back() == L'*') continue;
        joined.push_back(c);
    }
    return joined;
}

}  // namespace

bool IsAttributeName(std::wstring_view name) {
    if (name.empty() || name.size() > 256) return false;
    for (wchar_t c : name) {
        const bool allowed = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                             c == L'-' || c == L'.' || c == L';';
        if (!allowed) return false;
    }
    return true;
}

std::wstring EscapeFilterValue(std::wstring_view typed) {
    std::wstring escaped;
    escaped.reserve(typed.size());
    for (wchar_t c : typed) {
        // Other characters, also those outside ASCII, go as they are: the
        // LDAP client sends the filter as UTF-8.
        if (const wchar_t* escape = EscapeOf(c)) {
            escaped += escape;
        } else {
            escaped.push_back(c);
        }
    }
    return escaped;
}

std::wstring SearchFilter(std::wstring_view filterTemplate, std::wstring_view typed,
                          const std::vector<std::wstring>& faxAttributes) {
    const std::wstring value = EscapeFilterValue(typed);
    std::wstring filter;
    filter.reserve(filterTemplate.size() + value.size());
    for (size_t i = 0; i < filterTemplate.size(); ++i) {
        if (filterTemplate[i] == L'%' && i + 1 < filterTemplate.size() && filterTemplate[i + 1] == L's') {
            filter += value;
            ++i;
        } else {
            filter.push_back(filterTemplate[i]);
        }
    }
    if (value.empty()) filter = JoinedStars(std::move(filter));
    // A template typed without its outer parentheses is still one filter.
    if (!filter.empty() && filter.front() != L'(') filter = L"(" + filter + L")";
    std::wstring anyFax = L"(|";
    for (const std::wstring& attribute : faxAttributes) {
        if (IsAttributeName(attribute)) anyFax += L"(" + attribute + L"=*)";
    }
    if (anyFax.size() == 2) return filter;
    anyFax += L")";
    return filter.empty() ? anyFax : L"(&" + filter + anyFax + L")";
}
