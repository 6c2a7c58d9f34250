#pragma once
// A store reporter that writes down every call, one line each ("OpenFailed
// C:\a.cpb2", arguments separated by '|'), and answers questions from a queue
// (yes when it is empty).
#include <deque>
#include <string>
#include <vector>

#include "store/StoreReporter.h"

class RecordingReporter final : public StoreReporter {
public:
    std::vector<std::wstring> calls;
    std::deque<bool> answers;

    void OpenFailed(const std::wstring& path) override { Note(L"OpenFailed " + path); }
    void DuplicateNotAdded(const Named& r, bool ansiBook) override {
        Note(L"DuplicateNotAdded " + Of(r) + (ansiBook ? L"|ansi" : L"|wide"));
    }
    void DuplicateNotChanged(const Named& r) override { Note(L"DuplicateNotChanged " + Of(r)); }
    void BookFull(unsigned limit, bool boxWithoutDialog) override {
        Note(L"BookFull " + std::to_wstring(limit) + (boxWithoutDialog ? L"|box" : L"|no box"));
    }
    bool ConfirmRemoveMany(int count) override { return Ask(L"ConfirmRemoveMany " + std::to_wstring(count)); }
    bool ConfirmRemoveOne(const Named& r) override { return Ask(L"ConfirmRemoveOne " + Of(r)); }
    void GroupNotRenamed(const std::wstring& name, bool duplicate) override {
        Note(L"GroupNotRenamed " + name + (duplicate ? L"|duplicate" : L"|refused"));
    }
    void ConversionTargetReadOnly() override { Note(L"ConversionTargetReadOnly"); }
    bool ReplaceConversionTarget() override { return Ask(L"ReplaceConversionTarget"); }
    void ConversionNotWritten(const std::wstring& source, int32_t error) override {
        Note(L"ConversionNotWritten " + source + L"|" + std::to_wstring(error));
    }
    void BookUnreachable(const std::wstring& path) override { Note(L"BookUnreachable " + path); }
    void BookBusy(const std::wstring& path) override { Note(L"BookBusy " + path); }
    void ChangeNotWritten(const std::wstring& path, int32_t error) override {
        Note(L"ChangeNotWritten " + path + L"|" + std::to_wstring(error));
    }
    void DamagedBookKept(const std::wstring& path, const std::wstring& copy) override {
        Note(L"DamagedBookKept " + path + L"|" + copy);
    }
    void DamagedBookShownInPart(const std::wstring& path) override { Note(L"DamagedBookShownInPart " + path); }
    void BookReplaced(const std::wstring& path) override { Note(L"BookReplaced " + path); }

private:
    static std::wstring Of(const Named& r) { return r.group ? L"group " + r.name : L"entry " + r.name + L"|" + r.fax; }
    void Note(const std::wstring& call) { calls.push_back(call); }
    bool Ask(const std::wstring& call) {
        Note(call);
        if (answers.empty()) return true;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
