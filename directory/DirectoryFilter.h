#pragma once
// The search filter sent to the directory, built from the settings' template
// and what the user typed.
#include <string>
#include <string_view>
#include <vector>

// The typed text as a filter value (RFC 4515): *, (, ), \ and NUL become
// \2a, \28, \29, \5c and \00, so typed text can never change the filter.
std::wstring EscapeFilterValue(std::wstring_view typed);

// The filter for a search: the template with every %s replaced by the
// escaped text, joined with the condition that one of the fax attributes is
// present (entries without a fax number are not listed).
std::wstring SearchFilter(std::wstring_view filterTemplate, std::wstring_view typed,
                          const std::vector<std::wstring>& faxAttributes);

// Whether the text can name an attribute (RFC 4512: a name or an OID, with
// options after ";"): settings with anything else are passed over rather
// than put into a filter.
bool IsAttributeName(std::wstring_view name);
