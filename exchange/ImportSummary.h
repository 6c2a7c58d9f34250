#pragma once
// What the user is told when an import ends: what became of the records
// that were not imported, and of those that came in changed.
#include <string>

#include "exchange/ImportEngine.h"

// The summary, its parts apart by an empty line; empty when every record
// came in as it was.
std::wstring ImportSummaryText(const ImportReport& report, unsigned entryLimit);
