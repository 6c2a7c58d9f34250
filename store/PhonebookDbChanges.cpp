// Many changes in one go, and what opening a phonebook found: the library's
// optional calls, used when it has them.
#include <vector>

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/TextFormat.h"
#include "store/PhonebookDB.h"

PhonebookDB::ChangesInOneGo::ChangesInOneGo(PhonebookDB& store) : store_(store), family_(store.InUse()) {
    begun_ = store_.BeginChanges(family_);
}

PhonebookDB::ChangesInOneGo::~ChangesInOneGo() {
    if (begun_) store_.EndChanges(family_);
}

bool PhonebookDB::BeginChanges(BookFamily& family) {
    return BindLibrary() && family.BeginChanges();
}

// A failure here is a failure to flush: the changes were each acknowledged
// and stay in the file as far as the system is concerned; nothing to tell.
void PhonebookDB::EndChanges(BookFamily& family) {
    int32_t result = -1;
    if (!family.EndChanges(&result)) return;
    // A failed last wait for the disk is the command's to tell (TakeFileRefusal).
    NoteResult(result);
}

void PhonebookDB::TellWhatOpeningFound() {
    const BookFamily::OpenReport report = InUse().WhatOpeningFound();
    if (!report.copy.empty()) reporter_->DamagedBookKept(path_, report.copy);
    else if (report.damage) reporter_->DamagedBookShownInPart(path_);
}
