#pragma once
// The model's list state, taken over by a window that shows lists of its
// own: which lists the model fills (primary and secondary), which of them is
// current, and the search text. The scope gives the state back as it found
// it when it ends, on every way out of the window.
#include <string>

class CPhonebook;
class ListViewUIControl;

class ListStateScope {
public:
    explicit ListStateScope(CPhonebook& model);
    ~ListStateScope();
    ListStateScope(const ListStateScope&) = delete;
    ListStateScope& operator=(const ListStateScope&) = delete;

private:
    CPhonebook& model_;
    ListViewUIControl* primary_;
    ListViewUIControl* secondary_;
    bool primaryCurrent_;
    std::wstring searchText_;
};
