#include "exchange/DelimitedFormat.h"

#include "shell/util/CorvaneString.h"

namespace {

constexpr size_t kNone = std::wstring_view::npos;

// White space as the import trims it from values.
bool Blank(std::wstring_view text) {
    return cvn::IsBlank(text);
}

}  // namespace

DelimitedReader::DelimitedReader(std::wstring_view text, std::wstring fieldDelimiter, std::wstring recordDelimiter,
                                 int fieldsWhenSame, size_t maxFields)
    : text_(text),
      field_(std::move(fieldDelimiter)),
      record_(std::move(recordDelimiter)),
      fieldsWhenSame_(fieldsWhenSame < 1 ? 1 : fieldsWhenSame),
      maxFields_(maxFields < 1 ? 1 : maxFields) {}

bool DelimitedReader::StartsWith(size_t at, const std::wstring& what) const {
    return !what.empty() && text_.compare(at, what.size(), what) == 0;
}

size_t DelimitedReader::RecordEnd(size_t from) const {
    if (record_.empty()) return text_.size();
    if (record_ != field_) {
        size_t at = text_.find(record_, from);
        return at == kNone ? text_.size() : at;
    }
    size_t at = from;
    for (int i = 0; i < fieldsWhenSame_; ++i) {
        at = text_.find(record_, i == 0 ? from : at + record_.size());
        if (at == kNone) return text_.size();
    }
    return at;
}

bool DelimitedReader::Next(std::vector<DelimitedField>& fields) {
    fields.clear();
    while (pos_ < text_.size()) {
        size_t end = RecordEnd(pos_);
        if (Blank(text_.substr(pos_, end - pos_))) {
            pos_ = end == text_.size() ? end : end + record_.size();
            continue;
        }
        DelimitedField field;
        bool more;
        do {
            more = ReadField(end, field);
            if (fields.size() < maxFields_) fields.push_back(std::move(field));
        } while (more);
        pos_ = end == text_.size() ? end : end + record_.size();
        return true;
    }
    return false;
}

bool DelimitedReader::ReadField(size_t& end, DelimitedField& field) {
    field = DelimitedField{};
    if (pos_ < end && text_[pos_] == L'"') {
        if (record_ != field_) {
            if (QuotedField(end, field)) return true;
            if (field.quoted) return false;
        } else if (end - pos_ >= 2 && text_[pos_ + 1] == L'"' &&
                   (pos_ + 2 == end || StartsWith(pos_ + 2, field_))) {
            // An empty value in quotes, as spreadsheets write it.
            pos_ = std::min(end, pos_ + 2 + field_.size());
            return true;
        }
        // Not well formed: the older rule. Quotes are skipped, the value
        // ends at the next quote, and the delimiter after it is passed over.
        while (pos_ < end && text_[pos_] == L'"') ++pos_;
        size_t close = text_.substr(0, end).find(L'"', pos_);
        if (close == kNone) {
            field.text = std::wstring(text_.substr(pos_, end - pos_));
            pos_ = end;
            return false;
        }
        field.text = std::wstring(text_.substr(pos_, close - pos_));
        pos_ = std::min(end, close + 1 + field_.size());
        return true;
    }
    // Only a delimiter that lies wholly inside the record ends a field, and
    // the search stops at the record's end: one that ran on would read the
    // rest of the file for every record.
    size_t at = field_.empty() ? kNone : text_.substr(0, end).find(field_, pos_);
    if (at == kNone) {
        field.text = std::wstring(text_.substr(pos_, end - pos_));
        pos_ = end;
        return false;
    }
    field.text = std::wstring(text_.substr(pos_, at - pos_));
    pos_ = at + field_.size();
    return true;
}

// A quoted field by RFC 4180. Sets field.quoted and returns whether another
// field follows when it is well formed; leaves field.quoted false (and pos_
// where it was) when it is not.
bool DelimitedReader::QuotedField(size_t& end, DelimitedField& field) {
    std::wstring value;
    size_t at = pos_ + 1;
    while (true) {
        size_t quote = text_.find(L'"', at);
        if (quote == kNone) return false;
        value.append(text_.substr(at, quote - at));
        if (quote + 1 < text_.size() && text_[quote + 1] == L'"') {
            value.push_back(L'"');
            at = quote + 2;
            continue;
        }
        const size_t after = quote + 1;
        const bool atEnd = after == text_.size();
        const bool fieldFollows = StartsWith(after, field_);
        const bool recordEnds = StartsWith(after, record_);
        if (!atEnd && !fieldFollows && !recordEnds) return false;
        field.text = std::move(value);
        field.quoted = true;
        if (fieldFollows) {
            pos_ = after + field_.size();
            // The record may go on past a record delimiter inside the quotes.
            if (end < pos_) end = RecordEnd(pos_);
            return true;
        }
        pos_ = after;
        end = after;
        return false;
    }
}

std::wstring QuoteDelimitedField(const std::wstring& value, const std::wstring& fieldDelimiter,
                                 const std::wstring& recordDelimiter, bool always) {
    bool quote = always || value.find(L'"') != std::wstring::npos ||
                 (!fieldDelimiter.empty() && value.find(fieldDelimiter) != std::wstring::npos) ||
                 (!recordDelimiter.empty() && value.find(recordDelimiter) != std::wstring::npos) ||
                 (!value.empty() && (cvn::IsSpace(value.front()) || cvn::IsSpace(value.back())));
    if (!quote) return value;
    std::wstring quoted = L"\"";
    for (wchar_t c : value) {
        if (c == L'"') quoted.push_back(L'"');
        quoted.push_back(c);
    }
    quoted.push_back(L'"');
    return quoted;
}
