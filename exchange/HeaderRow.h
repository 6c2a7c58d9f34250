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
    // What the import takes from one column: a field, with the rank of its
    // heading among the field's headings (the column of the best rank that
    // has text wins), or a "Phone 1 - Value" with its "Phone 1 - Type".
    struct Column {
        int role = 0;
        int rank = 0;
        int typeColumn = -1;
    };
    // By position: a record is read in one pass over its own columns, so a
    // heading of many columns costs each record nothing more.
    std::vector<Column> columns_;
    std::vector<std::wstring> read_;
};
