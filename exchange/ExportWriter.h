#pragma once
// The export: each entry as the bytes of its record in the chosen format.
// Delimited text holds the chosen fields in the chosen order, quoted where a
// value holds a delimiter or a quote, a name, organization or e-mail that a
// spreadsheet would take for a formula behind an apostrophe, in UTF-8 or the
// ANSI code page. A vCard holds every field and the entry's groups, in UTF-8.
#include <string>
#include <vector>

#include "model/EntryFields.h"

enum class ExportFormat { kDelimited, kVCard };

struct ExportOptions {
    ExportFormat format = ExportFormat::kDelimited;
    std::wstring recordDelimiter = L"\r\n";
    std::wstring fieldDelimiter = L",";
    // The ticked fields of the field list in its order; null for an item of no kind.
    std::vector<EntryField> columns;
    bool utf8 = true;
};

struct ExportEntry {
    EntryFields fields;
    std::vector<std::wstring> groups;  // the names of the groups it is a member of
};

class ExportWriter {
public:
    explicit ExportWriter(ExportOptions options);

    // The bytes of one entry's record.
    std::string Record(const ExportEntry& entry) const;
    // A value as a delimited record holds it.
    std::wstring QuoteField(const std::wstring& value, bool guarded = false) const;

private:
    std::string Delimited(const EntryFields& fields) const;
    ExportOptions options_;
};
