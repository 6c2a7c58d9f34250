// The store against the real storage library, on real files of the three kinds.
#include <gtest/gtest.h>

#include <functional>

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/TextFormat.h"
#include "store/PhonebookDB.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"
#include "tests/store/StoreFixture.h"

namespace ts = testing_support;

namespace {

class Store : public StoreFixture {
protected:
    // A phonebook file made by the storage tool: kind cpb2, cpb or pb.
    std::wstring MakeBook(const wchar_t* name, const wchar_t* kind, int entries = 0, int groups = 0) {
        std::wstring path = folder.File(name);
        std::wstring args = entries > 0 ? L"sample \"" + path + L"\" " + std::to_wstring(entries) + L" " +
                                              std::to_wstring(groups) + L" " + kind
                                        : L"create \"" + path + L"\" " + kind;
        std::string output;
        EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", args, &output), 0u) << output;
        return path;
    }
    bool OpenBook(PhonebookDB& db, const std::wstring& path, bool readOnly = false) {
        PrepareStore(db);
        return db.Open(path, {.readOnly = readOnly});
    }
    StoreResult Add(PhonebookDB& db, const std::wstring& name, const std::wstring& fax, bool messages = false,
                uint8_t kind = kKindEntry) {
        auto record = db.MakeRecord();
        record->setKind(kind);
        record->SetName(name);
        record->SetFax(fax);
        return db.AddEntry(*record, messages);
    }
    std::vector<std::wstring> Names(PhonebookDB& db, const std::wstring& search, bool groups = true) {
        ItemList items;
        db.SetSearchText(search);
        db.ListEntries(items, groups);
        std::vector<std::wstring> names;
        for (auto& item : items) names.push_back(item->GetText(PhonebookItem::kName));
        return names;
    }
};

TEST_F(Store, OpensEachKindThroughItsFamilyWithItsLimit) {
    struct Case {
        const wchar_t* file;
        const wchar_t* kind;
        bool wide;
        bool current;
        int limit;
    } cases[] = {
        {L"a.cpb2", L"cpb2", true, true, 2500},
        {L"a.cpb", L"cpb", true, false, 1000},
        {L"a.pb", L"pb", false, false, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ts::Narrow(c.file));
        std::wstring path = MakeBook(c.file, c.kind, 3, 1);
        PhonebookDB db;
        ASSERT_TRUE(OpenBook(db, path));
        EXPECT_EQ(db.useWide(), c.wide);
        EXPECT_EQ(db.currentFormat(), c.current);
        EXPECT_EQ(db.entryLimit(), c.limit);
        EXPECT_FALSE(db.readOnly());
        EXPECT_EQ(db.path(), path);
        EXPECT_TRUE(db.IsFileOpen());
        EXPECT_EQ(Names(db, L"").size(), 4u);
        db.Close();
        EXPECT_FALSE(db.IsFileOpen());
        // Closed means closed: the file can go.
        EXPECT_TRUE(::DeleteFileW(path.c_str()));
    }
}

TEST_F(Store, AFileThatCannotBeWrittenOpensReadOnlyWithoutAMessage) {
    std::wstring path = MakeBook(L"locked.cpb2", L"cpb2", 2);
    // Another program reads it and lets nobody write meanwhile.
    HANDLE reader = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    PhonebookDB db;
    EXPECT_TRUE(OpenBook(db, path));
    EXPECT_TRUE(db.readOnly());
    EXPECT_EQ(Names(db, L"").size(), 2u);
    EXPECT_NE(Add(db, L"New", L"1"), StoreOutcome::kOk);
    db.Close();
    ::CloseHandle(reader);
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(driver.captions().size(), 0u);
}

TEST_F(Store, AFailedOpenNamesThePathAndLeavesNothingOpen) {
    const std::wstring notABook = folder.File(L"notes.cpb2");
    HANDLE f = ::CreateFileW(notABook.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ::WriteFile(f, "just text, not a phonebook", 26, nullptr, nullptr);
    ::CloseHandle(f);
    for (const std::wstring& path : {folder.File(L"missing.cpb2"), notABook, std::wstring()}) {
        PhonebookDB db;
        ResultDialogSeen seen = ExpectResultDialog();
        EXPECT_FALSE(OpenBook(db, path));
        EXPECT_EQ(seen->text, cvn::FormatText(app::Text(txt::OpenFailed), {path}));
        EXPECT_EQ(seen->owner, owner.hwnd());
        EXPECT_TRUE(db.path().empty());
        EXPECT_TRUE(db.readOnly());
        EXPECT_FALSE(db.IsFileOpen());
    }
    EXPECT_TRUE(::DeleteFileW(notABook.c_str()));  // not held open, not changed
}

TEST_F(Store, CreatingGivesAnOpenWritableCurrentBook) {
    PhonebookDB db;
    PrepareStore(db);
    std::wstring path = folder.File(L"new.cpb2");
    ASSERT_TRUE(db.Create(path));
    EXPECT_TRUE(db.useWide());
    EXPECT_FALSE(db.readOnly());
    // A store that never opened a file: the new book is not "full".
    EXPECT_TRUE(db.currentFormat());
    EXPECT_EQ(db.entryLimit(), 2500);
    EXPECT_FALSE(db.IsAtEntryLimit(0, true));
    EXPECT_EQ(Add(db, L"Anna", L"030 1"), StoreOutcome::kOk);
    EXPECT_FALSE(db.Create(L""));
}

TEST_F(Store, ListsBySearchText) {
    std::wstring path = folder.File(L"search.cpb2");
    PhonebookDB db;
    PrepareStore(db);
    ASSERT_TRUE(db.Create(path));
    Add(db, L"Éloïse Martin", L"+49 (0)30 1234-5");
    Add(db, L"Bob Smith", L"0711 99");
    Add(db, L"Sales", L"", false, kKindGroup);
    EXPECT_EQ(Names(db, L"").size(), 3u);
    EXPECT_EQ(Names(db, L"elo"), std::vector<std::wstring>{L"Éloïse Martin"});
    EXPECT_EQ(Names(db, L"  smith   bo "), std::vector<std::wstring>{L"Bob Smith"});
    EXPECT_EQ(Names(db, L"030"), std::vector<std::wstring>{L"Éloïse Martin"});
    EXPECT_EQ(Names(db, L"sal"), std::vector<std::wstring>{L"[Sales]"});
    EXPECT_TRUE(Names(db, L"sal", false).empty());
    EXPECT_TRUE(Names(db, L"zzz").empty());
}

TEST_F(Store, DuplicatesAndAFullBookAreReportedOnce) {
    std::wstring path = MakeBook(L"full.pb", L"pb", 999, 1);  // 1000 records: full
    PhonebookDB db;
    ASSERT_TRUE(OpenBook(db, path));
    ResultDialogSeen full = ExpectResultDialog();
    EXPECT_EQ(Add(db, L"One More", L"123", true), StoreOutcome::kFull);
    EXPECT_EQ(full->caption, app::Text(txt::PhonebookFullTitle));
    EXPECT_EQ(full->text, cvn::FormatText(app::Text(txt::PhonebookFull), {1000u}));
    EXPECT_EQ(Add(db, L"One More", L"123", false), StoreOutcome::kFull);
    EXPECT_TRUE(db.IsAtEntryLimit(1000, false));
    EXPECT_FALSE(db.IsAtEntryLimit(999, true));

    PhonebookDB wide;
    PrepareStore(wide);
    ASSERT_TRUE(wide.Create(folder.File(L"dup.cpb2")));
    ASSERT_EQ(Add(wide, L"Anna", L"030 1"), StoreOutcome::kOk);
    ResultDialogSeen entry = ExpectResultDialog();
    EXPECT_EQ(Add(wide, L"Anna", L"030 1", true), StoreOutcome::kDuplicate);
    EXPECT_EQ(entry->caption, app::Text(txt::DuplicateEntryTitle));
    EXPECT_EQ(entry->text, cvn::FormatText(app::Text(txt::DuplicateEntry), {L"Anna", L"030 1"}));
    EXPECT_EQ(Add(wide, L"Anna", L"030 2"), StoreOutcome::kOk);  // another fax number is another entry
    EXPECT_EQ(Add(wide, L"Anna", L"030 1", false), StoreOutcome::kDuplicate);
    EXPECT_EQ(driver.pending(), 0u);
}

TEST_F(Store, ChangesAnEntryAndRefusesATakenName) {
    PhonebookDB db;
    PrepareStore(db);
    ASSERT_TRUE(db.Create(folder.File(L"modify.cpb2")));
    Add(db, L"Anna", L"1");
    Add(db, L"Bert", L"2");
    auto record = db.MakeRecord();
    ASSERT_EQ(db.GetEntry(*record, L"Anna", L"1", kIdByName), StoreOutcome::kOk);
    record->SetExtra(kExtraOrganization, L"Acme");
    EXPECT_EQ(db.ModifyEntry(static_cast<uint16_t>(record->id()), *record), StoreOutcome::kOk);
    auto again = db.MakeRecord();
    ASSERT_EQ(db.GetEntry(*again, L"", L"", static_cast<uint16_t>(record->id())), StoreOutcome::kOk);
    EXPECT_EQ(again->Extra(kExtraOrganization), L"Acme");

    record->SetName(L"Bert");
    record->SetFax(L"2");
    EXPECT_EQ(db.ModifyEntry(static_cast<uint16_t>(record->id()), *record), StoreOutcome::kDuplicate);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].owner, owner.hwnd());
    EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::DuplicateEntryTitle));
    EXPECT_EQ(seams.boxes[0].flags & (MB_ICONMASK | MB_TYPEMASK), static_cast<UINT>(MB_ICONWARNING | MB_OK));
    EXPECT_EQ(seams.beeps, std::vector<UINT>{MB_ICONWARNING});
}

