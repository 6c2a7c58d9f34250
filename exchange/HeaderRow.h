#pragma once
// A first record that names its columns, as address books and spreadsheets
// write their exports (Outlook, Google Contacts, Thunderbird, a spreadsheet
// with a heading line). The import then reads each field from the column of
// that name and leaves the other columns alone.
#include <optional>
#include <string>
#include <vector>

#include "exchange/DelimitedFormat.h"
#include "model/EntryFields.h"

// The dialog's own field names (in either language) that may head a column.
struct OwnColumnName {
    std::wstring text;
    EntryField field;  // null for the two name parts
    int namePart = 0;  // 1 or 2 for the name parts
};

class HeaderColumns {
public:
    // The columns when `first` is a heading: at least two known names, one
    // of them a fax column; nothing otherwise.
    static std::optional<HeaderColumns> Recognise(const std::vector<DelimitedField>& first,
                                                  const std::vector<OwnColumnName>& ownNames);

    EntryFields Read(const std::vector<DelimitedField>& record) const;
    // The headings of the columns that are read, in the file's order.
    const std::vector<std::wstring>& ColumnsRead() const { return read_; }

private:
    struct Pair {
        int type;
        int value;
    };
    // Columns in the order they are tried; the first with text wins.
    std::vector<int> name_, nameParts_, fax_, organization_, phone_, email_, mailbox_;
    std::vector<Pair> typedPhones_;  // "Phone 1 - Type" with "Phone 1 - Value"
    std::vector<std::wstring> read_;
};
