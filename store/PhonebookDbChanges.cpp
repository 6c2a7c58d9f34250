// Many changes in one go, and what opening a phonebook found: the library's
// optional calls, used when it has them.
#include <vector>

#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/TextFormat.h"
#include "shell/util/UiSeams.h"
#include "store/PhonebookDB.h"

PhonebookDB::ChangesInOneGo::ChangesInOneGo(PhonebookDB& store) : store_(store), wide_(store.useWide_) {
    begun_ = store_.BeginChanges(wide_);
}

PhonebookDB::ChangesInOneGo::~ChangesInOneGo() {
    if (begun_) store_.EndChanges(wide_);
}

bool PhonebookDB::BeginChanges(bool wide) {
    if (!BindLibrary()) return false;
    int32_t result = -1;
    if (wide && wideExtras_.BeginChanges && wideExtras_.EndChanges && wideHandle_.fileHandle != kNoWideFile)
        wideExtras_.BeginChanges(&wideHandle_, &result);
    else if (!wide && ansiExtras_.BeginChanges && ansiExtras_.EndChanges && ansiHandle_.fileHandle != kNoAnsiFile)
        ansiExtras_.BeginChanges(&ansiHandle_, &result);
    return result == kResultOk;
}

// A failure here is a failure to flush: the changes were each acknowledged
// and stay in the file as far as the system is concerned; nothing to tell.
void PhonebookDB::EndChanges(bool wide) {
    int32_t result = -1;
    if (wide && wideExtras_.EndChanges) wideExtras_.EndChanges(&wideHandle_, &result);
    else if (!wide && ansiExtras_.EndChanges) ansiExtras_.EndChanges(&ansiHandle_, &result);
    else return;
    // A failed last wait for the disk is the command's to tell (TakeFileRefusal).
    NoteResult(result);
}

void PhonebookDB::TellOfKeptCopy() {
    int32_t damage = 0;
    int32_t result = -1;
    std::wstring copy;
    if (useWide_ && wideExtras_.GetOpenReport) {
        std::vector<wchar_t> buffer(32768);
        wideExtras_.GetOpenReport(&wideHandle_, &damage, buffer.data(), static_cast<uint32_t>(buffer.size()), &result);
        if (result == kResultOk) copy = buffer.data();
    } else if (!useWide_ && ansiExtras_.GetOpenReport) {
        std::vector<char> buffer(32768);
        ansiExtras_.GetOpenReport(&ansiHandle_, &damage, buffer.data(), static_cast<uint32_t>(buffer.size()), &result);
        if (result == kResultOk) copy = cvn::FromMultiByte(buffer.data(), CP_ACP);
    }
    if (copy.empty()) return;
    ui::ShowMessageBox(owner_, cvn::FormatText(app::Text(txt::DamagedBookKept), {path_, copy}),
                       app::Text(txt::DamagedBookTitle), MB_OK | MB_ICONWARNING | app::MessageBoxReading());
}
