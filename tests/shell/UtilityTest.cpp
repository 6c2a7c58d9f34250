// The utility library: formatting, e-mail check, character lists, pooled
// shared pointers, conversions, handle owners and the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shell/Startup.h"
#include "shell/util/ByteBuffer.h"
#include "shell/util/CharacterList.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/CorvaneUtilities.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/SharedPtr.h"
#include "shell/util/TextFormat.h"
#include "shell/util/WindowEnumeration.h"
#include "tests/harness/Process.h"

namespace {

// The braced values carry their own types, which lets a directive that does not match its argument
// still print something sensible.
TEST(FormatText, FormatsLikePrintfAndNeverReadsPastItsArguments) {
    using cvn::FormatText;
    EXPECT_EQ(FormatText(L"%s has %u of %d", {L"Book", 3u, -1}), L"Book has 3 of -1");
    // Zero padding, left and right alignment in four columns, and hexadecimal: 255 is ff.
    EXPECT_EQ(FormatText(L"%03d|%-4s|%4s|%x", {7, L"ab", L"cd", 255}), L"007|ab  |  cd|ff");
    EXPECT_EQ(FormatText(L"%.2s", {L"abcdef"}), L"ab");
    EXPECT_EQ(FormatText(L"100%% %s", {L"done"}), L"100% done");
    // missing arguments print nothing; unknown directives stay as text
    EXPECT_EQ(FormatText(L"%s and %s", {L"one"}), L"one and ");
    // The first three directives are unknown and stay as text. %d is known but has no argument, so
    // it vanishes.
    EXPECT_EQ(FormatText(L"%n%p%f%d", {}), L"%n%p%f");
    EXPECT_EQ(FormatText(L"trailing %", {}), L"trailing %");
    // a number for %s and a text for %d print as what they are
    EXPECT_EQ(FormatText(L"%s/%d", {5, L"x"}), L"5/x");
    // The same 32 bits read as unsigned: 2^32 - 1.
    EXPECT_EQ(FormatText(L"%u", {-1}), L"4294967295");
}

// The refused rows each break one rule: dots may not begin, end or double in the name, the domain
// needs a dot and a last part that is not a number, and an address in brackets needs parts up to
// 255, so 300 fails.
TEST(EmailAddress, AcceptsWhatMailAcceptsAndRefusesTheRest) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"anna@example.com", true},
        {L"anna.maria+fax@mail.example.co.uk", true},
        {L"o'neil@example.ie", true},
        {L"user@[192.0.2.1]", true},
        {L"ëlo@exämple.de", true},
        {L"x@y.io", true},
        {L"", false},
        {L"anna", false},
        {L"anna@", false},
        {L"@example.com", false},
        {L"anna@example", false},
        {L"anna@@example.com", false},
        {L"an na@example.com", false},
        {L"anna@exa mple.com", false},
        {L".anna@example.com", false},
        {L"anna.@example.com", false},
        {L"an..na@example.com", false},
        {L"anna@-example.com", false},
        {L"anna@example..com", false},
        {L"anna@example.123", false},
        {L"anna@[300.1.1.1]", false},
        {L"a(b)@example.com", false},
    };
    for (const auto& [address, valid] : cases) {
        EXPECT_EQ(CorvaneUtilities::IsEmailAddressValid(address), valid) << testing::PrintToString(std::wstring(address));
    }
    // Mail standards allow 64 characters before the @; this name has 65.
    EXPECT_FALSE(CorvaneUtilities::IsEmailAddressValid(std::wstring(65, L'a') + L"@example.com"));
}

TEST(CharacterList, NamesTheCharactersOfItsSyntax) {
    auto names = [](const wchar_t* list) {
        // Collects the characters in the order they are reported, which a CharacterSet could not
        // show.
        std::wstring out;
        cvn::ForEachListedCharacter(list, [&](unsigned char c) { out.push_back(c); });
        return out;
    };
    EXPECT_EQ(names(L"0-9"), L"0123456789");
    // The C++ literal holds a single backslash. It takes the range meaning from the hyphen,
    // leaving three plain characters.
    EXPECT_EQ(names(L"a\\-z"), L"a-z");
    // A hyphen at the start or the end has no character on one side and stands for itself.
    EXPECT_EQ(names(L"-09"), L"-09");
    EXPECT_EQ(names(L"09-"), L"09-");
    // A range that runs backwards names just its two ends, and the hyphen is dropped.
    EXPECT_EQ(names(L"z-a"), L"za");
    EXPECT_EQ(names(L"ab\\"), L"ab");
    EXPECT_EQ(names(L"\\\\"), L"\\");
    // U+0400 does not fit in one byte and is left out; cut to its low byte it would have been
    // reported as 0.
    EXPECT_EQ(names(L"a\u0400b"), L"ab");
}

// Counts its living instances in the caller's int, which must outlive them.
struct Counted {
    explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
    ~Counted() { --*alive_; }
    int* alive_;
};

