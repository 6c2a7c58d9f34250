#include "directory/DirectorySearch.h"

// Stand-in until the search thread lands: nothing is ever found.
struct DirectorySearch::Shared {
    unsigned latest = 0;
};
DirectorySearch::DirectorySearch(HWND, UINT, const DirectorySettings&) : shared_(std::make_shared<Shared>()) {}
DirectorySearch::~DirectorySearch() = default;
unsigned DirectorySearch::Start(const std::wstring&, unsigned) { return ++shared_->latest; }
std::optional<DirectoryResult> DirectorySearch::Take(unsigned) { return std::nullopt; }
unsigned DirectorySearch::Latest() const { return shared_->latest; }
