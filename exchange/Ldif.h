#pragma once
// Recipients of an LDIF file (RFC 2849), as address books and directories
// export them: the name (displayName, else cn, else givenName and sn, else
// the organization), the fax number (facsimileTelephoneNumber or fax), the
// organization (o, else company), the phone (telephoneNumber, else mobile,
// else homePhone) and the e-mail (mail). Lists (groupOfNames,
// groupOfUniqueNames, a directory's group) are no recipients: each puts its
// cn into the groups of the entries its member and uniqueMember DNs name.
// Change records other than additions are passed over whole.
#include <functional>
#include <string_view>
#include <vector>

#include "exchange/ImportedContact.h"

// Whether the text is an LDIF file: its first line that is neither empty nor
// a comment is "version: 1", or begins "dn:" (any case) with an attribute
// line after it.
bool LooksLikeLdif(std::wstring_view text);
// The entries of the file that are recipients, in file order: `take` is
// called with each until it returns false, so a file of a million people
// costs the memory of one. An entry with none of the six fields (a
// directory's base or folder entry) is none.
void ReadLdif(std::wstring_view text, const std::function<bool(ImportedContact&&)>& take);
// The same, all of them at once.
std::vector<ImportedContact> ReadLdif(std::wstring_view text);

// A list's name is cut to this many characters: every member gets a copy.
inline constexpr size_t kLdifListNameRoom = 128;