TEST_F(Store, RemovesAfterAskingOnceAndSkipsWhatIsGone) {
    PhonebookDB db;
    PrepareStore(db);
    ASSERT_TRUE(db.Create(folder.File(L"remove.cpb2")));
    for (auto [name, fax] : {std::pair{L"A", L"1"}, {L"B", L"2"}, {L"C", L"3"}}) Add(db, name, fax);
    Add(db, L"Friends", L"", false, kKindGroup);
    auto itemsOf = [&](std::vector<std::wstring> names) {
        ItemList all;
        db.SetSearchText(L"");
        db.ListEntries(all, true);
        ItemList chosen;
        for (auto& item : all)
            for (auto& n : names)
                if (item->GetText(PhonebookItem::kName) == n) chosen.push_back(item);
        return chosen;
    };

    // Many, cancelled: nothing goes.
    ItemList items = itemsOf({L"A", L"B", L"C"});
    std::vector<RowMark> rows{{0, false}, {1, false}, {2, false}};
    seams.Answer(IDCANCEL);
    db.RemoveItems(items, rows);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::ConfirmDeleteMany), {3}));
    EXPECT_EQ(seams.boxes[0].flags, static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | app::MessageBoxReading()));
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(Names(db, L"").size(), 4u);

    // Many, confirmed once; one of them went meanwhile and is skipped.
    items = itemsOf({L"A", L"B", L"C"});
    rows = {{0, false}, {1, false}, {2, false}};
    ASSERT_EQ(db.RemoveEntry(static_cast<uint16_t>(items[1]->id)), StoreOutcome::kOk);
    seams.boxes.clear();
    db.RemoveItems(items, rows);
    EXPECT_EQ(seams.boxes.size(), 1u);
    EXPECT_TRUE(rows[0].removed);
    EXPECT_FALSE(rows[1].removed);
    EXPECT_TRUE(rows[2].removed);

    // One group: asked by its bare name.
    items = itemsOf({L"[Friends]"});
    rows = {{5, false}};
    seams.boxes.clear();
    db.RemoveItems(items, rows);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::ConfirmDeleteOneTitle));
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::ConfirmDeleteGroup), {L"Friends"}));
    EXPECT_TRUE(rows[0].removed);
    EXPECT_TRUE(Names(db, L"").empty());
}

