#include "tests/store/StoreFixture.h"

#include "shell/util/ModuleFolder.h"
#include "shell/util/TestSeams.h"
#include "shell/util/TextResourceLoader.h"
#include "tests/harness/Language.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

StoreFixture::StoreFixture() {
    TextResourceLoader::Initialize(cvn::BuildTextLibraryPath(ts::BinFolder(), ts::ExpectedLanguage()), false);
}

StoreFixture::~StoreFixture() {
    test_seams::DropTextLibrary();
}

ResultDialogSeen StoreFixture::ExpectResultDialog() {
    auto seen = std::make_shared<ResultDialogTexts>();
    driver.Then([seen](HWND dialog) {
        seen->shown = true;
        seen->caption = ts::TextOf(dialog);
        seen->text = ts::ItemText(dialog, IDC_RESULT_TEXT);
        seen->button = ts::ItemText(dialog, IDC_RESULT_BUTTON);
        seen->owner = ::GetWindow(dialog, GW_OWNER);
        ts::PressButton(dialog, IDC_RESULT_BUTTON);
    });
    return seen;
}
