// The model over real phonebook files in real list views: filling, reading,
// sorting, and its record operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/ListStateScope.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/ScopedHandles.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/pbdb/PbdbFixture.h"
#include "tests/program/ModelFixture.h"

namespace ts = testing_support;

namespace {

// Adds nothing to ModelFixture and only gives these tests a suite name of their own. The tests
// make a book file, open it through the fixture, act through `model` and compare the result with
// what the list views show, and where the file matters, with what a fresh read of the store gives.
class Model : public ModelFixture {};

// An entry line holds name, fax number, organization, phone, e-mail and mailbox, in that order.
// Six lines make five records, since the member line only puts Anna, found by name and fax number,
// into Sales. Cleo stands before Anna so that store order and name order can be told apart.
const std::vector<std::string> kBook = {
    "entry;Cleo;030 3;Acme;0711 1;cleo@acme.test;7",
    "entry;Anna;030 1;;;;",
    "entry;Bert;030 2;Berta GmbH;;bert@berta.test;",
    "entry;Slash;030/4;;;;",  // a fax character outside the fax set
    "group;Sales",
    "member;Sales;Anna;030 1",
};

TEST_F(Model, FillsARowForEveryRecordInStoreOrder) {
    ASSERT_TRUE(Open(MakeBook(L"a.cpb2", L"cpb2", kBook)));
    // The odd fax number is listed too: the user must be able to correct it.
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Cleo", L"Anna", L"Bert", L"Slash", L"[Sales]"}));
    // Column 1 is the fax number. The group has none, so its cell is empty rather than missing,
    // and the column still has five texts.
    EXPECT_EQ(Rows(1), (std::vector<std::wstring>{L"030 3", L"030 1", L"030 2", L"030/4", L""}));
    // Filling leaves the first row selected. The empty list further down has no such row, so
    // nothing may be selected there.
    EXPECT_EQ(ts::SelectedRows(primary.GetHandle()), std::vector<int>{0});
    // One cached item for each row, the group included.
    EXPECT_EQ(model->itemCache().size(), 5u);
    int sales = RowOf(L"[Sales]");
    EXPECT_FALSE(model->IsEntry(sales));
    EXPECT_EQ(model->GetName(sales), L"Sales");
    EXPECT_TRUE(model->IsEntry(99));  // no such row: empty text counts as an entry

    // No record holds this text. Reload follows each change of the search, since the rows are
    // compared only after they were listed anew.
    model->setSearchText(L"zzz");
    model->Reload(true);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(ts::SelectedRows(primary.GetHandle()).empty());
    model->setSearchText(L"");
    // False leaves groups out: five records less [Sales] make four rows.
    model->Reload(false);
    EXPECT_EQ(Rows().size(), 4u);  // without groups
}

TEST_F(Model, ReadsStoredFieldsBehindRowsInBothFamilies) {
    // The two families keep their files differently, but the rows and getters must give the same
    // texts for both.
    for (const wchar_t* kind : {L"cpb2", L"pb"}) {
        SCOPED_TRACE(ts::Narrow(kind));
        ASSERT_TRUE(Open(MakeBook((std::wstring(L"f.") + kind).c_str(), kind, kBook)));
        int cleo = RowOf(L"Cleo");
        EXPECT_EQ(model->GetFaxNumber(cleo), L"030 3");
        EXPECT_EQ(model->GetOrganization(cleo), L"Acme");
        EXPECT_EQ(model->GetPhoneNumber(cleo), L"0711 1");
        EXPECT_EQ(model->GetEmailAddress(cleo), L"cleo@acme.test");
        // The book line says 7, yet the stored mailbox reads as three digits.
        EXPECT_EQ(model->GetMailbox(cleo), L"007");
        EXPECT_EQ(model->GetRowText(cleo, 6), L"");
        // Closing empties the list, so the second round cannot pass on rows left over from the
        // first.
        model->CloseBook();
        EXPECT_TRUE(Rows().empty());
    }
}

TEST_F(Model, GivesAnEntrysFieldsByNameAsListedAndAsStored) {
    for (const wchar_t* kind : {L"cpb2", L"pb"}) {
        SCOPED_TRACE(ts::Narrow(kind));
        ASSERT_TRUE(Open(MakeBook((std::wstring(L"e.") + kind).c_str(), kind, kBook)));
        const EntryFields cleo{.name = L"Cleo", .fax = L"030 3", .organization = L"Acme", .phone = L"0711 1",
                               .email = L"cleo@acme.test", .mailbox = L"007"};
        // The fields taken from the row and those read from the store must agree in all six texts,
        // the mailbox as 007 included. Otherwise an entry nobody touched would differ from itself.
        EXPECT_EQ(model->RowFields(RowOf(L"Cleo")), cleo);
        EntryFields stored;
        EXPECT_TRUE(model->StoredFields(RowOf(L"Cleo"), stored));
        EXPECT_EQ(stored, cleo);
        // There is no row 99. The return value alone tells this; what `stored` holds afterwards is
        // not looked at.
        EXPECT_FALSE(model->StoredFields(99, stored));
        model->CloseBook();
    }
}

TEST_F(Model, AListStateScopeGivesBackTheListsAndSearchItFound) {
    ASSERT_TRUE(Open(MakeBook(L"scope.cpb2", L"cpb2", kBook)));
    // A small c finds Cleo, so the search does not mind upper and lower case.
    model->setSearchText(L"c");
    model->Reload(true);
    ASSERT_EQ(Rows(), std::vector<std::wstring>{L"Cleo"});
    // Changes the lists, the current slot and the search text, and undoes none of it by hand. With
    // `leaveEarly` it returns in the middle, so only the scope's destructor can put things back;
    // without it a second scope is nested first.
    auto take = [&](bool leaveEarly) {
        ListStateScope scope(*model);
        model->setSecondaryList(&secondary);
        model->setPrimaryListCurrent(false);
        model->setSearchText(L"zz");
        if (leaveEarly) return;
        {
            // The braces around it end the inner scope before the checks that follow, while the
            // outer one still holds. It therefore has to give back the outer's "zz" and not the
            // "c" from before both.
            ListStateScope inner(*model);
            model->setPrimaryList(nullptr);
            model->setSearchText(L"a");
        }
        // the inner scope gave back what it found, not the outer's start
        EXPECT_EQ(model->primaryList(), &primary);
        EXPECT_EQ(model->searchText(), L"zz");
    };
    for (bool leaveEarly : {false, true}) {
        take(leaveEarly);
        EXPECT_EQ(model->primaryList(), &primary);
        // No secondary list was set when the scope began, so null is what has to come back.
        EXPECT_EQ(model->secondaryList(), nullptr);
        EXPECT_TRUE(model->primaryListCurrent());
        EXPECT_EQ(model->searchText(), L"c");
        model->Reload(true);  // the store lists by the search given back as well
        EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Cleo"});
    }
}

TEST_F(Model, SortsByColumnInAlternatingDirectionsPerListSlot) {
    ASSERT_TRUE(Open(MakeBook(L"sort.cpb2", L"cpb2", kBook)));
    // "030/4" sorts after the numbers with a space, so its place at one end of the column is
    // enough to tell the direction.
    EXPECT_TRUE(model->SortByColumn(1));  // sorted ascending; the next sort goes down
    EXPECT_EQ(Rows(1).back(), L"030/4");
    // Each sort of the same column turns its direction over: up, down, then up again.
    model->SortByColumn(1);
    EXPECT_EQ(Rows(1).front(), L"030/4");
    model->SortByColumn(1);
    EXPECT_EQ(Rows(1).back(), L"030/4");

    // The secondary slot keeps directions of its own.
    model->setSecondaryList(&secondary);
    model->SetupColumns(secondary);
    model->CopyListItems(primary, secondary);
    // From here on SortByColumn works on the secondary list.
    model->setPrimaryListCurrent(false);
    // The first argument picks the slot, true for primary and false for secondary. False as the
    // result means that the next sort goes up.
    EXPECT_FALSE(model->SortDirection(false, 0));
    model->SortByColumn(0);
    EXPECT_EQ(ts::ColumnTexts(secondary.GetHandle()).front(), L"Anna");
    // The one sort of column 0 turned only the secondary slot's direction. The primary slot was
    // sorted by column 1 alone, so its column 0 still starts upwards.
    EXPECT_TRUE(model->SortDirection(false, 0));
    EXPECT_FALSE(model->SortDirection(true, 0));
}

TEST_F(Model, CopiesRowsInOrderAndFindsIds) {
    ASSERT_TRUE(Open(MakeBook(L"copy.cpb2", L"cpb2", kBook)));
    model->SetupColumns(secondary);
    // A row that is already there, with an id none of the book's rows is expected to have. It
    // shows whether copying keeps what the target held.
    int x = secondary.InsertItem(77, false);
    secondary.SetItemText(x, 0, L"X", false);
    // The result counts the rows copied, not the six that the target holds afterwards. The copies
    // go in ahead of X and keep the order they had in the source.
    EXPECT_EQ(model->CopyListItems(primary, secondary), 5);
    EXPECT_EQ(ts::ColumnTexts(secondary.GetHandle()),
              (std::vector<std::wstring>{L"Cleo", L"Anna", L"Bert", L"Slash", L"[Sales]", L"X"}));
    EXPECT_TRUE(model->ListContainsId(77, secondary));
    // Item data is wider than a record id, which has 16 bits, hence the cast.
    EXPECT_TRUE(model->ListContainsId(static_cast<uint16_t>(primary.GetItemData(0)), secondary));
    EXPECT_FALSE(model->ListContainsId(999, secondary));
}

TEST_F(Model, SelectionOfTheCurrentList) {
    ASSERT_TRUE(Open(MakeBook(L"sel.cpb2", L"cpb2", kBook)));
    Select(primary, {1, 2});
    // Row 2 gets the focus as well, so that a focused row cannot pass for the selected one: with
    // two rows selected there is no single index, and the answer is -1.
    ListView_SetItemState(primary.GetHandle(), 2, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(model->GetSelectedCount(), 2);
    EXPECT_EQ(model->GetSelectedIndex(), -1);
    model->SelectItem(model->GetItemCount());  // past the end: nothing changes
    EXPECT_EQ(model->GetSelectedCount(), 2);
    // Selecting a row lets go of the others. Were rows 1 and 2 still selected, the index would be
    // -1 again and not 3.
    model->SelectItem(3);
    EXPECT_EQ(model->GetSelectedIndex(), 3);
}

TEST_F(Model, CreatesEntriesAndGroupsWithTheFamilyLimits) {
    ASSERT_TRUE(Open(MakeBook(L"create.cpb2", L"cpb2", kBook)));
    EXPECT_EQ(model->CreateEntry(EntryFields{.name = L"   ", .fax = L"1"}, true, true), StoreOutcome::kInvalid);
    EXPECT_EQ(model->CreateEntry(EntryFields{.name = std::wstring(40, L'n'), .fax = L"040 4"}, false, true), StoreOutcome::kOk);
    // shown at once, placed by name (after Cleo, before the group)
    EXPECT_EQ(Rows(),
              (std::vector<std::wstring>{L"Anna", L"Bert", L"Cleo", std::wstring(31, L'n'), L"[Sales]", L"Slash"}));
    EXPECT_EQ(model->CreateEntry(EntryFields{.name = L"Anna", .fax = L"030 1"}, false, false), StoreOutcome::kDuplicate);
    EXPECT_EQ(driver.captions().size(), 0u);
    EXPECT_EQ(model->CreateEntry(EntryFields{.name = L"Team"}, false, false), StoreOutcome::kOk);
    model->Reload(true);
    EXPECT_NE(RowOf(L"[Team]"), -1);  // no fax number: a group

    ASSERT_TRUE(Open(MakeBook(L"create.pb", L"pb", kBook)));
    ASSERT_FALSE(model->store().useWide());
    EXPECT_EQ(model->CreateEntry(EntryFields{.name = L"Zero", .fax = L"5", .mailbox = L"0"}, false, false), StoreOutcome::kOk);
    model->Reload(true);
    EXPECT_EQ(model->GetMailbox(RowOf(L"Zero")), L"");  // an old book keeps "0" as no mailbox
}

TEST_F(Model, ComparesAndChangesTheSelectedEntry) {
    for (const wchar_t* kind : {L"cpb2", L"pb"}) {
        SCOPED_TRACE(ts::Narrow(kind));
        ASSERT_TRUE(Open(MakeBook((std::wstring(L"m.") + kind).c_str(), kind, kBook)));
        // The row index stays good for the whole round, because a change rewrites the row where it
        // stands and does not sort the list again.
        int cleo = RowOf(L"Cleo");
        EntryFields stored{.name = L"Cleo", .fax = L"030 3", .organization = L"Acme", .phone = L"0711 1",
                           .email = L"cleo@acme.test", .mailbox = L"007"};
        EXPECT_TRUE(model->IsUnchanged(cleo, stored));
        // One letter in another case is already a change, so a user can correct the spelling of a
        // name.
        stored.name = L"cleo";
        EXPECT_FALSE(model->IsUnchanged(cleo, stored));
        // A row that does not exist is never reported as unchanged, not even against empty fields.
        EXPECT_FALSE(model->IsUnchanged(99, EntryFields{}));

        Select(primary, {cleo});
        EXPECT_TRUE(model->ModifySelected(
            EntryFields{.name = L"Cleo Ray", .fax = L"030 33", .organization = L"Acme", .mailbox = L"12"}));
        EXPECT_EQ(ts::CellText(primary.GetHandle(), cleo, 0), L"Cleo Ray");
        EXPECT_EQ(ts::CellText(primary.GetHandle(), cleo, 1), L"030 33");
        // Given as 12 it reads back as 12; no zero is put in front here.
        EXPECT_EQ(model->GetMailbox(cleo), L"12");
        // taken name: refused with the store's message, the row stays
        seams.boxes.clear();
        // Anna with 030 1 is in the book already, and name and fax number together must be unique.
        EXPECT_FALSE(model->ModifySelected(EntryFields{.name = L"Anna", .fax = L"030 1"}));
        EXPECT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(ts::CellText(primary.GetHandle(), cleo, 0), L"Cleo Ray");
        // With two rows selected there is no single entry to change, so the call fails.
        Select(primary, {0, 1});
        EXPECT_FALSE(model->ModifySelected(EntryFields{.name = L"X", .fax = L"1"}));
    }
}

TEST_F(Model, DeletesSelectedRowsBottomUpAfterConfirmation) {
    std::vector<std::string> lines;
    for (int i = 0; i < 9; ++i) lines.push_back("entry;Row" + std::to_string(i) + ";0" + std::to_string(i) + ";;;;");
    ASSERT_TRUE(Open(MakeBook(L"delete.cpb2", L"cpb2", lines)));
    auto before = Rows();

    Select(primary, {2, 5, 7});
    // The answer is used for one question only. The second deletion sets none and goes ahead.
    seams.Answer(IDCANCEL);
    model->DeleteSelected();
    EXPECT_EQ(Rows(), before);

    Select(primary, {2, 5, 7});
    model->DeleteSelected();
    auto after = before;
    // The expected list is cut from the bottom as well. Taking out row 2 first would move the old
    // row 5 to 4 and the old row 7 to 6, and the wrong rows would go.
    for (int r : {7, 5, 2}) after.erase(after.begin() + r);
    EXPECT_EQ(Rows(), after);
    EXPECT_TRUE(ts::SelectedRows(primary.GetHandle()).empty());
    model->Reload(true);
    EXPECT_EQ(Rows(), after);  // gone from the file, too
}

TEST_F(Model, CopiesSelectedEntriesIntoThePersonalPhonebook) {
    std::wstring source = MakeBook(L"shared.cpb2", L"cpb2", kBook);
    std::wstring personal = MakeBook(L"personal.pb", L"pb", {"entry;Anna;030 1;;;;"});
    ASSERT_TRUE(Open(source, true));
    Select(primary, {RowOf(L"Anna"), RowOf(L"Cleo")});
    std::vector<std::wstring> shown;
    driver.Then([&](HWND dialog) {  // Anna is there already
        shown.push_back(ts::TextOf(dialog));
        ts::PressButton(dialog, 1257);
    });
    model->CopySelectedToPhonebook(source, personal);
    EXPECT_EQ(shown, std::vector<std::wstring>{app::Text(txt::DuplicateEntryTitleOld)});
    EXPECT_EQ(model->store().path(), source);
    EXPECT_TRUE(model->store().readOnly());
    EXPECT_EQ(Rows().size(), 5u);

    CPhonebook other(window.hwnd());
    ASSERT_TRUE(other.store().Open(personal, {.readOnly = true}));
    ItemList items;
    other.store().SetSearchText(L"");
    other.store().ListEntries(items, true);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->GetText(PhonebookItem::kName), L"Cleo");
    EXPECT_EQ(items[1]->GetText(PhonebookItem::kOrganization), L"Acme");
}

// Six rows into a personal book, opened once for all of them: what opening
// it finds, or what keeps it from being written, is told once.
TEST_F(Model, CopiesManyRowsOpeningThePersonalPhonebookOnce) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 6; ++i) lines.push_back("entry;Row " + std::to_string(i) + ";040 " + std::to_string(i) + ";;;;");
    std::wstring source = MakeBook(L"shared.cpb2", L"cpb2", lines);
    const auto copiesKept = [&] {
        const auto names = ts::NamesIn(folder.path());
        return std::count_if(names.begin(), names.end(),
                             [](const std::wstring& name) { return name.find(L"(damaged ") != std::wstring::npos; });
    };
    const auto personalHolds = [&](const std::wstring& personal) {
        CPhonebook other(window.hwnd());
        EXPECT_TRUE(other.store().Open(personal, {.readOnly = true}));
        ItemList items;
        other.store().SetSearchText(L"");
        EXPECT_EQ(other.store().ListEntries(items, true), StoreOutcome::kOk);
        return items.size();
    };
    ASSERT_TRUE(Open(source, true));

    // Damaged: opening it keeps the file aside (once) and says so (once).
    std::wstring personal = MakeBook(L"personal.cpb2", L"cpb2", {"entry;Mine;050 1;;;;"});
    pbdb_test::ClaimMoreThanTheLog(personal, 3);
    Select(primary, {0, 1, 2, 3, 4, 5});
    model->CopySelectedToPhonebook(source, personal);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::DamagedBookTitle));
    EXPECT_EQ(copiesKept(), 1);
    EXPECT_EQ(personalHolds(personal), 7u);
    EXPECT_EQ(model->store().path(), source);
    EXPECT_EQ(Rows().size(), 6u);
    seams.boxes.clear();

    // Another program has it open and lets nobody write it: said once.
    std::wstring held = MakeBook(L"held.cpb2", L"cpb2", {"entry;Mine;050 1;;;;"});
    {
        cvn::UniqueHandle other(::CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              0, nullptr));
        ASSERT_TRUE(other);
        Select(primary, {0, 1, 2, 3, 4, 5});
        model->CopySelectedToPhonebook(source, held);
    }
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::ChangeNotWrittenTitle));
    EXPECT_EQ(personalHolds(held), 1u);
}

TEST_F(Model, LoadsTheGroupOfARow) {
    ASSERT_TRUE(Open(MakeBook(L"group.cpb2", L"cpb2", kBook)));
    // An entry's row and a row that does not exist both fail in the same way.
    EXPECT_FALSE(model->LoadGroupRecord(RowOf(L"Anna")));
    EXPECT_FALSE(model->LoadGroupRecord(42));
    ASSERT_TRUE(model->LoadGroupRecord(RowOf(L"[Sales]")));
    // After a success the store's current record is the group, and its members are counted there.
    // Sales has one, Anna, from the member line of the book.
    EXPECT_EQ(model->store().CurrentRecord()->Name(), L"Sales");
    EXPECT_EQ(model->store().CurrentRecord()->memberCount(), 1);
}

}  // namespace
