#pragma once
// A store with an owner window, the seams recorded, the texts loaded, and the
// result dialog read from inside its own loop.
#include <gtest/gtest.h>

#include <memory>

#include "resources/ResultDialogRes.h"
#include "store/PhonebookDB.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Process.h"
#include "tests/harness/Seams.h"
#include "tests/harness/TestDialogs.h"
#include "tests/harness/TestWindow.h"

struct ResultDialogTexts {
    std::wstring caption;
    std::wstring text;
    std::wstring button;
    HWND owner = nullptr;
    bool shown = false;
};
using ResultDialogSeen = std::shared_ptr<ResultDialogTexts>;

class StoreFixture : public testing::Test {
protected:
    StoreFixture();
    ~StoreFixture() override;
    void PrepareStore(PhonebookDB& db) {
        db.setOwnerWindow(owner.hwnd());
        db.IsLibraryPresent();
    }
    // The next result dialog is read and closed with its button.
    ResultDialogSeen ExpectResultDialog();

    testing_support::TempFolder folder;
    testing_support::SeamRecorder seams;
    testing_support::DialogDriver driver;
    testing_support::TestWindow owner{IDD_TEST_LISTS};
};
