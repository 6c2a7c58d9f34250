#pragma once
// Who a recipient is, for telling whether a book already holds one: the name
// as written and the fax number as it is dialled. "030-1234 5", "030 12345"
// and "(030) 12345" are one number; a name differs by any letter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// What the fax machine dials: the digits and the signs + * #, in order;
// spaces, hyphens, brackets, dots and pauses left out.
std::wstring DialledNumber(std::wstring_view fax);
// Whether the text holds an ASCII digit: a fax number without one is none.
bool HasDigit(std::wstring_view text);

class RecipientKeys {
public:
    // Records the recipient with the id it has in the book.
    void Add(std::wstring_view name, std::wstring_view fax, uint16_t id);
    // The id of the recipient of this name and dialled number, if known.
    std::optional<uint16_t> Find(std::wstring_view name, std::wstring_view fax) const;

private:
    static std::wstring Key(std::wstring_view name, std::wstring_view fax);
    std::unordered_map<std::wstring, uint16_t> ids_;
};
