#pragma once
// A store that tells the user through the editor's windows (an owner window,
// the seams recorded, the result dialog read from inside its own loop), or
// one whose reporter only writes down what it is told; the texts loaded.
#include <gtest/gtest.h>

#include <memory>

#include "model/WindowStoreReporter.h"
#include "resources/ResultDialogRes.h"
#include "store/PhonebookDB.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Process.h"
#include "tests/harness/Seams.h"
#include "tests/harness/TestDialogs.h"
#include "tests/harness/TestWindow.h"
#include "tests/store/RecordingReporter.h"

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
        db.setReporter(&windows);
        db.IsLibraryPresent();
    }
    void PrepareRecordedStore(PhonebookDB& db) {
        db.setReporter(&reported);
        db.IsLibraryPresent();
    }
    // The next result dialog is read and closed with its button.
    ResultDialogSeen ExpectResultDialog();

    testing_support::TempFolder folder;
    testing_support::SeamRecorder seams;
    testing_support::DialogDriver driver;
    testing_support::TestWindow owner{IDD_TEST_LISTS};
    WindowStoreReporter windows{owner.hwnd()};
    RecordingReporter reported;
};
