// Items from records and back, and the search text as fragments.
#include <gtest/gtest.h>

#include "store/PhonebookDB.h"
#include "tests/store/StoreFixture.h"

namespace {

class Records : public StoreFixture {};

std::vector<std::string> Fragments(const PhonebookDB& db, bool wide) {
    std::vector<std::string> out;
    for (const FragmentElement* e : db.FragmentList()) {
        if (!e->text) {
            out.push_back("<end>");
            continue;
        }
        if (wide) {
            std::wstring w(static_cast<const wchar_t*>(e->text));
            out.emplace_back(w.begin(), w.end());
        } else {
            out.emplace_back(static_cast<const char*>(e->text));
        }
    }
    return out;
}

TEST_F(Records, SearchTextBecomesLowerCaseFragments) {
    PhonebookDB db;
    const std::pair<const wchar_t*, std::vector<std::string>> cases[] = {
        {L"  Smith   Jo ", {"smith*", "jo*", "<end>"}},
        {L"a b", {"a*", "b*", "<end>"}},
        {L"a*", {"a*", "<end>"}},
        {L"*", {"<end>"}},
        {L"", {"<end>"}},
    };
    for (const auto& [text, expected] : cases) {
        db.SetSearchText(text);
        EXPECT_EQ(Fragments(db, true), expected) << testing::PrintToString(std::wstring(text));
    }
    db.SetSearchText(L"ÉLO");
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(db.FragmentList()[0]->text)), L"élo*");
    db.setUseWide(false);
    db.SetSearchText(std::wstring(40, L'x'));
    auto ansi = Fragments(db, false);
    ASSERT_EQ(ansi.size(), 2u);
    EXPECT_EQ(ansi[0], std::string(31, 'x'));  // cut to 31 bytes
}

TEST_F(Records, ItemsFromRecordsFollowTheSlotRules) {
    PhonebookDB db;
    StoreRecord record(true);
    db.InitRecord(record);
    ItemList items;

    record.Clear();
    record.setKind(kKindGroup);
    record.SetName(std::wstring(31, L'g'));
    db.AppendItemFromRecord(items, record);
    EXPECT_EQ(items[0]->GetText(PhonebookItem::kName), L"[" + std::wstring(31, L'g') + L"]");  // whole
    EXPECT_EQ(items[0]->kindCode, kKindCodeGroup);

    record.Clear();
    record.setKind(3);  // neither entry nor group: a group item
    record.SetName(L"Odd");
    db.AppendItemFromRecord(items, record);
    EXPECT_EQ(items[1]->GetText(PhonebookItem::kName), L"[Odd]");
    record.Clear();
    db.RecordFromItem(record, *items[1]);
    EXPECT_EQ(record.Name(), L"Odd");  // a group travels back without its brackets
    EXPECT_EQ(record.kind(), kKindGroup);

    record.Clear();
    record.setId(-2);
    record.SetName(L"Anna");
    record.SetExtra(kExtraMailbox, L" 007x");
    db.AppendItemFromRecord(items, record);
    EXPECT_EQ(items[2]->mailbox, 7u);
    EXPECT_EQ(items[2]->id, 0xFFFFFFFEu);  // sign-extended
    EXPECT_EQ(items[2]->kindCode, kKindCodeEntry);

    const std::pair<uint32_t, const wchar_t*> mailboxes[] = {{7, L"007"}, {1234, L"123"}, {0, L""}, {42, L"042"}};
    for (auto [mailbox, stored] : mailboxes) {
        items[2]->mailbox = mailbox;
        record.Clear();
        db.RecordFromItem(record, *items[2]);
        EXPECT_EQ(record.Extra(kExtraMailbox), stored);
        EXPECT_EQ(record.id(), -2);
    }
    items[2]->SetText(PhonebookItem::kName, std::wstring(40, L'n'));  // the record keeps 31
    record.Clear();
    db.RecordFromItem(record, *items[2]);
    EXPECT_EQ(record.Name(), std::wstring(31, L'n'));
}

}  // namespace
