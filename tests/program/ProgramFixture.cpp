#include "tests/program/ProgramFixture.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "shell/util/TestSeams.h"
#include "shell/util/TextResourceLoader.h"
#include "tests/harness/BookDump.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

const std::vector<std::string> kSmallBook = {
    "entry;Cleo;030 3;Acme;0711 1;cleo@acme.test;7",
    "entry;Anna;030 1;;;;",
    "entry;Bert;030 2;Berta GmbH;;bert@berta.test;",
    "group;Sales",
    "member;Sales;Anna;030 1",
};

ProgramFixture::ProgramFixture() = default;

ProgramFixture::~ProgramFixture() {
    if (!finished_) app.Finish();
    test_seams::DropTextLibrary();
}

HWND ProgramFixture::Start(const std::wstring& arguments) {
    if (!app.Start(::GetModuleHandleW(nullptr), arguments)) return nullptr;
    main_ = app.mainWindow();
    Pump();
    return main_;
}

void ProgramFixture::Pump(DWORD ms) {
    // The subtraction is unsigned, so it survives the tick count's wrap: a start of 0xFFFFFFF0 and
    // a present count of 0x10 give 32 ms. The loop body runs once even for 0 ms, and each wait
    // ends after 10 ms or at the first input.
    DWORD start = ::GetTickCount();
    do {
        app.DispatchPending();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (::GetTickCount() - start < ms);
    app.DispatchPending();
}

bool ProgramFixture::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    DWORD start = ::GetTickCount();
    while (!done()) {
        // The condition is asked once more at the deadline, so a late success still counts.
        if (::GetTickCount() - start > timeoutMs) return done();
        Pump(10);
    }
    return true;
}

void ProgramFixture::Key(WORD vk, bool ctrl) {
    ts::BringToFront(main_);
    // Lets the window handle its activation before the key arrives.
    Pump(20);
    ts::SendKey(vk, ctrl);
    Pump();
}

bool ProgramFixture::Close() {
    ::PostMessageW(main_, WM_CLOSE, 0, 0);
    // Pump ignores what DispatchPending returns, so the condition calls it again and takes false
    // as the end of the loop.
    bool ended = PumpUntil([&] { return !app.DispatchPending(); }, 5000);
    app.Finish();
    finished_ = true;
    return ended;
}

HWND ProgramFixture::ListWindow() const {
    return ::GetDlgItem(main_, 1045);
}

CPhoneBookDlg* ProgramFixture::Window() const {
    // The window's user data is read as a DialogBase pointer, the cast that must come first; the
    // dynamic cast then gives null for another dialog class or for no pointer at all.
    return dynamic_cast<CPhoneBookDlg*>(reinterpret_cast<DialogBase*>(::GetWindowLongPtrW(main_, GWLP_USERDATA)));
}

std::vector<std::wstring> ProgramFixture::Rows(int column) const {
    return ts::ColumnTexts(ListWindow(), column);
}

int ProgramFixture::RowOf(const std::wstring& name) const {
    auto rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == name) return static_cast<int>(i);
    return -1;
}

void ProgramFixture::SelectRows(std::initializer_list<std::wstring> names) {
    ListView_SetItemState(ListWindow(), -1, 0, LVIS_SELECTED);
    for (const auto& n : names) ListView_SetItemState(ListWindow(), RowOf(n), LVIS_SELECTED, LVIS_SELECTED);
    Pump();
}

std::wstring ProgramFixture::MakeBook(const std::wstring& name, const wchar_t* kind,
                                      const std::vector<std::string>& lines) {
    return MakeBookAt(folder.File(name), kind, lines);
}

std::wstring ProgramFixture::MakeBookAt(const std::wstring& path, const wchar_t* kind,
                                        const std::vector<std::string>& lines) {
    std::string output;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. A
    // failure is recorded with the tool's output and the path is still returned.
    EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"create \"" + path + L"\" " + kind, &output), 0u) << output;
    if (!lines.empty()) {
        std::wstring text = path + L".lines";
        {
            // The inner block closes the stream, so the file is complete when the tool reads it.
            // Binary mode keeps "\r\n" from turning into "\r\r\n".
            std::ofstream out(ts::Narrow(text), std::ios::binary);
            for (const auto& line : lines) out << line << "\r\n";
        }
        EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"add \"" + path + L"\" \"" + text + L"\"", &output), 0u) << output;
        ::DeleteFileW(text.c_str());
    }
    return path;
}

std::vector<std::string> ProgramFixture::ToolList(const std::wstring& path) {
    std::string output;
    ts::RunAndCapture(L"pbtool.exe", L"list \"" + path + L"\"", &output);
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // drop the id column: "id<TAB>kind<TAB>name<TAB>fax"
        size_t tab = line.find('\t');
        // A line without a tab is no record and is left out.
        if (tab != std::string::npos) lines.push_back(line.substr(tab + 1));
    }
    return lines;
}

std::vector<std::string> ProgramFixture::ToolMembers(const std::wstring& path, const std::string& group) {
    const auto records = ts::DumpBook(path);
    // Groups refer to members by id, so all names are gathered first; a member may stand after its
    // group in the file.
    std::map<std::string, std::string> names;
    for (const auto& r : records) names[r.id] = r.name;
    std::vector<std::string> result;
    for (const auto& r : records) {
        if (r.kind != "group" || r.name != group) continue;
        for (const auto& id : r.memberIds) result.push_back(names[id]);
    }
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<std::string> ProgramFixture::ToolDump(const std::wstring& path) {
    const auto records = ts::DumpBook(path);
    std::map<std::string, std::string> names;
    for (const auto& r : records) names[r.id] = r.name;
    std::vector<std::string> dump;
    for (const auto& r : records) {
        std::string line = r.kind + "\t" + r.name + "\t" + r.fax;
        for (const auto& extra : r.extras) line += "\t" + extra;
        if (r.kind == "group") {
            std::vector<std::string> members;
            // An id with no record is written as "#" and the id, so a dangling member shows up in
            // a comparison.
            for (const auto& id : r.memberIds) members.push_back(names.count(id) ? names[id] : "#" + id);
            // Members are sorted while records keep the file's order, so only a change of
            // membership alters a group's line.
            std::sort(members.begin(), members.end());
            line += "\tmembers:";
            for (const auto& m : members) line += " " + m;
        }
        dump.push_back(line);
    }
    return dump;
}
