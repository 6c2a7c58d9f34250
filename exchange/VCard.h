#pragma once
// Contacts of a vCard file (2.1, 3.0 and 4.0, as phones and address books
// export them), and one entry written as a card.
//
// Read: the name (FN; without one the structured name N, given, additional
// and family names; then the organization; then the name the card is filed
// as), the organization (ORG), the fax number (a TEL of type fax: work
// first, and of several the preferred one), a voice TEL for the phone
// (chosen alike), the preferred EMAIL, the mailbox (X-FAX-MAILBOX, which the
// writer writes) and the card's CATEGORIES as its lists. Folded lines,
// quoted-printable and base64 values in their own CHARSET, and escapes are
// read; a card without its END (a file cut short) is not taken.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ImportedContact.h"
#include "model/EntryFields.h"

// Whether the text is a vCard file (its first line that holds anything
// begins one).
bool LooksLikeVCard(std::wstring_view text);
// `bytes`: the file in an 8-bit form (a UTF-16 file converted to UTF-8);
// it ends at a zero byte, and a UTF-8 mark at its start is passed over.
// `codePage`: what a value without a CHARSET is written in (CP_UTF8, or the
// ANSI code page that the file as a whole was found to be in).
// A card that stands for a group (KIND:group, Apple's X-ADDRESSBOOKSERVER-KIND)
// comes as a contact with no fields and the group's name as its one group.
std::vector<ImportedContact> ReadVCards(std::string_view bytes, UINT codePage);
// The same, a card at a time: `take` is called with each until it returns
// false, so a file of a million cards costs the memory of one.
void ReadVCards(std::string_view bytes, UINT codePage, const std::function<bool(ImportedContact&&)>& take);
// One contact as vCard 3.0 in UTF-8: CR LF line ends, lines folded at 75
// octets (never inside a character). FN and N always, the other fields and
// CATEGORIES (the groups) where they hold anything. Read back in CP_UTF8,
// it gives the same entry and groups, for texts without line breaks and
// groups that are not empty: a card of this program keeps the white space
// at either end of its values, as the book holds them.
std::string WriteVCard(const EntryFields& entry, const std::vector<std::wstring>& groups);
// A group as a card of its own, for a group that no entry's CATEGORIES
// names (one without members).
std::string WriteVCardGroup(const std::wstring& group);
