#pragma once
// The kinds of field the import and export dialog's field list names, in the
// order of their texts. The import reads a file's values into them; the two
// name parts are joined into the name.
namespace field_kind {
enum Kind : int { kName, kNamePart1, kNamePart2, kOrganization, kFax, kPhone, kEmail, kMailbox, kCount };
}  // namespace field_kind
using FieldKind = field_kind::Kind;
