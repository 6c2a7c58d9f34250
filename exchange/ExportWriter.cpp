#include "exchange/ExportWriter.h"

#include "exchange/DelimitedFormat.h"
#include "exchange/SpreadsheetText.h"
#include "exchange/VCard.h"
#include "shell/util/CorvaneString.h"

ExportWriter::ExportWriter(ExportOptions options) : options_(std::move(options)) {}

std::wstring ExportWriter::QuoteField(const std::wstring& value, bool guarded) const {
    const std::wstring& field = options_.fieldDelimiter;
    // With one text for both delimiters quotes cannot protect it: the value
    // is quoted whole and read back up to its closing quote.
    if (field == options_.recordDelimiter) {
        if (!guarded && (field.empty() || value.find(field) == std::wstring::npos)) return value;
        return L"\"" + value + L"\"";
    }
    return QuoteDelimitedField(value, field, options_.recordDelimiter, guarded);
}

std::string ExportWriter::Delimited(const EntryFields& fields) const {
    std::wstring line;
    for (size_t i = 0; i < options_.columns.size(); ++i) {
        if (i > 0) line += options_.fieldDelimiter;
        const EntryField column = options_.columns[i];
        if (!column) continue;
        // Numbers stay as they are: a leading + is part of a fax number.
        const bool text = column == &EntryFields::name || column == &EntryFields::organization ||
                          column == &EntryFields::email;
        const std::wstring& value = fields.*column;
        const std::wstring guarded = text ? GuardedFromFormula(value) : value;
        line += QuoteField(guarded, guarded.size() != value.size());
    }
    line += options_.recordDelimiter;
    return cvn::ToMultiByte(line, options_.utf8 ? CP_UTF8 : CP_ACP);
}

std::string ExportWriter::Record(const ExportEntry& entry) const {
    if (options_.format == ExportFormat::kVCard) return WriteVCard(entry.fields, entry.groups);
    return Delimited(entry.fields);
}
