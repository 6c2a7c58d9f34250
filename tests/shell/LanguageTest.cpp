// The language text libraries: where the program looks for them, and that
// each holds every text the program asks for.
#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "shell/Startup.h"
#include "shell/services/TextIds.h"
#include "shell/util/CharacterList.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/ResourceLoader.h"
#include "shell/util/TestSeams.h"
#include "shell/util/TextResourceLoader.h"
#include "tests/harness/Language.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

namespace {

// Language folders under V5.0, each holding its own cvntext.dll. The TextLibraries tests run over
// both.
const wchar_t* const kLanguages[] = {L"en-US", L"he-IL"};

// Spelled out here instead of calling BuildTextLibraryPath, so that ChooseTextLibrary is checked
// against an independent path. BinFolder ends in a backslash, hence no separator before the first
// folder.
std::wstring LibraryPath(const wchar_t* language) {
    return ts::BinFolder() + L"Corvane\\Language Data\\V5.0\\" + language + L"\\cvntext.dll";
}

// The printf directives of a text, e.g. "ss" for "%s ... %s".
std::string Directives(const std::wstring& text) {
    std::string out;
    // Stops one short of the end so that text[i + 1] can be read; a lone % as the last character
    // gives nothing.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'%') continue;
        size_t j = i + 1;
        // A doubled percent sign prints as one and takes no argument. Both characters are skipped,
        // so "100%% %s" gives "s".
        if (text[j] == L'%') {
            i = j;
            continue;
        }
        while (j < text.size() && !std::iswalpha(text[j])) ++j;
        // The loop above passed over flags, width and precision, so "%03d" gives "d". It passes
        // over blanks too: a bare percent sign, as in "50% off", gives "o" and so shows up as an
        // unexpected directive.
        if (j < text.size()) out.push_back(static_cast<char>(text[j]));
        i = j;
    }
    return out;
}

TEST(TextLibraryPath, IsBuiltFromTheProgramFolderAndTheLanguage) {
    EXPECT_EQ(cvn::BuildTextLibraryPath(LR"(C:\Fax\)", L"he-IL"),
              LR"(C:\Fax\Corvane\Language Data\V5.0\he-IL\cvntext.dll)");
}

TEST(TextLibraryPath, ForTheInterfaceLanguage) {
    // No printers here: a printer name falls back to the interface language.
    std::wstring language = ts::ExpectedLanguage();
    EXPECT_EQ(TextResourceLoader::GetCurrentUserUILanguage(), language);
    EXPECT_EQ(ChooseTextLibrary(L""), LibraryPath(language.c_str()));
    EXPECT_EQ(ChooseTextLibrary(L"No Such Printer"), LibraryPath(language.c_str()));
}

TEST(TextLibraryPath, RightToLeftFollowsTheLanguage) {
    ASSERT_TRUE(TextResourceLoader::Initialize(LibraryPath(L"he-IL"), false));
    EXPECT_TRUE(TextResourceLoader::IsRightToLeftLanguage());
    EXPECT_EQ(TextResourceLoader::GetLanguage(), L"he-IL");
    ASSERT_TRUE(TextResourceLoader::Initialize(LibraryPath(L"en-US"), false));
    EXPECT_FALSE(TextResourceLoader::IsRightToLeftLanguage());
    EXPECT_FALSE(TextResourceLoader::Initialize(ts::BinFolder() + L"missing\\cvntext.dll", false));
    EXPECT_EQ(TextResourceLoader::LoadStringW(txt::Ok), L"");
    test_seams::DropTextLibrary();
}

TEST(TextLibraries, HoldEveryTextTheProgramAsksFor) {
    for (const wchar_t* language : kLanguages) {
        SCOPED_TRACE(ts::Narrow(language));
        cvn::ResourceLoader loader;
        ASSERT_TRUE(loader.LoadDll(LibraryPath(language)));
        for (UINT id : txt::kAllTextIds) {
            // The comparison works in both directions: a listed id must be empty in every
            // language, and an unlisted one must have text.
            bool emptyOnPurpose = std::find(std::begin(txt::kEmptyTextIds), std::end(txt::kEmptyTextIds), id) !=
                                  std::end(txt::kEmptyTextIds);
            EXPECT_EQ(loader.LoadStringW(id).empty(), emptyOnPurpose) << "text " << id;
        }
    }
}

