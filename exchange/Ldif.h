#pragma once
// TEMPORARY STUB (replaced by the LDIF reader branch)
#include <string_view>
#include <vector>
#include "exchange/ImportedContact.h"
bool LooksLikeLdif(std::wstring_view text);
std::vector<ImportedContact> ReadLdif(std::wstring_view text);
