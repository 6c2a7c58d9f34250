#include "model/ListStateScope.h"

#include "model/Phonebook.h"

ListStateScope::ListStateScope(CPhonebook& model)
    : model_(model),
      primary_(model.primaryList()),
      secondary_(model.secondaryList()),
      primaryCurrent_(model.primaryListCurrent()),
      searchText_(model.searchText()) {}

ListStateScope::~ListStateScope() {
    model_.setPrimaryList(primary_);
    model_.setSecondaryList(secondary_);
    model_.setPrimaryListCurrent(primaryCurrent_);
    model_.setSearchText(searchText_);
    // The store lists by the search text too.
    model_.store().SetSearchText(searchText_);
}
