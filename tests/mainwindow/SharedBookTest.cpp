// A shared book that other programs write while the window shows it: one
// saves it as another kind of phonebook, one holds it while it must be read
// whole. The window never reads past what it can hold, says once that it let
// go, and never shows a book it could not read as a book without records.
#include <gtest/gtest.h>

#include "resources/MainDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/HeldBookLock.h"
#include "tests/harness/Windows.h"
#include "tests/pbdb/PbdbFixture.h"
#include "tests/program/ProgramFixture.h"

namespace ts = testing_support;

namespace {

class SharedBook : public ProgramFixture {
protected:
    std::wstring Title() const { return ts::TextOf(Main()); }
};

// An older book shared with the window (no conversion is offered for it);
// another program saves it in place as a current one whose group lists 2400
// entries, more than an older book's records hold.
TEST_F(SharedBook, TurnedIntoAnotherKindItIsLetGoOfAndSaidSoOnce) {
    const std::wstring path = MakeBook(L"shared.cpb", L"cpb", kSmallBook);
    ASSERT_NE(Start(Book(path) + L" -^ \"1\""), nullptr);
    ASSERT_EQ(Rows().size(), 4u);

    pbdb_test::RewriteInPlace(path, pbdb_test::BookWithOneBigGroup(2400, 0x4242));
    ASSERT_TRUE(PumpUntil([&] { return Window()->currentPath().empty(); }, 5000));
    EXPECT_TRUE(Rows().empty());
    Pump(2500);  // more looks at the book: nothing more to say
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::BookReplaced), {path}));
    EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::BookUnreachableTitle));
    EXPECT_EQ(seams.boxes[0].owner, Main());

    // Opened again when asked: the book as it now is, every member with it.
    ASSERT_TRUE(Window()->OpenPhonebookFile(path));
    EXPECT_EQ(Rows().size(), 2401u);
    ASSERT_TRUE(Window()->model()->LoadGroupRecord(RowOf(L"[Everyone]")));
    EXPECT_EQ(Window()->model()->store().CurrentRecord()->memberCount(), 2400);
    EXPECT_EQ(seams.boxes.size(), 1u);
}

// Another program saved the book anew and holds it: every look, and a search
// typed meanwhile, finds it busy. The rows stay, the title says the list is
// not up to date, no box is shown; once it lets go, the list catches up.
TEST_F(SharedBook, HeldByAnotherProgramItKeepsItsRowsAndSaysItIsBusy) {
    const std::wstring path = MakeBook(L"held.cpb2", L"cpb2", kSmallBook);
    ASSERT_NE(Start(Book(path)), nullptr);
    const auto before = Rows();
    ASSERT_EQ(before.size(), 4u);
    const std::wstring normal = app::Text(txt::CaptionWritable);
    ASSERT_EQ(Title(), normal);

    pbdb_test::RewriteInPlace(path, pbdb_test::BookWithOneBigGroup(3, 0x9999));
    {
        ts::HeldBookLock other(path);
        ASSERT_TRUE(other.held());
        Pump(3500);  // three looks
        EXPECT_EQ(Rows(), before);
        EXPECT_EQ(Title(), cvn::FormatText(app::Text(txt::CaptionBusy), {normal}));
        ::SetWindowTextW(Item(IDC_MAIN_SEARCH), L"person");
        Pump(1500);
        EXPECT_EQ(Rows(), before);
        EXPECT_EQ(Title(), cvn::FormatText(app::Text(txt::CaptionBusy), {normal}));
    }
    EXPECT_TRUE(seams.boxes.empty());
    // Nothing more from the user: the next look reads it, with the search.
    ASSERT_TRUE(PumpUntil([&] { return Rows().size() == 3u; }, 5000));
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Person 1", L"Person 2", L"Person 3"}));
    EXPECT_EQ(Title(), normal);
}

}  // namespace
