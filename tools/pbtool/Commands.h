/*
 * Declares the commands that main picks by the first word; they share a bound library and get only
 * the words after the command, so args[0] is the file.
 */
#pragma once
// pbtool's commands; each returns the process exit code.
#include <string>
#include <vector>

#include "pbdb/client/PbLibrary.h"

namespace pbtool {

using Args = std::vector<std::wstring>;

int Create(pbdb::Library& lib, const Args& args);
int Add(pbdb::Library& lib, const Args& args);
int List(pbdb::Library& lib, const Args& args);
int Dump(pbdb::Library& lib, const Args& args);
int Check(pbdb::Library& lib, const Args& args);
int Sample(pbdb::Library& lib, const Args& args);
int Recover(pbdb::Library& lib, const Args& args);

}  // namespace pbtool
