#pragma once
// The lines of an LDIF file one attribute at a time. A line break (CR LF or
// LF) followed by one space continues the line; comment lines (#), folded
// or not, are passed over. A value is read only when it is asked for, so a
// value that nobody uses (a photo, say) costs only the scan past it.
#include <string>
#include <string_view>

class LdifLines {
public:
    // Keeps a view of the text.
    explicit LdifLines(std::wstring_view text) : text_(text) {}

    enum class Line { kAttribute, kBlank, kEnd };
    // Moves to the next line that is not a comment, past what was not read
    // of the current one. A line of spaces only is blank.
    Line Next();
    // The attribute type of the line in lower case, without its options
    // ("cn;lang-de" is "cn"); empty when the line has no colon or what is
    // before it is no attribute description.
    const std::string& Type() const { return type_; }
    // The line's value, its folds joined: text as written, or base64 decoded
    // as UTF-8 (damaged bytes as U+FFFD); each run of control characters as
    // one space; trimmed. A value given by URL is not fetched: empty. Reads
    // the rest of the line, so a second call gives nothing.
    std::wstring Value();

private:
    enum class Encoding { kText, kBase64, kUrl };

    size_t BreakAt(size_t at) const;
    bool Take(wchar_t& c);
    void SkipRestOfLine();
    void ReadType();

    std::wstring_view text_;
    size_t pos_ = 0;
    bool inLine_ = false;  // pos_ is inside a line that Next returned
    std::string type_;
    Encoding encoding_ = Encoding::kText;
};
