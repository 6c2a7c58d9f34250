#pragma once
#include <string>

// The phonebook file in the user's profile folder
// (<profile>\My Documents\default.pb); empty when the folder is unknown.
std::wstring GetProfilePhonebookPath();
