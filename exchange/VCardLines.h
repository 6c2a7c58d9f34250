#pragma once
// The properties of a vCard file, one a line, as its bytes hold them: folds
// undone (a line break followed by a space or a tab goes on in the next
// line) and the soft line breaks of a quoted-printable value ("=" at the end
// of a line) joined. A line's name and parameters are read before its value
// is gathered, so that a value no one asks for (a photo, a sound, a note)
// is passed over without being copied.
#include <string>
#include <string_view>

// The rank of a value that states no preference; 1 is the most preferred.
inline constexpr unsigned kNoPreference = 101;

enum class ValueEncoding { kNone, kQuotedPrintable, kBase64 };

struct VCardProperty {
    std::string name;  // upper case, without its group ("item1.")
    // Types and parameters, wherever a version puts them: 2.1's bare
    // "WORK;FAX", 3.0's TYPE=work,fax, 4.0's TYPE="work,fax".
    bool work = false;
    bool fax = false;
    bool uri = false;  // VALUE=uri
    // PREF=n (4.0), or 1 for TYPE=pref (3.0) and a bare PREF (2.1).
    unsigned preference = kNoPreference;
    ValueEncoding encoding = ValueEncoding::kNone;
    std::string charset;  // CHARSET, as written
    // The value's bytes as the file holds them, encoded still; empty for a
    // property that was not asked for.
    std::string value;
    size_t valueBytes = 0;  // the value's length, asked for or not
};

class VCardLines {
public:
    // `wanted`: whether the value of a property of that name (upper case,
    // without its group) is gathered. Keeps a view of `bytes`.
    VCardLines(std::string_view bytes, bool (*wanted)(std::string_view name));

    // The next line that holds a property (a name and a colon); false at the
    // end of the file. `property` is reused: its buffers keep their room.
    bool Next(VCardProperty& property);

private:
    void ReadHead(VCardProperty& property);

    std::string_view bytes_;
    size_t at_ = 0;
    bool (*wanted_)(std::string_view name);
    std::string head_;
};