TEST_F(Store, GroupsTheirNamesAndMembers) {
    PhonebookDB db;
    PrepareStore(db);
    ASSERT_TRUE(db.Create(folder.File(L"groups.cpb2")));
    Add(db, L"Anna", L"1");
    Add(db, L"Bert", L"2");
    Add(db, L"Cleo", L"3");

    std::wstring name = L"[Team]";
    uint16_t team = 0;
    ASSERT_TRUE(db.AddGroup(name, &team, true));
    EXPECT_NE(team, 0);
    EXPECT_EQ(db.CurrentRecord()->Name(), L"Team");
    EXPECT_TRUE(db.AddToGroup(team, L"Anna", L"1"));
    EXPECT_TRUE(db.AddToGroup(team, L"Bert", L"2"));
    EXPECT_FALSE(db.AddToGroup(team, L"Nobody", L"9"));
    // An entry stored without a fax number: the library finds it by its name
    // alone, and still this call never adds it.
    ASSERT_EQ(Add(db, L"Dora", L""), StoreOutcome::kOk);
    auto dora = db.MakeRecord();
    ASSERT_EQ(db.GetEntry(*dora, L"Dora", L"", kIdByName), StoreOutcome::kOk);
    EXPECT_FALSE(db.AddToGroup(team, L"Dora", L""));
    EXPECT_EQ(db.CurrentRecord()->memberCount(), 2);

    std::wstring generated;
    uint16_t other = 0;
    ASSERT_TRUE(db.AddGroup(generated, &other, true));
    EXPECT_EQ(generated, app::Text(txt::NewGroup));
    std::wstring stored = db.CurrentRecord()->Name();
    ASSERT_GT(stored.size(), generated.size());
    EXPECT_EQ(stored.substr(0, generated.size()), generated);
    EXPECT_NE(stored.substr(generated.size()).find_first_not_of(L"0123456789"), 0u);

    // This library takes no group as a member of another. (The store's own
    // rules for a group found by name and fax, or listed among the members,
    // need a library that allows them: see the scripted libraries' tests.)
    EXPECT_NE(db.CallAddToGroup(team, other), StoreOutcome::kOk);
    ASSERT_TRUE(db.LoadGroup(team));
    EXPECT_EQ(db.CurrentRecord()->memberCount(), 2);

    // A removed entry leaves its group; the others stay listed.
    ItemList members;
    auto anna = db.MakeRecord();
    ASSERT_EQ(db.GetEntry(*anna, L"Anna", L"1", kIdByName), StoreOutcome::kOk);
    ASSERT_EQ(db.RemoveEntry(static_cast<uint16_t>(anna->id())), StoreOutcome::kOk);
    ASSERT_TRUE(db.LoadGroup(team));
    EXPECT_EQ(db.CurrentRecord()->memberCount(), 1);
    db.ListGroupMembers(members);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->GetText(PhonebookItem::kName), L"Bert");

    // Renaming onto a taken name: refused, and the current record keeps it.
    ASSERT_TRUE(db.LoadGroup(team));
    EXPECT_FALSE(db.RenameGroup(stored));
    ASSERT_FALSE(seams.boxes.empty());
    EXPECT_EQ(seams.boxes.back().text, cvn::FormatText(app::Text(txt::DuplicateGroup), {stored}));
    EXPECT_EQ(db.CurrentRecord()->Name(), stored);
    ASSERT_TRUE(db.LoadGroup(team));
    EXPECT_EQ(db.CurrentRecord()->Name(), L"Team");
    EXPECT_TRUE(db.RenameGroup(L"[Crew]"));
    ASSERT_TRUE(db.LoadGroup(team));
    EXPECT_EQ(db.CurrentRecord()->Name(), L"Crew");

    EXPECT_FALSE(db.AddGroupMembers(team, ItemList{}));
    ItemList cleo;
    auto record = db.MakeRecord();
    ASSERT_EQ(db.GetEntry(*record, L"Cleo", L"3", kIdByName), StoreOutcome::kOk);
    db.AppendItemFromRecord(cleo, *record);
    EXPECT_TRUE(db.AddGroupMembers(team, cleo));
    EXPECT_EQ(db.CurrentRecord()->memberCount(), 2);
    EXPECT_FALSE(db.LoadGroup(4321));
}

