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
    // The columns when `first` would be a heading: at least two known names,
    // one of them a fax column; nothing otherwise. Names are compared without
    // letter case and without the spaces and quotes around them. At most 256
    // columns are read (the first ones named); a cell longer than every name
    // is no name. So a first line of any length costs one look at each cell
    // and memory of its own size at most.
    static std::optional<HeaderColumns> Recognise(const std::vector<DelimitedField>& first,
                                                  const std::vector<OwnColumnName>& ownNames);

    // A record by the heading's names. A row with a company and no person's
    // name takes the company as its name.
    EntryFields Read(const std::vector<DelimitedField>& record) const;
    // The headings of the columns that are read, in the file's order.
    const std::vector<std::wstring>& ColumnsRead() const { return read_; }

private:
    // What the import takes from one column: a field, with the rank of its
    // heading among the field's headings (the column of the best rank that
    // has text wins), or a "Phone 1 - Value" with the slot of its "Phone 1 -
    // Type" column.
    struct Column {
        int position = 0;
        int role = 0;
        int rank = 0;
        int typeSlot = -1;
    };
    // The columns read, in the file's order: a record is read in one pass
    // over them, whatever else the heading names.
    std::vector<Column> columns_;
    std::vector<int> typeColumns_;  // the type columns that typed values use, by slot
    std::vector<std::wstring> read_;
};
