#pragma once
// One recipient as a reader of another program's file found it: the entry's
// texts, and the lists the file puts it in (a vCard's CATEGORIES), which the
// import may make into groups.
#include <string>
#include <vector>

#include "model/EntryFields.h"

struct ImportedContact {
    EntryFields fields;
    std::vector<std::wstring> groups;

    bool operator==(const ImportedContact&) const = default;
};