TEST_F(Store, TellsItsReporterWhatItRefusesAndAsks) {
    // An old wide book and an ANSI book, both full at 1000 records, and a
    // current book with room.
    PhonebookDB oldWide, ansi, current;
    ASSERT_TRUE(OpenBook(oldWide, MakeBook(L"full.cpb", L"cpb", 999, 1)));
    ASSERT_TRUE(OpenBook(ansi, MakeBook(L"full.pb", L"pb", 999, 1)));
    for (PhonebookDB* db : {&oldWide, &ansi, &current}) PrepareRecordedStore(*db);
    ASSERT_TRUE(current.Create(folder.File(L"room.cpb2")));
    ASSERT_EQ(Add(current, L"Anna", L"030 1"), StoreOutcome::kOk);
    ASSERT_EQ(Add(current, L"Sales", L"", false, kKindGroup), StoreOutcome::kOk);
    ASSERT_EQ(Add(current, L"Crew", L"", false, kKindGroup), StoreOutcome::kOk);
    ItemList anna;
    current.SetSearchText(L"anna");
    current.ListEntries(anna, false);
    ASSERT_EQ(anna.size(), 1u);
    std::vector<RowMark> row{{0, false}};

    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<std::wstring> said;
    } cases[] = {
        // Only a wide book falls back to a box when the message window cannot be made.
        {"full, old wide book", [&] { Add(oldWide, L"One More", L"1", true); }, {L"BookFull 1000|box"}},
        {"full, ANSI book", [&] { Add(ansi, L"One More", L"1", true); }, {L"BookFull 1000|no box"}},
        {"at the limit", [&] { ansi.IsAtEntryLimit(1000, true); }, {L"BookFull 1000|no box"}},
        {"not told", [&] { Add(current, L"Anna", L"030 1", false); }, {}},
        {"duplicate entry", [&] { Add(current, L"Anna", L"030 1", true); }, {L"DuplicateNotAdded entry Anna|030 1|wide"}},
        {"duplicate group", [&] { Add(current, L"Sales", L"", true, kKindGroup); },
         {L"DuplicateNotAdded group Sales|wide"}},
        {"group renamed onto a taken name",
         [&] {
             auto crew = current.MakeRecord();
             ASSERT_EQ(current.GetEntry(*crew, L"Crew", L"", kIdByName), StoreOutcome::kOk);
             ASSERT_TRUE(current.LoadGroup(static_cast<uint16_t>(crew->id())));
             EXPECT_FALSE(current.RenameGroup(L"[Sales]"));
         },
         {L"GroupNotRenamed Sales|duplicate"}},
        {"one row, the user says no",
         [&] {
             reported.answers = {false};
             ItemList items = anna;
             current.RemoveItems(items, row);
             EXPECT_FALSE(row[0].removed);
         },
         {L"ConfirmRemoveOne entry Anna|030 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reported.calls.clear();
        c.act();
        EXPECT_EQ(reported.calls, c.said);
    }
    EXPECT_EQ(Names(current, L"anna"), std::vector<std::wstring>{L"Anna"});
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(seams.beeps.empty());
}

TEST_F(Store, AnsiBookKeepsTextsOfItsCodePage) {
    std::wstring path = MakeBook(L"ansi.pb", L"pb");
    PhonebookDB db;
    ASSERT_TRUE(OpenBook(db, path));
    ASSERT_FALSE(db.useWide());
    ASSERT_EQ(Add(db, L"Jürgen Weiß", L"030 1"), StoreOutcome::kOk);
    EXPECT_EQ(Names(db, L"jür"), std::vector<std::wstring>{L"Jürgen Weiß"});
    auto record = db.MakeRecord();
    EXPECT_EQ(db.GetEntry(*record, L"Jürgen Weiß", L"030 1", kIdByName), StoreOutcome::kOk);
}

}  // namespace