TEST(TextLibraries, FormatTextsTakeTheirArgumentsInOrder) {
    const std::pair<UINT, const char*> formats[] = {
        {txt::OpenFailed, "s"},          {txt::DuplicateGroup, "s"},     {txt::DuplicateEntry, "ss"},
        {txt::PhonebookFull, "u"},       {txt::ConfirmDeleteMany, "d"},  {txt::ConfirmDeleteGroup, "s"},
        {txt::ConfirmDeleteEntry, "ss"}, {txt::Copyright, "s"},          {txt::EmailQuestion, "s"},
        {txt::ImportNotImported, "uu"},  {txt::ImportInvalid, "uu"},     {txt::ImportInvalidAndDuplicates, "uu"},
        {txt::ImportDuplicates, "uu"},   {txt::ImportOverLimit, "uu"},   {txt::ReplaceWithNewPhonebook, "s"},
        {txt::GroupNotRenamed, "s"},     {txt::GroupMembersNotSaved, "s"},  {txt::DamagedBookKept, "ss"},
        {txt::BookUnreachable, "s"},     {txt::ChangeNotWritten, "ss"},     {txt::ConversionNotWritten, "ss"},
        {txt::BookBusy, "s"},            {txt::ImportShortened, "u"},       {txt::ImportCleaned, "u"},
        {txt::ImportWithoutFax, "uu"},   {txt::ImportAllImported, "u"},     {txt::ImportColumnsRead, "s"},
        {txt::EntryChangedMeanwhile, "ss"}, {txt::ChangedFieldLine, "sss"}, {txt::EntryDeletedMeanwhile, "ss"},
        {txt::GroupDeletedMeanwhile, "s"}, {txt::GroupRenamedMeanwhile, "sss"}, {txt::MembersDeletedMeanwhile, "ss"},
        {txt::DamagedBookShownInPart, "s"}, {txt::BookReplaced, "s"},    {txt::CaptionBusy, "s"},
        {txt::CaptionUnread, "s"},
        {txt::ImportNotImportedOne, "u"}, {txt::ImportInvalidOne, "u"}, {txt::ImportInvalidAndDuplicatesOne, "u"},
        {txt::ImportDuplicatesOne, "u"}, {txt::ImportWithoutFaxOne, "u"}, {txt::ImportNotInCodePage, "uu"},
        {txt::ImportNotInCodePageOne, "u"}, {txt::ImportNoFormat, "s"}, {txt::ImportTooLarge, "suu"},
        {txt::ImportGroupsQuestion, "us"}, {txt::ImportGroupsQuestionOne, "s"}, {txt::ExportDone, "us"},
        {txt::ExportDoneOne, "s"},       {txt::ExportListed, "u"},      {txt::ExportAll, "u"},
        {txt::EntryNotInCodePage, "s"},
        {txt::NewBookNotCreated, "sss"}, {txt::NewBookNotCreatedNoneOpen, "ss"},
        {txt::DirStatusFound, "u"},      {txt::DirStatusMore, "u"},     {txt::DirAddedAll, "u"},
        {txt::DirTestReached, "s"},      {txt::DirTestReachedEncrypted, "s"}, {txt::DirTestFound, "u"},
        {txt::DirTestFoundMore, "u"},
    };
    for (const wchar_t* language : kLanguages) {
        cvn::ResourceLoader loader;
        ASSERT_TRUE(loader.LoadDll(LibraryPath(language)));
        for (UINT id : txt::kAllTextIds) {
            std::string expected;
            for (const auto& f : formats)
                if (f.first == id) expected = f.second;
            EXPECT_EQ(Directives(loader.LoadStringW(id)), expected) << ts::Narrow(language) << " text " << id;
        }
    }
}

TEST(TextLibraries, CharacterSetsMeanTheSameReadEitherWay) {
    for (const wchar_t* language : kLanguages) {
        cvn::ResourceLoader loader;
        ASSERT_TRUE(loader.LoadDll(LibraryPath(language)));
        for (UINT id : {static_cast<UINT>(txt::FaxCharacters), static_cast<UINT>(txt::MailboxCharacters)}) {
            std::wstring text = loader.LoadStringW(id);
            cvn::CharacterSet literal;
            // Takes each character for itself, while ListedCharacters reads a hyphen between two
            // characters as a range. The two agree when the text is written out: "0123456789"
            // gives ten characters both ways, but "0-9" would give three here and ten there. The
            // mask keeps the index within 0 to 255.
            for (wchar_t c : text) literal.set(c & 0xFF);
            EXPECT_EQ(cvn::ListedCharacters(text), literal) << "text " << id;
        }
        // The mailbox set is exactly the ten digits, however the library spells it.
        EXPECT_EQ(cvn::ListedCharacters(loader.LoadStringW(txt::MailboxCharacters)),
                  cvn::ListedCharacters(L"0-9"));
        // The placeholder stands in round brackets in both languages. front() and back() need a
        // text that is not empty.
        std::wstring placeholder = loader.LoadStringW(txt::Placeholder);
        EXPECT_EQ(placeholder.front(), L'(');
        EXPECT_EQ(placeholder.back(), L')');
        // The registry key and the window class do not change with the language.
        EXPECT_EQ(loader.LoadStringW(txt::WindowClassName), L"Corvane Phonebook");
    }
}

}  // namespace
