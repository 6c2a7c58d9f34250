#pragma once
// A realistic phonebook of any size: people of several countries (accents
// included), their organizations and numbers in the usual notations, and a
// few groups with members. The same count always gives the same book.
#include <vector>

#include "tools/pbtool/Book.h"

namespace pbtool {

std::vector<Item> SampleEntries(int count);
// Groups of the sample, each with the indices of its members in the entries.
struct SampleGroup {
    std::wstring name;
    std::vector<int> members;
};
std::vector<SampleGroup> SampleGroups(int entryCount, int groupCount);

}  // namespace pbtool
