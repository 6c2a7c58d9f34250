// A book damaged in the middle of its log, opened by the editor: it opens
// with everything written before the damage, and the user hears of it once,
// in one warning owned by the store's window that names the book and the
// copy of the file as it was, kept beside it. Opened read-only, the book is
// left as it is and one warning says it is shown only in part.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/TextFormat.h"
#include "store/PhonebookDB.h"
#include "tests/harness/Process.h"
#include "tests/harness/Windows.h"
#include "tests/store/StoreFixture.h"

namespace ts = testing_support;

namespace {

std::vector<uint8_t> ReadAll(const std::wstring& path) {
    std::vector<uint8_t> bytes;
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(::GetFileSize(h, nullptr));
    DWORD got = 0;
    if (!bytes.empty()) ::ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    ::CloseHandle(h);
    return bytes;
}

void WriteAll(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
}

// A bit flipped in the third change of the book's log: later changes lie
// whole behind it.
std::vector<uint8_t> DamagedInTheMiddle(std::vector<uint8_t> bytes) {
    std::vector<size_t> frames;
    for (size_t at = 1024; at + 8 <= bytes.size() && std::memcmp(&bytes[at], "FRM1", 4) == 0;) {
        frames.push_back(at);
        uint32_t length = 0;
        std::memcpy(&length, &bytes[at + 4], 4);
        at += length;
    }
    EXPECT_GE(frames.size(), 6u);
    if (frames.size() > 3) bytes[frames[3] + 30] ^= 0x40;
    return bytes;
}

class DamagedBook : public StoreFixture {
protected:
    std::vector<std::wstring> Names(PhonebookDB& db) {
        ItemList items;
        db.SetSearchText(L"");
        db.ListEntries(items, true);
        std::vector<std::wstring> names;
        for (auto& item : items) names.push_back(item->GetText(PhonebookItem::kName));
        return names;
    }
};

TEST_F(DamagedBook, OpensWithWhatCameBeforeAndNamesTheKeptCopyOnce) {
    for (const wchar_t* kind : {L"cpb2", L"pb"}) {
        SCOPED_TRACE(ts::Narrow(kind));
        ts::TempFolder dir;
        const std::wstring name = std::wstring(L"Customers.") + kind;
        const std::wstring path = dir.File(name);
        std::string output;
        ASSERT_EQ(ts::RunAndCapture(L"pbtool.exe", L"create \"" + path + L"\" " + kind, &output), 0u) << output;
        const std::wstring lines = dir.File(L"six.txt");
        const char* six[] = {"entry;Anna;1;;;;\n", "entry;Bob;2;;;;\n", "entry;Carl;3;;;;\n",
                             "entry;Dora;4;;;;\n", "entry;Eve;5;;;;\n", "entry;Finn;6;;;;\n"};
        for (const char* line : six) {  // one change each
            WriteAll(lines, std::vector<uint8_t>(line, line + std::strlen(line)));
            ASSERT_EQ(ts::RunAndCapture(L"pbtool.exe", L"add \"" + path + L"\" \"" + lines + L"\"", &output), 0u);
        }
        ::DeleteFileW(lines.c_str());
        const std::vector<uint8_t> damaged = DamagedInTheMiddle(ReadAll(path));
        WriteAll(path, damaged);

        // Read-only: the changes before the damage, nothing written; one
        // warning names the book shown only in part.
        {
            PhonebookDB db;
            PrepareStore(db);
            ASSERT_TRUE(db.Open(path, {.readOnly = true}));
            EXPECT_EQ(Names(db), (std::vector<std::wstring>{L"Anna", L"Bob"}));
        }
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::DamagedBookShownInPart), {path}));
        seams.boxes.clear();
        EXPECT_EQ(ReadAll(path), damaged);

        // For writing: one warning, naming the book and the copy, which holds the file as it was.
        {
            PhonebookDB db;
            PrepareStore(db);
            ASSERT_TRUE(db.Open(path));
            EXPECT_FALSE(db.readOnly());
            EXPECT_EQ(Names(db), (std::vector<std::wstring>{L"Anna", L"Bob"}));
        }
        std::vector<std::wstring> files = ts::NamesIn(dir.path());
        ASSERT_EQ(files.size(), 2u);
        const std::wstring copy = dir.File(files[0] == name ? files[1] : files[0]);
        EXPECT_EQ(ReadAll(copy), damaged);
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].owner, owner.hwnd());
        EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::DamagedBookKept), {path, copy}));
        EXPECT_EQ(seams.boxes[0].caption, app::Text(txt::DamagedBookTitle));
        EXPECT_EQ(seams.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONWARNING | app::MessageBoxReading()));

        // Once: the next open finds the book whole.
        seams.boxes.clear();
        {
            PhonebookDB db;
            PrepareStore(db);
            ASSERT_TRUE(db.Open(path));
            EXPECT_EQ(Names(db).size(), 2u);
        }
        EXPECT_TRUE(seams.boxes.empty());
        EXPECT_EQ(ts::NamesIn(dir.path()).size(), 2u);
    }
}

}  // namespace
