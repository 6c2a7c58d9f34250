#pragma once
// The import: from the bytes of a file another program (or this one) wrote
// to entries in the open book. It chooses the encoding for the whole file,
// recognises the format by what the file holds (vCard, LDIF, delimited text
// whose first line names its columns, or delimited text read by the field
// list), reads every recipient, checks it by the entry dialog's rules, tells
// apart the recipients the book already holds, adds the others and reports
// what became of every record. The dialog gathers the options, hands over
// the bytes and shows the report; the book is reached through ImportTarget.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "exchange/FieldKinds.h"
#include "exchange/HeaderRow.h"
#include "exchange/ImportedContact.h"
#include "exchange/RecipientKey.h"
#include "exchange/TextDecoding.h"
#include "model/EntryRules.h"
#include "store/StoreResult.h"

// A file larger than this is not read: a full book's worth of recipients,
// with their photos and notes, takes a small part of it.
inline constexpr uint64_t kLargestImportFile = 64ull << 20;

enum class ImportFormat { kNone, kDelimited, kHeading, kVCard, kLdif };

struct ImportOptions {
    std::wstring recordDelimiter = L"\r\n";
    std::wstring fieldDelimiter = L",";
    // The ticked items of the field list in the list's order (a FieldKind,
    // or -1 for an item of no kind), read when the file names no columns.
    std::vector<int> fields;
    // The UTF-8 box: what an 8-bit file is read as where its bytes cannot tell.
    bool utf8Choice = true;
    // The field list's texts in every language, which may head columns.
    std::vector<OwnColumnName> ownNames;
};

// A list that the file puts recipients in, with the book's ids of its
// recipients (added, or held already).
struct ImportedGroup {
    std::wstring name;
    std::vector<uint16_t> members;
};

struct ImportReport {
    ImportFormat format = ImportFormat::kNone;
    TextEncoding encoding = TextEncoding::kAnsi;
    bool readAsAnsi = false;                 // UTF-8 was chosen, the file is not UTF-8
    std::vector<std::wstring> columnsRead;   // the headings read, when the file names its columns
    unsigned read = 0;          // records handled
    unsigned imported = 0;      // added to the book
    unsigned invalid = 0;       // no name, no fax number with a digit, characters a field does not take, damaged text
    unsigned alreadyThere = 0;  // the book holds the same name and dialled number
    unsigned overLimit = 0;     // the book was full
    unsigned withoutFax = 0;    // a contact of a vCard, LDIF or heading file with no fax number
    unsigned notInCodePage = 0; // letters an older book's code page cannot hold
    unsigned shortened = 0;     // imported with a value cut to its field's room
    unsigned cleaned = 0;       // imported without characters its field does not take
    bool stopped = false;       // the book refused a change: the import ended there
    std::vector<ImportedGroup> groups;

    unsigned notImported() const { return read - imported; }
};

// The book an import adds to.
class ImportTarget {
public:
    struct Held {
        std::wstring name;
        std::wstring fax;  // empty for a group
        uint16_t id = 0;
    };
    virtual ~ImportTarget() = default;
    // The entries and groups the book holds when the import begins.
    virtual std::vector<Held> Records() = 0;
    // How many entries and groups the book can hold.
    virtual unsigned Limit() const = 0;
    virtual const EntryRules& Rules() const = 0;
    // Whether the book can store every character of the text (a book of an
    // older kind holds only its code page's).
    virtual bool CanHold(std::wstring_view text) const = 0;
    // Adds an entry: ok (with its id), full, duplicate (it holds the same),
    // invalid (a blank name), or any other: the book refused.
    virtual StoreResult Add(const EntryFields& fields, uint16_t& id) = 0;
    // Puts the entries into the group of this name, made when the book has
    // none; false when the book refused a change.
    virtual bool PutInGroup(const std::wstring& group, const std::vector<uint16_t>& members) = 0;
};

class ImportEngine {
public:
    ImportEngine(const ImportOptions& options, ImportTarget& target);

    // Reads the file's bytes into the book.
    ImportReport Run(std::string_view bytes);
    // Adds recipients found elsewhere (the directory) as Run adds a file's:
    // the same checks, the same rule for those the book holds already, the
    // same report.
    ImportReport AddContacts(const std::vector<ImportedContact>& contacts);
    // What Run would read the file as, without adding anything: the format
    // and the columns a heading names.
    static ImportReport Recognise(std::string_view bytes, const ImportOptions& options, const EntryRules& rules);
    // Makes the file's lists into groups of the book; false when the book
    // refused a change.
    static bool MakeGroups(const std::vector<ImportedGroup>& groups, ImportTarget& target);

private:
    class Reading;
    // A fresh report, and the book's recipients to tell apart.
    void Begin();
    // One recipient as read: checked, compared with the book and added.
    // False when the book refused and the import must end.
    bool Take(ImportedContact contact, bool byFieldList);
    // Notes the groups the file names for the entry `id` (none: a group
    // named on its own, without members).
    void NoteGroups(const std::vector<std::wstring>& groups, std::optional<uint16_t> id);

    const ImportOptions& options_;
    ImportTarget& target_;
    ImportReport report_;
    RecipientKeys keys_;    // the book's entries and those added
    unsigned records_ = 0;  // entries and groups in the book
    std::unordered_map<std::wstring, size_t> groupIndex_;  // the file's lists in report_.groups
    std::unordered_set<uint64_t> memberships_;             // (list, id) pairs noted
};
