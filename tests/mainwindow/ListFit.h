#pragma once
// The main list as a user sees it at any window size, with few rows and with
// many: its columns fit it, so no horizontal scroll bar hides the last row.
// Shared by the runs in each language and at each display DPI.
#include "tests/program/ProgramFixture.h"

class ListFitFixture : public ProgramFixture {
protected:
    // Starts the program, then for a short book and a long one, at several
    // window sizes, and while a search narrows the long one to a few rows
    // and widens it again, checks that the columns fit the list.
    void ExpectTheMainListFitsItsColumns();
};