TEST(SharedPtr, FreesTheItemWithItsLastHolderAndReusesCountBlocks) {
    int alive = 0;
    cvn::SharedCountBlock* first = nullptr;
    {
        auto a = cvn::SharedPtr<Counted>::Make(&alive);
        first = a.block();
        EXPECT_EQ(first->object, a.get());  // the storage library reads through this
        // Both holders share one count block. Assigning an empty pointer to b takes the count back
        // to one, so the item lives on until a leaves the scope.
        auto b = a;
        EXPECT_EQ(a.use_count(), 2);
        b = cvn::SharedPtr<Counted>();
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    auto c = cvn::SharedPtr<Counted>::Make(&alive);
    // The address alone is compared; the item that first once described is gone.
    EXPECT_EQ(c.block(), first);  // the block came back from the pool
    Counted notOwned(&alive);
    { cvn::SharedPtr<Counted> view(&notOwned, false); }
    // The item held by c and notOwned make two. With false the view does not own its item, so its
    // end must not destroy the local object.
    EXPECT_EQ(alive, 2);
}

TEST(MultiByte, CutsOnlyBetweenCharacters) {
    // Four bytes of text and the terminating null.
    char field[5];
    // "aé€" is 1 + 2 + 3 bytes in UTF-8; four bytes of room keep "aé".
    EXPECT_EQ(cvn::GetAsMultiByte(L"a\u00e9\u20ac", field, sizeof(field), CP_UTF8), 3u);
    // The euro sign needs three bytes where one is left, so it is dropped whole. The returned 3
    // leaves out the terminating null.
    EXPECT_STREQ(field, "a\xc3\xa9");
    EXPECT_EQ(cvn::GetAsMultiByte(L"abcdefgh", field, sizeof(field), 1252), 4u);
    EXPECT_STREQ(field, "abcd");
    // Eight bytes: three characters, a null and "junk". Reading stops at the null, so leftovers in
    // a fixed-size field do not reach the text.
    EXPECT_EQ(cvn::FromField("\xe9t\xe9\0junk", 8, 1252), L"\u00e9t\u00e9");

    cvn::ByteBuffer buffer;
    buffer.append(std::wstring(L"ab"));
    buffer.appendNullChar();
    buffer.append(std::wstring(L"cd"));
    // Length in bytes: 2 + 1 + 2 characters of two bytes each. The string value below ends at the
    // null.
    EXPECT_EQ(buffer.getDword(), 10u);
    EXPECT_EQ(buffer.getAsStringValue(), L"ab");
}

TEST(StringHelpers, TrimBlankAndCase) {
    EXPECT_TRUE(cvn::IsBlank(L" \t\u3000"));
    EXPECT_FALSE(cvn::IsBlank(L" x "));
    EXPECT_EQ(cvn::Trim(L"  Smith  Jo "), L"Smith  Jo");
    EXPECT_EQ(cvn::MakeLower(L"ÉLOÏSE Smith"), L"éloïse smith");
    EXPECT_EQ(cvn::CompareNoCase(L"[Sales]", L"[sales]"), 0);
    // Alphabetical order, not code order: "a" is 97 and "B" is 66.
    EXPECT_LT(cvn::CompareNoCase(L"a", L"B"), 0);
    // One pass from left to right that does not look again at what it wrote. Three blanks become
    // two: one for the first pair and the one left over.
    EXPECT_EQ(cvn::Replace(L"a  b   c", L"  ", L" "), L"a b  c");
}

// Sort keys order texts as the case-blind comparison does, short ones and
// ones whose keys outgrow the first buffer alike.
TEST(StringHelpers, SortKeysOrderAsTheComparisonDoes) {
    const std::wstring longer(200, L'\u00e9');
    const std::vector<std::wstring> texts = {L"", L"a", L"B", L"b", L"\u00e9", L"E", L"Zoe", L"zo\u00eb", L"Smith",
                                             longer, longer + L"a", longer + L"B", std::wstring(120, L'x')};
    for (const std::wstring& a : texts) {
        for (const std::wstring& b : texts) {
            const int keyOrder = cvn::SortKeyNoCase(a).compare(cvn::SortKeyNoCase(b));
            const int compared = cvn::CompareNoCase(a, b);
            // The two functions may return different magnitudes, so both results are reduced to
            // -1, 0 or 1. Pairs are tried in both orders, and each text against itself, so texts
            // that compare equal must have equal keys.
            EXPECT_EQ((keyOrder > 0) - (keyOrder < 0), (compared > 0) - (compared < 0))
                << a.size() << " and " << b.size() << " characters";
        }
    }
    EXPECT_GT(cvn::SortKeyNoCase(longer).size(), 256u);  // the second path is taken
}

// HKLM redirected to a scratch key of our own for the test.
class RegistrySandbox {
public:
    // Clears what an interrupted run may have left, then points HKLM at the scratch key for this
    // process alone. Code under test can then use HKLM without touching the machine's settings.
    RegistrySandbox() {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
        ::RegCreateKeyExW(HKEY_CURRENT_USER, kScratch, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, key_);
    }
    // HKLM is put back before the scratch tree is deleted; otherwise later calls in this process
    // would land in a deleted key.
    ~RegistrySandbox() {
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        ::RegCloseKey(key_);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
    }

private:
    static constexpr const wchar_t* kScratch = L"Software\\CorvaneTests\\Machine";
    HKEY key_ = nullptr;
};

// Users name phonebooks in their own letters. Every test language must keep
// such names whole on the bench too: made, listed and opened again by name.
TEST(WaitCursor, OneInsideAnotherKeepsItUntilTheOuterEnds) {
    // Shared system cursors: loading one again gives the same handle, so handles can be compared,
    // and they are not to be destroyed.
    HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    ::SetCursor(arrow);
    {
        cvn::WaitCursor outer;
        EXPECT_EQ(::GetCursor(), wait);
        { cvn::WaitCursor inner; }
        // The inner one restored what it had found, the wait cursor of the outer one.
        EXPECT_EQ(::GetCursor(), wait);
    }
    EXPECT_EQ(::GetCursor(), arrow);
}

// What each kind's opener returns on failure counts as nothing held (finds
// and change notifications fail with INVALID_HANDLE_VALUE, not null), and a
// handle is closed once, by its last owner.
TEST(ScopedHandles, FailedOpensHoldNothingAndTheLastOwnerCloses) {
    const std::wstring missing = L"C:\\no such folder\\";
    WIN32_FIND_DATAW data{};
    EXPECT_FALSE(cvn::UniqueFind(::FindFirstFileW((missing + L"*").c_str(), &data)));
    EXPECT_FALSE(cvn::UniqueChangeNotification(::FindFirstChangeNotificationW(missing.c_str(), FALSE,
                                                                              FILE_NOTIFY_CHANGE_FILE_NAME)));
    EXPECT_FALSE(cvn::UniqueHandle(::CreateFileW((missing + L"x").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                 0, nullptr)));
    EXPECT_FALSE(cvn::UniqueModule(::LoadLibraryExW(L"no-such-library.dll", nullptr, 0)));

    DWORD flags = 0;
    cvn::UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const HANDLE raw = event.get();
    {
        cvn::UniqueHandle taken(std::move(event));
        EXPECT_FALSE(event);
        EXPECT_TRUE(::GetHandleInformation(raw, &flags));
    }
    EXPECT_FALSE(::GetHandleInformation(raw, &flags)) << "closed with its last owner";

    HMENU menu = nullptr;
    {
        cvn::UniqueMenu owned(::CreatePopupMenu());
        menu = owned.get();
        EXPECT_TRUE(::IsMenu(menu));
    }
    EXPECT_FALSE(::IsMenu(menu));
}

TEST(WindowEnumeration, VisitsEveryWindowOfTheThreadUntilTheVisitSaysStop) {
    std::vector<HWND> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    std::vector<HWND> seen;
    cvn::ForEachThreadWindow(::GetCurrentThreadId(), [&](HWND window) { seen.push_back(window); });
    for (HWND window : made) EXPECT_NE(std::find(seen.begin(), seen.end(), window), seen.end());
    int visits = 0;
    cvn::ForEachThreadWindow(::GetCurrentThreadId(), [&](HWND) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);
    for (HWND window : made) ::DestroyWindow(window);
}

TEST(FileNames, AccentsAndHebrewLettersSurviveTheFileSystem) {
    testing_support::TempFolder temp;
    // Accented Latin and Hebrew letters together: neither the Western nor the Hebrew Windows code
    // page holds both, so a detour through one would lose letters.
    const std::wstring folder = temp.File(L"Téléphone \u05d0\u05e0\u05e9\u05d9\u05dd");
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr)) << ::GetLastError();
    const std::wstring name = L"Zoë Müller \u05e1\u05e4\u05e8.cpb2";
    const std::wstring path = folder + L"\\" + name;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << ::GetLastError();
    DWORD written = 0;
    ::WriteFile(file, "book", 4, &written, nullptr);
    ::CloseHandle(file);
    EXPECT_EQ(testing_support::NamesIn(folder), std::vector<std::wstring>{name});
    // A missing file fails here too: INVALID_FILE_ATTRIBUTES has every bit set, the directory bit
    // included.
    EXPECT_EQ(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_TRUE(::DeleteFileW(path.c_str()));
    // Succeeds only on an empty folder, so the file goes first.
    EXPECT_TRUE(::RemoveDirectoryW(folder.c_str()));
}

TEST(HelpPath, ABlankOptionAsksTheRegistry) {
    // Must come before any use of HKLM below and last to the end of the test.
    RegistrySandbox sandbox;
    EXPECT_EQ(ResolveHelpPath(L""), L"");  // no key: empty
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Corvane\\PhoneBookAppHelpPath", 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // An array, so that sizeof gives the length in bytes with the terminating null, as REG_SZ data
    // needs.
    const wchar_t value[] = LR"(C:\Help\%s.htm)";
    ::RegSetValueExW(key, L"HelpPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof(value));
    ::RegCloseKey(key);
    EXPECT_EQ(ResolveHelpPath(L""), value);
    EXPECT_EQ(ResolveHelpPath(L"   "), value);
    // A path given on the command line wins over the registry value, which is still set here.
    EXPECT_EQ(ResolveHelpPath(LR"(D:\Other\%s.chm)"), LR"(D:\Other\%s.chm)");
}

}  // namespace
