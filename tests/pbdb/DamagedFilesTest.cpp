// Files that are not phonebooks, or whose header or snapshot cannot be read,
// are refused by both families: a non-zero result, no crash, nothing
// written. A file whose only damage is its last change opens without that
// change. (Damage further back: DamageInTheMiddleTest.cpp.)
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "pbdb/core/Codec.h"
#include "pbdb/core/Crc32.h"
#include "tests/pbdb/PbdbFixture.h"

namespace pbdb_test {
namespace {

using pbcore::FileKind;
using Bytes = std::vector<uint8_t>;

// Copies with memcpy so that `at` needs no alignment; the bytes go in the machine's own order and
// nothing checks that at + 4 stays inside the buffer, so the caller must.
void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
uint32_t Get32(const Bytes& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
// Seals a frame or slot again after a change, as a forger would.
void Reseal(Bytes& b, size_t at, size_t length) { Put32(b, at + length - 4, pbcore::Crc32(b.data() + at, length - 4)); }

// Fills in just the fields given and checks none of them, so a case can ask for an id, kind or
// member list that breaks the rules.
pbcore::StoredRecord Rec(uint16_t id, uint8_t kind, std::u16string name, std::u16string fax = u"",
                        std::vector<uint16_t> members = {}) {
    pbcore::StoredRecord r;
    r.id = id;
    r.kind = kind;
    r.texts[pbcore::kName] = std::move(name);
    r.texts[pbcore::kFax] = std::move(fax);
    r.members = std::move(members);
    return r;
}

// A file made of the header and a snapshot of the given records, exactly
// as written, whether or not the library would ever write them.
Bytes Forged(FileKind kind, const std::vector<pbcore::StoredRecord>& records, uint16_t nextId = 100) {
    // The space before the log starts out as zeros and one slot is written at its front, so the
    // second header slot stays blank.
    Bytes image(pbcore::kLogStart, 0);
    // kLogStart is the offset the header points to, and the snapshot is appended at exactly that
    // place below.
    const auto slot = pbcore::EncodeSlot({kind, 2, pbcore::kLogStart, 77});
    std::memcpy(image.data(), slot.data(), slot.size());
    pbcore::Frame snapshot{2, 0, nextId, {}};
    // Records go in as given and in the order given, duplicates included.
    for (const auto& r : records) snapshot.ops.push_back({pbcore::Op::kPut, r});
    // EncodeFrame gives the frame a good checksum, so a forged file is refused for what its
    // records say and not for a broken seal.
    const Bytes frame = pbcore::EncodeFrame(snapshot, kind);
    image.insert(image.end(), frame.begin(), frame.end());
    return image;
}

// Every file ever written carries these checksums: the fast loops (eight
// bytes a step, and the processor's carry-less multiplication where it has
// it) must give what the plain byte-wise CRC-32 gives, at every length and
// alignment.
TEST(Checksum, IsTheStandardCrc32AtEveryLengthAndAlignment) {
    // The usual CRC-32 check input; a char list has no terminator, so sizeof gives the nine digits
    // and nothing more.
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(pbcore::Crc32(check, sizeof(check)), 0xCBF43926u);
    // With no bytes the starting value and the final inversion cancel out, which leaves 0.
    EXPECT_EQ(pbcore::Crc32(check, 0), 0u);
    // The reference works one bit at a time with the reflected polynomial and shares no code with
    // the library, so a mistake there cannot hide here.
    auto byteWise = [](const uint8_t* data, size_t size) {
        uint32_t c = 0xFFFFFFFFu;
        for (size_t i = 0; i < size; ++i) {
            c ^= data[i];
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    Bytes data(1300);
    uint32_t seed = 12345;
    // Takes bits 16 to 23 of each step, as the low bits of such a generator repeat quickly. The
    // seed is fixed, so a failure repeats: the first step gives 3554416254, and so the byte 220.
    for (uint8_t& byte : data) byte = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    // Sixteen starts in a row meet each alignment within 16 bytes, wherever the vector's own
    // storage begins.
    for (size_t start = 0; start < 16; ++start) {
        // Lengths go up by one to 300, where the short loops and their leftovers matter, then by
        // 61: 300, 361, 422 and so on, which keeps the slow reference affordable.
        for (size_t length = 0; start + length <= data.size(); length += length < 300 ? 1 : 61) {
            const uint32_t expected = byteWise(data.data() + start, length);
            ASSERT_EQ(pbcore::Crc32Plain(data.data() + start, length), expected) << "from " << start << ", " << length;
            ASSERT_EQ(pbcore::Crc32(data.data() + start, length), expected) << "from " << start << ", " << length;
        }
    }
}

// Each test starts from a small intact book held as bytes in good_, with its frame offsets in
// frames_. Damage is done to copies of those bytes and written under another name, so the book at
// path_ stays whole for comparison.
class DamagedFiles : public testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.File(L"good.cpb2");
        pbtool::Book book(Lib());
        ASSERT_EQ(book.Create(path_), 0);
        pbtool::Item a = Entry(L"Anna", L"1");
        pbtool::Item b = Entry(L"Bob", L"2");
        pbtool::Item g = Group(L"Team");
        for (pbtool::Item* item : {&a, &b, &g}) ASSERT_EQ(book.Add(item), 0);
        // Comes after the adds because it uses the ids that Add filled into the items. It is also
        // the last frame, the one the last-change test damages.
        ASSERT_EQ(book.AddMember(static_cast<uint16_t>(g.id), static_cast<uint16_t>(a.id)), 0);
        // The book is still open here, so this relies on each change being in the file as soon as
        // its call returns.
        good_ = ReadBytes(path_);
        // Where each frame starts: the snapshot, then one per change.
        for (size_t at = pbcore::kLogStart; at + 8 <= good_.size(); at += Get32(good_, at + 4)) frames_.push_back(at);
        // One snapshot, three adds and one membership make five; the cases below index frames_ on
        // that basis.
        ASSERT_EQ(frames_.size(), 5u);
    }

    // Opens through both families, read-write and read-only; returns the
    // wide read-write result and checks the file was not touched.
    int32_t OpenEveryWay(const Bytes& image) {
        const std::wstring path = dir_.File(L"damaged.cpb2");
        WriteBytes(path, image);
        int32_t first = 0;
        for (uint8_t readOnly : {0, 1}) {
            pbdb::WideBook wide;
            int32_t result = 12345;
            Lib().wide.OpenPhonebook(&wide.h, path.c_str(), readOnly, &result);
            // The read-write pass runs first, so its wide result is the one the other three opens
            // are compared with.
            if (readOnly == 0) first = result;
            EXPECT_EQ(result, first);
            EXPECT_EQ(wide.open(), result == 0);
            // The wide handle is still open at this point, so for an intact book both families
            // hold the same file at once.
            pbdb::AnsiBook ansi;
            // Narrows the path one character at a time, which works as long as the temporary
            // folder's path is plain ASCII.
            Lib().ansi.OpenPhonebook(&ansi.h, std::string(path.begin(), path.end()).c_str(), readOnly, &result);
            EXPECT_EQ(result, first);
        }
        EXPECT_EQ(ReadBytes(path), image) << "the file was written to";
        return first;
    }

    testing_support::TempFolder dir_;
    std::wstring path_;
    Bytes good_;
    // frames_[0] is the snapshot and frames_[k] the k-th change, so frames_[4] is Anna joining
    // Team.
    std::vector<size_t> frames_;
};

TEST_F(DamagedFiles, AreRefused) {
    // Frames lie end to end, so the distance to the next one is the snapshot's full length,
    // checksum included, as Reseal needs it.
    const size_t snapshotLength = frames_[1] - frames_[0];
    std::vector<std::pair<const char*, std::function<Bytes()>>> cases = {
        {"empty file", [] { return Bytes{}; }},
        {"a few bytes", [] { return Bytes{'C', 'V', 'P', 'B'}; }},
        {"random bytes", [] {
             Bytes b(8192);
             uint32_t x = 12345;
             for (uint8_t& v : b) v = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 16);
             return b;
         }},
        {"zeros", [] { return Bytes(4096, 0); }},
        {"a text file", [] {
             std::string text = "entry;Anna;1;;;;\r\nentry;Bob;2;;;;\r\n";
             return Bytes(text.begin(), text.end());
         }},
        {"another program: the library itself", [] {
             return ReadBytes(testing_support::BinFolder() + L"cvnpbdb.dll");
         }},
        {"only the header", [&] { return Bytes(good_.begin(), good_.begin() + pbcore::kLogStart); }},
        {"cut inside the snapshot", [&] { return Bytes(good_.begin(), good_.begin() + frames_[0] + 10); }},
        {"header checksum wrong", [&] { Bytes b = good_; b[9] ^= 1; return b; }},
        {"header pointing past the end", [&] {
             Bytes b = good_;
             // Offset 16 of the slot holds where the log starts. The slot is sealed again so that
             // the bad offset, not the checksum, is what gets the file refused.
             Put32(b, 16, static_cast<uint32_t>(b.size() + 64));
             Reseal(b, 0, pbcore::kSlotBytes);
             return b;
         }},
        {"header pointing into a frame", [&] {
             Bytes b = good_;
             // Four bytes into the second change lies its length field, so no frame signature is
             // found there.
             Put32(b, 16, static_cast<uint32_t>(frames_[2] + 4));
             Reseal(b, 0, pbcore::kSlotBytes);
             return b;
         }},
        {"header of an unknown kind", [&] { Bytes b = good_; b[4] = 9; Reseal(b, 0, pbcore::kSlotBytes); return b; }},
        {"version that does not fit the kind", [&] { Bytes b = good_; b[6] = 1; Reseal(b, 0, pbcore::kSlotBytes); return b; }},
        {"two header slots of one epoch", [&] {
             Bytes b = good_;
             // The copy has the same epoch as the first slot, and the changed file id makes the
             // two disagree, so nothing tells which one to follow.
             std::memcpy(b.data() + pbcore::kSlotSize, b.data(), pbcore::kSlotBytes);
             b[pbcore::kSlotSize + 24] ^= 1;  // another file id
             Reseal(b, pbcore::kSlotSize, pbcore::kSlotBytes);
             return b;
         }},
        {"snapshot claims more records than it holds", [&] {
             Bytes b = good_;
             // Raises the record count by one without adding a record; the new seal makes the
             // count itself the fault.
             b[frames_[0] + 18] += 1;
             Reseal(b, frames_[0], snapshotLength);
             return b;
         }},
        {"frame length running past the end", [&] {
             Bytes b = good_;
             // The frame begins at kLogStart, so a length equal to the whole file ends kLogStart
             // bytes past the end. It is not resealed, as its checksum would lie outside the
             // buffer.
             Put32(b, frames_[0] + 4, static_cast<uint32_t>(b.size()));
             return b;
         }},
        {"name longer than its field", [] {
             return Forged(FileKind::Current, {Rec(1, pbcore::kEntry, std::u16string(32, u'x'))});
         }},
        {"name with a terminator inside", [] {
             // The length 5 is passed because a plain literal would stop at the zero and give the
             // valid name "An".
             return Forged(FileKind::Current, {Rec(1, pbcore::kEntry, std::u16string(u"An\0na", 5))});
         }},
        {"8-bit file with a unit above 255", [] { return Forged(FileKind::Eight, {Rec(1, pbcore::kEntry, u"\u0100")}); }},
        {"member that does not exist", [] {
             // Member 1 exists and is an entry, so the refusal rests on 9 alone.
             return Forged(FileKind::Current, {Rec(1, pbcore::kEntry, u"A"), Rec(2, pbcore::kGroup, u"G", u"", {1, 9})});
         }},
        {"a group as a member", [] {
             return Forged(FileKind::Current, {Rec(1, pbcore::kGroup, u"H"), Rec(2, pbcore::kGroup, u"G", u"", {1})});
         }},
        {"members of an entry", [] {
             return Forged(FileKind::Current, {Rec(1, pbcore::kEntry, u"A"), Rec(2, pbcore::kEntry, u"B", u"", {1})});
         }},
        {"one member twice", [] {
             return Forged(FileKind::Current, {Rec(1, pbcore::kEntry, u"A"), Rec(2, pbcore::kGroup, u"G", u"", {1, 1})});
         }},
        {"two entries with one name and fax number", [] {
             // Entries clash on name and fax number together; the records of the limit case below
             // share a name but differ in fax.
             return Forged(FileKind::Current, {Rec(1, pbcore::kEntry, u"A", u"1"), Rec(2, pbcore::kEntry, u"A", u"1")});
         }},
        {"two groups with one name", [] {
             return Forged(FileKind::Current, {Rec(1, pbcore::kGroup, u"G"), Rec(2, pbcore::kGroup, u"G")});
         }},
        {"one id twice", [] {
             return Forged(FileKind::Current, {Rec(1, pbcore::kEntry, u"A"), Rec(1, pbcore::kEntry, u"B")});
         }},
        {"id 0", [] { return Forged(FileKind::Current, {Rec(0, pbcore::kEntry, u"A")}); }},
        {"id past the signed range", [] { return Forged(FileKind::Current, {Rec(0x8000, pbcore::kEntry, u"A")}); }},
        {"kind neither entry nor group", [] { return Forged(FileKind::Current, {Rec(1, 3, u"A")}); }},
        {"more records than the limit", [] {
             std::vector<pbcore::StoredRecord> records;
             for (uint16_t i = 1; i <= 1001; ++i) {
                 // Each fax is the single unit i, so no two records are duplicates and their
                 // number is what is wrong. Units past 255 would not fit an 8-bit file.
                 std::u16string fax(1, static_cast<char16_t>(i));
                 records.push_back(Rec(i, pbcore::kEntry, u"P", fax));
             }
             // The counter is given as 1002, above the highest id, since the default of 100 would
             // be a second fault.
             return Forged(FileKind::Older, records, 1002);
         }},
        {"id counter out of range", [] { return Forged(FileKind::Current, {Rec(1, pbcore::kEntry, u"A")}, 0); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        const int32_t result = OpenEveryWay(make());
        // Full and duplicate are results of their own, so even the files with too many records or
        // with duplicates must be refused with some other code.
        EXPECT_TRUE(result != 0 && result != pbdb::kPbFull && result != pbdb::kPbDuplicate) << result;
    }
    // The forger's own work is sound: the same file unforged opens.
    EXPECT_EQ(OpenEveryWay(Forged(FileKind::Current, {Rec(1, pbcore::kEntry, u"A"), Rec(2, pbcore::kGroup, u"G", u"", {1})})), 0);
    // Also shows that opening an intact book for writing leaves its bytes alone, as OpenEveryWay
    // compares them.
    EXPECT_EQ(OpenEveryWay(good_), 0);
}

TEST_F(DamagedFiles, OnlyTheLastChangeDamagedOpensWithoutIt) {
    // The expected state comes from the same book cut just before its last frame: Anna, Bob and an
    // empty Team.
    const std::wstring stateBefore = [&] {
        WriteBytes(dir_.File(L"before.cpb2"), Bytes(good_.begin(), good_.begin() + frames_.back()));
        return DumpOf(dir_.File(L"before.cpb2"));
    }();
    // If the last change did not show in a dump, the comparisons below would pass without proving
    // anything.
    ASSERT_NE(stateBefore, DumpOf(path_));
    Bytes flipped = good_;
    flipped[frames_.back() + 26] ^= 0x01;
    // Three bytes fewer cut into the four-byte checksum that ends the frame.
    Bytes cut(good_.begin(), good_.end() - 3);
    Bytes garbage = good_;
    // Starts like a frame, with the signature FRM1 and a length of 255, but just 11 bytes are
    // there.
    garbage.insert(garbage.end(), {0x46, 0x52, 0x4D, 0x31, 0xFF, 0, 0, 0, 1, 2, 3});
    for (const Bytes* image : {&flipped, &cut}) {
        WriteBytes(dir_.File(L"last.cpb2"), *image);
        EXPECT_EQ(DumpOf(dir_.File(L"last.cpb2")), stateBefore);
    }
    WriteBytes(dir_.File(L"last.cpb2"), garbage);
    // All the real changes are whole here, so the full book is expected, with Anna in Team.
    EXPECT_EQ(DumpOf(dir_.File(L"last.cpb2")), DumpOf(path_));

    // The next change replaces the torn bytes and is read back after it.
    WriteBytes(dir_.File(L"last.cpb2"), flipped);
    pbtool::Book book(Lib());
    ASSERT_EQ(book.Open(dir_.File(L"last.cpb2"), false), 0);
    pbtool::Item c = Entry(L"Carl", L"3");
    ASSERT_EQ(book.Add(&c), 0);
    // Carl gets id 4 after Anna, Bob and Team. The unchanged text before his line shows that the
    // damaged membership did not come back.
    EXPECT_EQ(DumpOf(dir_.File(L"last.cpb2")), stateBefore + L"4|1|Carl|3|||||\n");
}

}  // namespace
}  // namespace pbdb_test
