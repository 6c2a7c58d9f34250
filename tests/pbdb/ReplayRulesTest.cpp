// A book read from its log obeys the same rules as a book changed by calls:
// a group put again with members added after the ones it had (as the log
// writes every member added) is checked as strictly as any other put.
#include <gtest/gtest.h>

#include <algorithm>

#include "pbdb/core/Phonebook.h"
#include "pbdb/core/Result.h"

namespace {

using pbcore::Op;
using pbcore::Phonebook;
using pbcore::StoredRecord;

StoredRecord Record(uint16_t id, uint8_t kind, std::u16string name, std::vector<uint16_t> members = {}) {
    StoredRecord r;
    r.id = id;
    r.kind = kind;
    r.texts[pbcore::kName] = name;
    if (kind == pbcore::kEntry) r.texts[pbcore::kFax] = name;
    r.members = std::move(members);
    return r;
}

// Entries 1 to 4, group 5 "G" holding 1 and 2, group 6 "H" empty.
Phonebook Book() {
    Phonebook book(pbcore::FileKind::Current);
    for (uint16_t id = 1; id <= 4; ++id) {
        std::u16string name = u"E";
        name.push_back(static_cast<char16_t>(u'0' + id));
        EXPECT_EQ(book.Apply({Op::kPut, Record(id, pbcore::kEntry, name)}), pbcore::kOk);
    }
    EXPECT_EQ(book.Apply({Op::kPut, Record(5, pbcore::kGroup, u"G", {1, 2})}), pbcore::kOk);
    EXPECT_EQ(book.Apply({Op::kPut, Record(6, pbcore::kGroup, u"H")}), pbcore::kOk);
    return book;
}

TEST(ReplayRules, AGroupPutAgainWithMoreMembersIsCheckedLikeAnyPut) {
    struct Case {
        const char* what;
        StoredRecord put;
        int32_t result;
        std::vector<uint16_t> membersAfter;
    };
    const Case cases[] = {
        {"one entry added", Record(5, pbcore::kGroup, u"G", {1, 2, 3}), pbcore::kOk, {1, 2, 3}},
        {"two entries added", Record(5, pbcore::kGroup, u"G", {1, 2, 3, 4}), pbcore::kOk, {1, 2, 3, 4}},
        {"a member listed again", Record(5, pbcore::kGroup, u"G", {1, 2, 1}), pbcore::kInvalid, {1, 2}},
        {"an added member twice", Record(5, pbcore::kGroup, u"G", {1, 2, 3, 3}), pbcore::kInvalid, {1, 2}},
        {"a group added", Record(5, pbcore::kGroup, u"G", {1, 2, 6}), pbcore::kInvalid, {1, 2}},
        {"the group itself added", Record(5, pbcore::kGroup, u"G", {1, 2, 5}), pbcore::kInvalid, {1, 2}},
        {"a missing id added", Record(5, pbcore::kGroup, u"G", {1, 2, 99}), pbcore::kInvalid, {1, 2}},
        {"renamed to another group's name", Record(5, pbcore::kGroup, u"H", {1, 2, 3}), pbcore::kDuplicate, {1, 2}},
        {"renamed as members are added", Record(5, pbcore::kGroup, u"K", {1, 2, 3}), pbcore::kOk, {1, 2, 3}},
        {"an entry given members", Record(1, pbcore::kEntry, u"E1", {2}), pbcore::kInvalid, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Phonebook book = Book();
        EXPECT_EQ(book.Apply({Op::kPut, c.put}), c.result);
        ASSERT_NE(book.Find(5), nullptr);
        EXPECT_EQ(book.Find(5)->members, c.membersAfter);
        // The membership counts follow: an entry that is a member cannot go,
        // one that is not can.
        for (uint16_t entry = 1; entry <= 4; ++entry) {
            const bool member = std::find(c.membersAfter.begin(), c.membersAfter.end(), entry) != c.membersAfter.end();
            Phonebook copy = book;
            Op remove{Op::kDelete, {}};
            remove.record.id = entry;
            EXPECT_EQ(copy.Apply(remove), member ? pbcore::kInvalid : pbcore::kOk) << "entry " << entry;
        }
    }
}

}  // namespace
