#include "exchange/Ldif.h"
bool LooksLikeLdif(std::wstring_view) { return false; }
std::vector<ImportedContact> ReadLdif(std::wstring_view) { return {}; }
