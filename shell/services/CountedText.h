#pragma once
// Texts that tell how many, in the form the number asks for. `other` is
// formatted with the count and then the rest; `one`, for a count of 1, with
// the rest alone: it says the one in words ("One of the %u records ...").
// `only`, when given, stands for 1 of 1, the rest's first number being 1
// too ("The record ...").
#include <windows.h>

#include <initializer_list>
#include <string>

#include "shell/util/TextFormat.h"

struct CountForms {
    UINT other;
    UINT one;
    UINT only = 0;
};

std::wstring CountedText(const CountForms& forms, unsigned count, std::initializer_list<cvn::FormatArg> rest = {});
