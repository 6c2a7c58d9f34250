#include "tests/harness/BookDump.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "tests/harness/Process.h"

namespace testing_support {

std::vector<DumpedRecord> DumpBook(const std::wstring& path, bool* ok) {
    std::string output;
    const DWORD code = RunAndCapture(L"pbtool.exe", L"dump \"" + path + L"\"", &output);
    if (ok) *ok = code == 0;
    std::vector<DumpedRecord> records;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
        // A line that ends in a tab has one more (empty) field than getline gives.
        if (!line.empty() && line.back() == '\t') f.emplace_back();
        if (f.size() < 4 || (f[1] != "entry" && f[1] != "group")) continue;
        DumpedRecord record{f[0], f[1], f[2], f[3], {}, {}};
        for (size_t i = 4; i < f.size(); ++i) {
            if (f[i].rfind("members:", 0) == 0) {
                std::istringstream ids(f[i].substr(8));
                for (std::string id; ids >> id;) record.memberIds.push_back(id);
            } else {
                record.extras.push_back(f[i]);
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::string> BookContents(const std::wstring& path) {
    const std::vector<DumpedRecord> records = DumpBook(path);
    std::map<std::string, std::string> byId;
    for (const DumpedRecord& r : records) byId[r.id] = r.name + "/" + r.fax;
    std::vector<std::string> lines;
    for (const DumpedRecord& r : records) {
        std::string line = r.kind + "\t" + r.name + "\t" + r.fax;
        for (const std::string& extra : r.extras) line += "\t" + extra;
        std::vector<std::string> members;
        for (const std::string& id : r.memberIds) {
            auto it = byId.find(id);
            members.push_back(it == byId.end() ? "missing id " + id : it->second);
        }
        std::sort(members.begin(), members.end());
        line += "\t|";
        for (const std::string& m : members) line += " " + m;
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace testing_support
