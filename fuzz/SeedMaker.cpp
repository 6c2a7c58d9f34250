// First inputs of the storage fuzzers, as the library writes files:
//   pbdb_seed_maker FOLDER             small books of each kind (empty, a
//       group and members, changes after the snapshot, a torn last change),
//       and books at full size: 2500 records with groups of many members, a
//       long log of changes, the same torn, damaged in the middle, without
//       its header, compacted to a snapshot at the end of the log, and a
//       small tail of frame headers that claim every byte to the end;
//   pbdb_seed_maker --tail BYTES FILE  a book followed by BYTES of such
//       frame headers: the slow input of a reader that decodes a frame at
//       every place (kept as a generator, not as megabytes of file).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pbdb/core/CleanImage.h"
#include "pbdb/core/Codec.h"
#include "pbdb/core/DurableMark.h"
#include "pbdb/core/Phonebook.h"

namespace {

using pbcore::FileKind;

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void Put32(std::vector<uint8_t>& image, size_t at, uint32_t v) { std::memcpy(image.data() + at, &v, 4); }

std::u16string Text(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

pbcore::StoredRecord Entry(const std::u16string& name, const std::u16string& fax) {
    pbcore::StoredRecord r;
    r.texts[pbcore::kName] = name;
    r.texts[pbcore::kFax] = fax;
    r.texts[pbcore::kFirstExtra] = u"Org";
    return r;
}

// An entry as users fill them in: every field, some near their limits, and
// letters beyond ASCII where the kind holds them.
pbcore::StoredRecord FullEntry(int n, FileKind kind) {
    const bool wide = pbcore::IsUtf16(kind);
    pbcore::StoredRecord r;
    std::u16string name = Text("Contact " + std::to_string(n) + " ");
    name += wide ? (n % 3 == 0 ? u"\u05D3\u05D5\u05D3 \u05DB\u05D4\u05DF" : u"M\u00FCller-\u0141ukasz")
                 : u"M\u00FCller-Lef\u00E8vre";
    r.texts[pbcore::kName] = name.substr(0, pbcore::kTextLimits[pbcore::kName]);
    r.texts[pbcore::kFax] = Text("+49 (0)30 " + std::to_string(1000000 + n * 7) + "-" + std::to_string(n % 100));
    r.texts[pbcore::kFirstExtra] = Text("Organization number " + std::to_string(n % 97) + " of the region, department " +
                                        std::to_string(n % 13));
    r.texts[pbcore::kFirstExtra + 2] = Text(std::to_string(n % 1000));
    r.texts[pbcore::kFirstExtra + 3] = Text("+49 30 " + std::to_string(2000000 + n));
    r.texts[pbcore::kFirstExtra + 4] = Text("contact." + std::to_string(n) + "@organization-" + std::to_string(n % 97) +
                                            ".example");
    return r;
}

pbcore::StoredRecord Group(const std::string& name) {
    pbcore::StoredRecord g;
    g.kind = pbcore::kGroup;
    g.texts[pbcore::kName] = Text(name);
    return g;
}

// A file written change by change, as the library appends them.
class Log {
public:
    explicit Log(FileKind kind) : kind_(kind), book_(kind), image_(pbcore::EmptyFileImage(kind, 42)) {}

    void Append(const pbcore::Change& change) {
        for (const pbcore::Op& op : change.ops) {
            if (book_.Apply(op) != 0) std::abort();  // the seeds are books the library would write
        }
        book_.SetNextId(change.nextId);
        const std::vector<uint8_t> frame = pbcore::EncodeFrame({epoch_, seq_++, change.nextId, change.ops}, kind_);
        starts_.push_back(image_.size());
        image_.insert(image_.end(), frame.begin(), frame.end());
    }
    uint16_t Add(pbcore::StoredRecord record) {
        pbcore::Change change = book_.PlanAdd(std::move(record));
        const uint16_t id = change.ops.front().record.id;
        Append(change);
        return id;
    }
    void AddMember(uint16_t group, uint16_t entry) {
        pbcore::Change change;
        if (book_.PlanAddMember(group, entry, &change) == 0) Append(change);
    }
    void Remove(uint16_t id) {
        pbcore::Change change;
        if (book_.PlanRemove(id, &change) == 0) Append(change);
    }
    void Modify(uint16_t id, const pbcore::StoredRecord& texts) {
        pbcore::Change change;
        if (book_.PlanModify(id, texts, &change) == 0) Append(change);
    }
    // The durable mark: every change so far reached the disk.
    void Mark() {
        const auto mark = pbcore::EncodeMark({epoch_, seq_ - 1, 42});
        std::memcpy(image_.data() + pbcore::MarkPosition(slot_), mark.data(), mark.size());
    }
    // A compaction whose snapshot went to the end of the log: the other
    // slot names the next epoch and the snapshot's place.
    void CompactAtEnd() {
        ++epoch_;
        slot_ = 1 - slot_;
        const pbcore::HeaderSlot header{kind_, epoch_, image_.size(), 42};
        const auto bytes = pbcore::EncodeSlot(header);
        std::memcpy(image_.data() + slot_ * pbcore::kSlotSize, bytes.data(), bytes.size());
        pbcore::Frame snapshot{epoch_, 0, book_.nextId(), {}};
        for (uint8_t kind : {pbcore::kEntry, pbcore::kGroup}) {
            for (const auto& [id, record] : book_.records()) {
                if (record.kind == kind) snapshot.ops.push_back({pbcore::Op::kPut, record});
            }
        }
        const std::vector<uint8_t> frame = pbcore::EncodeFrame(snapshot, kind_);
        image_.insert(image_.end(), frame.begin(), frame.end());
        seq_ = 1;
        Mark();
    }

    const pbcore::Phonebook& book() const { return book_; }
    const std::vector<uint8_t>& image() const { return image_; }
    std::vector<uint8_t>& image() { return image_; }
    size_t FrameStart(size_t i) const { return starts_[i]; }
    size_t frames() const { return starts_.size(); }

private:
    FileKind kind_;
    pbcore::Phonebook book_;
    std::vector<uint8_t> image_;
    std::vector<size_t> starts_;
    uint32_t epoch_ = 1;
    uint32_t seq_ = 1;
    int slot_ = 0;
};

void SmallBooks(const std::string& folder, int& n) {
    for (FileKind kind : {FileKind::Current, FileKind::Older, FileKind::Eight}) {
        Write(folder + "/seed" + std::to_string(n++), pbcore::EmptyFileImage(kind, 42));
        Log log(kind);
        log.Add(Entry(u"Anna", u"+49 30 1"));
        log.Add(Entry(u"Bob", u"2"));
        const uint16_t team = log.Add(Group("Team"));
        log.AddMember(team, 1);
        Write(folder + "/seed" + std::to_string(n++), log.image());
        log.Remove(1);
        Write(folder + "/seed" + std::to_string(n++), log.image());
        std::vector<uint8_t> torn = log.image();
        torn.resize(torn.size() - 5);
        Write(folder + "/seed" + std::to_string(n++), torn);
    }
}

// Every record the kind holds: entries, and groups of many members.
pbcore::Phonebook FullBook(FileKind kind) {
    pbcore::Phonebook book(kind);
    const int groups = 10;
    const int entries = book.limit() - groups;
    const auto add = [&](pbcore::StoredRecord record) {
        pbcore::Change change = book.PlanAdd(std::move(record));
        if (book.Apply(change.ops.front()) != 0) std::abort();
        book.SetNextId(change.nextId);
    };
    for (int i = 0; i < entries; ++i) add(FullEntry(i, kind));
    for (int g = 0; g < groups; ++g) {
        pbcore::StoredRecord group = Group("Group " + std::to_string(g));
        // The first group holds every entry, the next half of them, and so on.
        for (int id = 1; id <= entries; id += 1 << g) group.members.push_back(static_cast<uint16_t>(id));
        add(std::move(group));
    }
    return book;
}

// A book grown change by change: entries added, groups filled one member
// at a time (each change puts the whole group again), entries changed and
// removed, some of them members.
Log LongLog(FileKind kind) {
    Log log(kind);
    const int entries = kind == FileKind::Current ? 1500 : 700;
    for (int i = 0; i < entries; ++i) log.Add(FullEntry(i, kind));
    std::vector<uint16_t> groups;
    for (int g = 0; g < 5; ++g) groups.push_back(log.Add(Group("Group " + std::to_string(g))));
    const int members = kind == FileKind::Current ? 1200 : 600;
    for (int m = 1; m <= members; ++m) log.AddMember(groups[0], static_cast<uint16_t>(m));
    for (int m = 1; m <= members; m += 3) log.AddMember(groups[1 + m % 4], static_cast<uint16_t>(m));
    for (int i = 1; i <= entries; i += 2) log.Modify(static_cast<uint16_t>(i), FullEntry(i + 100000, kind));
    for (int i = 1; i <= entries; i += 9) log.Remove(static_cast<uint16_t>(i));
    log.Mark();
    return log;
}

void FullSizeBooks(const std::string& folder) {
    for (FileKind kind : {FileKind::Current, FileKind::Older, FileKind::Eight}) {
        const std::string name = folder + "/" + std::to_string(static_cast<int>(kind)) + "-";
        Write(name + "full", pbcore::CleanImage(FullBook(kind), 42));
        Log log = LongLog(kind);
        Write(name + "long-log", log.image());
        std::vector<uint8_t> torn = log.image();
        torn.resize(log.FrameStart(log.frames() - 1) + 11);
        Write(name + "torn", torn);
        // A bit flipped in a change the mark says reached the disk.
        std::vector<uint8_t> damaged = log.image();
        damaged[log.FrameStart(log.frames() / 2) + 30] ^= 0x10;
        Write(name + "damaged", damaged);
        std::vector<uint8_t> headless = log.image();
        std::memset(headless.data(), 0, pbcore::kLogStart);
        Write(name + "headless", headless);
        log.CompactAtEnd();
        for (int i = 0; i < 20; ++i) log.Add(FullEntry(200000 + i, kind));
        Write(name + "compacted", log.image());
    }
}

// `bytes` of frame headers after a book, each claiming the bytes from it
// to the end, as a torn write of one large frame would leave them.
std::vector<uint8_t> CraftedTail(size_t bytes) {
    std::vector<uint8_t> image = pbcore::EmptyFileImage(FileKind::Current, 42);
    const size_t start = image.size();
    image.resize(start + bytes);
    for (size_t at = start; at + 8 <= image.size(); at += 8) {
        std::memcpy(image.data() + at, "FRM1", 4);
        Put32(image, at + 4, static_cast<uint32_t>(std::min<size_t>(image.size() - at, pbcore::kMaxFrameBytes)));
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--tail") == 0) {
        Write(argv[3], CraftedTail(std::strtoull(argv[2], nullptr, 10)));
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: pbdb_seed_maker FOLDER | --tail BYTES FILE\n");
        return 2;
    }
    const std::string folder = argv[1];
    int n = 0;
    SmallBooks(folder, n);
    FullSizeBooks(folder);
    Write(folder + "/tail-64k", CraftedTail(64 << 10));
    return 0;
}
