#pragma once
// Symbolic links planted in a folder, as anyone who can write to a shared
// folder could leave one under a name a program is known to use.
#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

// A symbolic link at `link` to `target`, which need not exist. Removed with
// the object: the link, never what it points at.
class PlantedLink {
public:
    PlantedLink(const std::wstring& link, const std::wstring& target);
    ~PlantedLink();
    PlantedLink(const PlantedLink&) = delete;
    PlantedLink& operator=(const PlantedLink&) = delete;
    bool planted() const { return planted_; }

private:
    std::wstring link_;
    std::string unixLink_;  // set when Wine's file system holds the link
    bool planted_ = false;
};

// The files in `folder` named as the program names the new files it writes
// aside before they take their names (pbfile::kNewFilePattern): what a write
// left behind.
std::vector<std::wstring> NewFilesLeftIn(const std::wstring& folder);

}  // namespace testing_support
