// The common file dialogs in each of the program's configurations, and the
// conversion prompt.
#include <gtest/gtest.h>

#include <fstream>

#include "exchange/ConvertPhonebookDlg.h"
#include "exchange/FileSelections.h"
#include "resources/ConvertPhonebookRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/TestSeams.h"
#include "shell/util/TextResourceLoader.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Language.h"
#include "tests/harness/Process.h"
#include "tests/harness/Seams.h"
#include "tests/harness/TestDialogs.h"
#include "tests/harness/TestWindow.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

class FileSelection : public testing::Test {
protected:
    FileSelection() {
        TextResourceLoader::Initialize(cvn::BuildTextLibraryPath(ts::BinFolder(), ts::ExpectedLanguage()), false);
    }
    ~FileSelection() override { test_seams::DropTextLibrary(); }
    ts::TestWindow owner{IDD_TEST_LISTS};
    ts::DialogDriver driver;
};

TEST_F(FileSelection, EachConfigurationAsTheCommonDialogGetsIt) {
    ts::SeamRecorder seams;
    constexpr DWORD kSave = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
    const std::vector<std::wstring> exported = {app::Text(txt::FilterCsv),   L"*.csv", app::Text(txt::FilterTxt),
                                                L"*.txt", app::Text(txt::FilterVCard), L"*.vcf",
                                                app::Text(txt::FilterAll),   L"*.*"};
    struct Case {
        std::unique_ptr<UIFileSelectionDialog> dialog;
        bool save;
        DWORD flags;
        const wchar_t* extension;
        UINT title;
        std::vector<std::wstring> filter;
    } cases[] = {
        {file_selection::ImportBrowse(owner.hwnd()), false, OFN_EXPLORER | OFN_HIDEREADONLY, L"csv",
         txt::ImportBrowseTitle,
         {app::Text(txt::FilterCsv), L"*.csv", app::Text(txt::FilterTxt), L"*.txt", app::Text(txt::FilterVCard),
          L"*.vcf", app::Text(txt::FilterLdif), L"*.ldif;*.ldi", app::Text(txt::FilterAll), L"*.*"}},
        {file_selection::ExportBrowse(owner.hwnd()), false, kSave, L"csv", txt::ExportBrowseTitle, exported},
        {file_selection::NewPhonebook(owner.hwnd()), false, kSave, L"cpb2", txt::NewPhonebookTitle,
         {app::Text(txt::FilterPhonebooks), L"*.cpb2;*.cpb; *.pb", app::Text(txt::FilterAll), L"*.*"}},
        {file_selection::OpenPhonebook(owner.hwnd()), false,
         OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, L"cpb2", txt::OpenPhonebookTitle,
         {app::Text(txt::FilterPhonebooks), L"*.cpb2; *.cpb; *.pb", app::Text(txt::FilterAll), L"*.*"}},
        {file_selection::SavePhonebookAs(owner.hwnd(), L"*.cpb", L".cpb"), true, kSave, L"cpb", txt::SaveAsTitle,
         {app::Text(txt::FilterPhonebooks), L"*.cpb"}},
    };
    for (auto& c : cases) {
        seams.ChooseFile(L"");
        DWORD error = 99;
        EXPECT_FALSE(c.dialog->Show(&error));
        EXPECT_EQ(error, 0u);  // cancelled
        EXPECT_EQ(c.dialog->GetPath(), L"");
        ASSERT_FALSE(seams.fileDialogs.empty());
        const auto& call = seams.fileDialogs.back();
        SCOPED_TRACE(ts::Narrow(call.title));
        EXPECT_EQ(call.save, c.save);
        EXPECT_EQ(call.flags, c.flags);
        EXPECT_EQ(call.defaultExtension, c.extension);
        EXPECT_EQ(call.title, app::Text(c.title));
        EXPECT_EQ(call.filter, c.filter);
        EXPECT_EQ(call.owner, owner.hwnd());
    }
    auto chosen = file_selection::ExportBrowse(owner.hwnd());
    seams.ChooseFile(LR"(C:\out\new.csv)");
    EXPECT_TRUE(chosen->Show(nullptr));
    EXPECT_EQ(chosen->GetPath(), LR"(C:\out\new.csv)");
}

TEST_F(FileSelection, TheRealOpenDialogReturnsTheChosenFile) {
    ts::TempFolder folder;
    std::wstring file = folder.File(L"pick.cpb2");
    std::ofstream(ts::Narrow(file)) << "x";
    auto dialog = file_selection::OpenPhonebook(owner.hwnd());
    driver.Then([&](HWND d) {
        HWND name = ::GetDlgItem(d, 1148);  // the file name box
        if (!name) name = ::GetDlgItem(d, 1152);
        ASSERT_NE(name, nullptr);
        ::SetWindowTextW(name, file.c_str());
        ts::PressButton(d, IDOK);
    });
    DWORD error = 0;
    ASSERT_TRUE(dialog->Show(&error)) << error;
    EXPECT_EQ(cvn::MakeLower(dialog->GetPath()), cvn::MakeLower(file));
}

TEST_F(FileSelection, TheConversionPromptEndsOnlyWithYesOrNo) {
    ts::SeamRecorder seams;
    for (int answer : {IDNO, IDYES}) {
        CConvertPhonebookDlg prompt(nullptr, owner.hwnd());
        driver.Then([&](HWND d) {
            EXPECT_EQ(ts::TextOf(d), app::Text(txt::ConvertTitle));
            EXPECT_EQ(ts::ItemText(d, IDC_CONVERT_MESSAGE), app::Text(txt::ConvertMessage));
            EXPECT_EQ(ts::ItemText(d, IDYES), app::Text(txt::ConvertYes));
            ::SendMessageW(d, WM_CLOSE, 0, 0);
            ::SendMessageW(d, WM_COMMAND, IDCANCEL, 0);  // Escape
            EXPECT_TRUE(::IsWindowVisible(d));
            ts::PressButton(d, IDC_CONVERT_HELP);
            ts::PressButton(d, answer);
        });
        EXPECT_EQ(prompt.Run(), answer);
    }
    ASSERT_EQ(seams.shell.size(), 2u);
    EXPECT_NE(seams.shell[0].file.find(L"db_convert_book"), std::wstring::npos);
}

}  // namespace
