#pragma once
// What the windows say of the directory's answers, in plain words.
#include <string>

#include "directory/DirectoryClient.h"

// Why a search or a test found nothing; empty for kOk and kCancelled.
std::wstring DirectoryOutcomeText(DirectoryOutcome outcome);
