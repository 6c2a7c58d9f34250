#include "tests/program/ModelFixture.h"

#include <fstream>

#include "shell/util/CorvaneString.h"
#include "shell/util/ModuleFolder.h"
#include "shell/util/TestSeams.h"
#include "shell/util/TextResourceLoader.h"
#include "tests/harness/Language.h"
#include "tests/harness/Windows.h"

namespace ts = testing_support;

ModelFixture::ModelFixture() {
    TextResourceLoader::Initialize(cvn::BuildTextLibraryPath(ts::BinFolder(), ts::ExpectedLanguage()), false);
    primary.Attach(window.hwnd());
    secondary.Attach(window.hwnd());
    model = std::make_unique<CPhonebook>(window.hwnd());
    model->AttachPrimaryList(&primary);
}

ModelFixture::~ModelFixture() {
    model.reset();
    test_seams::DropTextLibrary();
}

std::wstring ModelFixture::MakeBook(const wchar_t* name, const wchar_t* kind, const std::vector<std::string>& lines) {
    std::wstring path = folder.File(name);
    std::string output;
    EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"create \"" + path + L"\" " + kind, &output), 0u) << output;
    if (!lines.empty()) {
        std::wstring text = folder.File(std::wstring(name) + L".txt");
        {
            // Binary mode keeps each "\r\n" as written. The inner block closes the stream, so the
            // text is on file before pbtool reads it.
            std::ofstream out(ts::Narrow(text), std::ios::binary);
            for (const auto& line : lines) out << line << "\r\n";
        }
        EXPECT_EQ(ts::RunAndCapture(L"pbtool.exe", L"add \"" + path + L"\" \"" + text + L"\"", &output), 0u) << output;
    }
    return path;
}

bool ModelFixture::Open(const std::wstring& path, bool readOnly) {
    PhonebookDB& store = model->store();
    if (!store.Open(path, {.readOnly = readOnly})) return false;
    model->Reload(true);
    return true;
}

void ModelFixture::Select(ListViewUIControl& list, std::initializer_list<int> rows) {
    // Clearing first makes the given rows the whole selection; an empty list selects nothing.
    list.ClearSelection();
    for (int r : rows) ListView_SetItemState(list.GetHandle(), r, LVIS_SELECTED, LVIS_SELECTED);
}

// The first exact match wins when names repeat; -1 means no such row.
int ModelFixture::RowOf(const std::wstring& name) {
    auto rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == name) return static_cast<int>(i);
    return -1;
}
