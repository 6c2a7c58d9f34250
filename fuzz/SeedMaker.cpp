// Writes a few valid phonebook files of each kind as the fuzzer's first
// inputs: empty, with entries, with a group and members, with changes after
// the snapshot, and one with a torn last change.
#include <cstdio>
#include <string>

#include "pbdb/core/Codec.h"
#include "pbdb/core/Phonebook.h"

namespace {

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

pbcore::StoredRecord Entry(const std::u16string& name, const std::u16string& fax) {
    pbcore::StoredRecord r;
    r.texts[pbcore::kName] = name;
    r.texts[pbcore::kFax] = fax;
    r.texts[pbcore::kFirstExtra] = u"Org";
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    int n = 0;
    for (pbcore::FileKind kind : {pbcore::FileKind::Current, pbcore::FileKind::Older, pbcore::FileKind::Eight}) {
        std::vector<uint8_t> image = pbcore::EmptyFileImage(kind, 42);
        Write(folder + "/seed" + std::to_string(n++), image);
        pbcore::Phonebook book(kind);
        uint32_t seq = 1;
        const auto append = [&](pbcore::Change change) {
            for (const pbcore::Op& op : change.ops) book.Apply(op);
            book.SetNextId(change.nextId);
            const std::vector<uint8_t> frame = pbcore::EncodeFrame({1, seq++, change.nextId, change.ops}, kind);
            image.insert(image.end(), frame.begin(), frame.end());
        };
        append(book.PlanAdd(Entry(u"Anna", u"+49 30 1")));
        append(book.PlanAdd(Entry(u"Bob", u"2")));
        pbcore::StoredRecord group;
        group.kind = pbcore::kGroup;
        group.texts[pbcore::kName] = u"Team";
        append(book.PlanAdd(group));
        pbcore::Change change;
        book.PlanAddMember(3, 1, &change);
        append(change);
        Write(folder + "/seed" + std::to_string(n++), image);
        change = {};
        book.PlanRemove(1, &change);
        append(change);
        Write(folder + "/seed" + std::to_string(n++), image);
        image.resize(image.size() - 5);
        Write(folder + "/seed" + std::to_string(n++), image);
    }
    return 0;
}
