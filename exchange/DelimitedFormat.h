#pragma once
// Records and fields of delimited text, read and written.
//
// Reading: a field that starts with a double quote and is well formed by
// RFC 4180 (the closing quote followed by a delimiter or the end) holds
// everything up to its closing quote: doubled quotes stand for one, and
// delimiters and line breaks inside belong to the value. Anything else reads
// by the older rule that files of earlier versions rely on: a record ends at
// its delimiter, a field at the next field delimiter, and a field that
// starts with quotes ends at the next quote. When the two delimiters are the
// same text, quotes cannot protect them: a record is `fieldsWhenSame` fields.
// Records with no text (empty lines) are skipped. Fields past `maxFields` of a
// record are passed over, not kept: a line of a million commas costs the
// reader its length, not a million values.
//
// Writing: a value is quoted when it holds either delimiter or a double quote
// or starts or ends with white space (or always, when asked), and its quotes
// are doubled.
#include <string>
#include <string_view>
#include <vector>

struct DelimitedField {
    std::wstring text;
    bool quoted = false;  // read from quotes: its spaces are the value's own
};

class DelimitedReader {
public:
    DelimitedReader(std::wstring_view text, std::wstring fieldDelimiter, std::wstring recordDelimiter,
                    int fieldsWhenSame, size_t maxFields = static_cast<size_t>(-1));
    // The fields of the next record that holds any text; false at the end.
    bool Next(std::vector<DelimitedField>& fields);

private:
    size_t RecordEnd(size_t from) const;
    // Reads one field at pos_ within a record ending at `end`; true when a
    // field delimiter followed it (another field comes).
    bool ReadField(size_t& end, DelimitedField& field);
    bool QuotedField(size_t& end, DelimitedField& field);
    bool StartsWith(size_t at, const std::wstring& what) const;

    std::wstring_view text_;
    std::wstring field_;
    std::wstring record_;
    int fieldsWhenSame_;
    size_t maxFields_;
    size_t pos_ = 0;
};

std::wstring QuoteDelimitedField(const std::wstring& value, const std::wstring& fieldDelimiter,
                                 const std::wstring& recordDelimiter, bool always = false);
