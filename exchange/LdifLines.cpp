#include "exchange/LdifLines.h"

#include "exchange/TextDecoding.h"
#include "shell/util/CorvaneString.h"

namespace {

// Longer than any type the import reads: a longer one is scanned, not kept.
constexpr size_t kLongestType = 64;

bool IsKeyChar(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-';
}

int Sextet(wchar_t c) {
    if (c >= L'A' && c <= L'Z') return c - L'A';
    if (c >= L'a' && c <= L'z') return c - L'a' + 26;
    if (c >= L'0' && c <= L'9') return c - L'0' + 52;
    if (c == L'+') return 62;
    if (c == L'/') return 63;
    return -1;
}

bool IsControl(wchar_t c) {
    return c < 0x20 || c == 0x7F;
}

// Line breaks and other control characters of a value, which no field can
// hold, become one space a run; then the value is trimmed.
std::wstring Cleaned(std::wstring value) {
    size_t kept = 0;
    bool inRun = false;
    for (size_t i = 0; i < value.size(); ++i) {
        const bool control = IsControl(value[i]);
        if (!control || !inRun) value[kept++] = control ? L' ' : value[i];
        inRun = control;
    }
    value.resize(kept);
    return cvn::Trim(value);
}

}  // namespace

size_t LdifLines::BreakAt(size_t at) const {
    if (at < text_.size() && text_[at] == L'\n') return 1;
    if (at + 1 < text_.size() && text_[at] == L'\r' && text_[at + 1] == L'\n') return 2;
    return 0;
}

// The next character of the current line, over its folds; false at the
// line's end, where pos_ stays on its line break.
bool LdifLines::Take(wchar_t& c) {
    while (pos_ < text_.size()) {
        const size_t lineBreak = BreakAt(pos_);
        if (lineBreak == 0) {
            c = text_[pos_++];
            return true;
        }
        if (pos_ + lineBreak >= text_.size() || text_[pos_ + lineBreak] != L' ') return false;
        pos_ += lineBreak + 1;
    }
    return false;
}

void LdifLines::SkipRestOfLine() {
    wchar_t c;
    while (Take(c)) {
    }
    pos_ += BreakAt(pos_);
    inLine_ = false;
}

LdifLines::Line LdifLines::Next() {
    if (inLine_) SkipRestOfLine();
    type_.clear();
    for (;;) {
        // A line that begins with a space continues no line here (it follows
        // a blank line or starts the file): its spaces are passed over.
        while (pos_ < text_.size() && text_[pos_] == L' ') ++pos_;
        if (pos_ >= text_.size()) return Line::kEnd;
        if (const size_t lineBreak = BreakAt(pos_)) {
            pos_ += lineBreak;
            return Line::kBlank;
        }
        inLine_ = true;
        if (text_[pos_] != L'#') break;
        SkipRestOfLine();
    }
    ReadType();
    return Line::kAttribute;
}

// The attribute description up to the colon, and how the value after it is
// written (": text", ":: base64", ":< URL").
void LdifLines::ReadType() {
    encoding_ = Encoding::kText;
    bool valid = true, inOptions = false, colon = false;
    wchar_t c;
    while (Take(c)) {
        if (c == L':') {
            colon = true;
            break;
        }
        if (c == L';') {
            valid = valid && !type_.empty();
            inOptions = true;
        } else if (!IsKeyChar(c) && (inOptions || c != L'.')) {
            valid = false;  // "." only in the type, as in an OID
        } else if (!inOptions && valid) {
            valid = type_.size() < kLongestType;
            type_.push_back(static_cast<char>(c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c));
        }
    }
    if (!colon || !valid) {
        type_.clear();
        return;
    }
    const size_t value = pos_;
    if (Take(c) && (c == L':' || c == L'<')) {
        encoding_ = c == L':' ? Encoding::kBase64 : Encoding::kUrl;
    } else {
        pos_ = value;
    }
}

std::wstring LdifLines::Value() {
    std::wstring value;
    if (!inLine_) return value;
    wchar_t c;
    if (encoding_ == Encoding::kText) {
        while (Take(c)) value.push_back(c);
    } else if (encoding_ == Encoding::kBase64) {
        // Padding ends the value; spaces and other strays are passed over.
        std::string bytes;
        unsigned bits = 0, count = 0;
        bool padded = false;
        while (Take(c)) {
            const int sextet = Sextet(c);
            padded = padded || c == L'=';
            if (padded || sextet < 0) continue;
            bits = (bits << 6) | static_cast<unsigned>(sextet);
            if (++count == 4) {
                bytes.push_back(static_cast<char>(bits >> 16));
                bytes.push_back(static_cast<char>(bits >> 8));
                bytes.push_back(static_cast<char>(bits));
                bits = count = 0;
            }
        }
        if (count >= 2) bytes.push_back(static_cast<char>(bits >> (count * 6 - 8)));
        if (count == 3) bytes.push_back(static_cast<char>(bits >> 2));
        value = Utf8Text(bytes);
    }
    SkipRestOfLine();
    return Cleaned(std::move(value));
}
