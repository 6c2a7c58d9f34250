#pragma once
// Contacts of a vCard file (2.1, 3.0 and 4.0, as phones and address books
// export them): the name (FN, else N), the organization (ORG), the fax
// number (a TEL of type fax, work first), a voice TEL for the phone, and the
// first EMAIL. Folded lines, quoted-printable values with their CHARSET, and
// escaped commas and semicolons are read.
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>
#include "exchange/ImportedContact.h"
#include "model/EntryFields.h"

// Whether the text is a vCard file (its first line that holds anything
// begins one).
bool LooksLikeVCard(std::wstring_view text);
std::vector<EntryFields> ReadVCards(std::wstring_view text);
std::vector<ImportedContact> ReadVCards(std::string_view bytes, UINT codePage);
std::string WriteVCard(const EntryFields& entry, const std::vector<std::wstring>& groups);
