// The store's calls of one family, written once for both.
#include "store/FamilyBook.h"

#include "pbdb/client/PbLibrary.h"
#include "shell/util/CorvaneString.h"

namespace {

// Texts go to the wide family as they are, to the ANSI family in the ANSI code page.
template <typename F>
std::basic_string<typename F::Char> Text(const std::wstring& text) {
    if constexpr (F::kWide) return text;
    else return cvn::ToMultiByte(text, CP_ACP);
}

template <typename F>
void ToField(const std::wstring& text, typename F::Char* field, size_t size) {
    if constexpr (F::kWide) cvn::CopyToField(text, field, size);
    else cvn::GetAsMultiByte(text, field, size, CP_ACP);
}

template <typename F>
std::wstring FromText(const typename F::Char* text) {
    if constexpr (F::kWide) return text;
    else return cvn::FromMultiByte(text, CP_ACP);
}

template <typename F>
typename F::Pbe& PbeOf(StoreRecord& record) {
    if constexpr (F::kWide) return record.w();
    else return record.a();
}

// An add the library leaves unanswered counts as done in a wide book and
// as refused in an ANSI one, as the editor has always counted it.
template <typename F>
constexpr int32_t kAddUnanswered = F::kWide ? 0 : -1;

}  // namespace

template <typename F>
FamilyBook<F>::FamilyBook() {
    handle_.fileHandle = F::kNoFile;
}

template <typename F>
void FamilyBook<F>::Bind(const pbdb::Library* library) {
    const bool there = library && library->available<F>();
    calls_ = there ? &library->calls<F>() : nullptr;
    extras_ = there ? library->extras<F>() : pbdb::Extras<F>{};
}

template <typename F>
void FamilyBook<F>::Open(const std::wstring& path, bool readOnly, int32_t* result) {
    calls_->OpenPhonebook(&handle_, Text<F>(path).c_str(), readOnly ? 1 : 0, result);
}

template <typename F>
bool FamilyBook<F>::Create(const std::wstring& path, int32_t* result) {
    handle_.signature = 0;
    handle_.fileKind = 0;
    handle_.reserved6 = 0;
    handle_.extraFieldCount = 0;
    if constexpr (F::kWide) {
        handle_.reserved320 = 0;
        handle_.reserved336 = 0;
        handle_.reserved328 = 0;
    }
    handle_.fileHandle = 0;
    calls_->CreatePhonebook(&handle_, Text<F>(path).c_str(), result);
    if (*result == 0 && Signed()) return true;
    if (Signed()) CloseFile();
    else handle_.fileHandle = F::kNoFile;  // the zero put there before the call is no handle
    return false;
}

template <typename F>
int32_t FamilyBook<F>::FindNext(StoreRecord& record, uint16_t* cursor, int32_t* end) {
    // The fragment elements are count blocks; the library sees their first member.
    auto list = static_cast<typename F::Fragment* const*>(static_cast<const void*>(fragmentList_.data()));
    return calls_->FindFirstOrNext2(&handle_, &PbeOf<F>(record), list, cursor, end);
}

template <typename F>
int32_t FamilyBook<F>::Add(StoreRecord& record) {
    int32_t result = kAddUnanswered<F>;
    calls_->AddEntry(&handle_, &PbeOf<F>(record), &result);
    return result;
}

template <typename F>
int32_t FamilyBook<F>::Get(StoreRecord& record, const std::wstring& name, const std::wstring& fax, uint16_t id) {
    int32_t result = -1;
    if (calls_) calls_->GetEntry(&handle_, &PbeOf<F>(record), Text<F>(name).c_str(), Text<F>(fax).c_str(), id, &result);
    return result;
}

template <typename F>
void FamilyBook<F>::Modify(uint16_t id, StoreRecord& record, int32_t* result) {
    if (calls_) calls_->ModifyEntry(&handle_, id, &PbeOf<F>(record), result);
}

template <typename F>
int32_t FamilyBook<F>::Remove(uint16_t id) {
    int32_t result = -1;
    if (calls_) calls_->RemoveEntry(&handle_, id, &result);
    return result;
}

template <typename F>
void FamilyBook<F>::AddToGroup(uint16_t groupId, uint16_t entryId, int32_t* result) {
    if (calls_) calls_->AddToGroup(&handle_, groupId, entryId, result);
}

template <typename F>
void FamilyBook<F>::RemoveFromGroup(uint16_t groupId, uint16_t entryId, int32_t* result) {
    if (calls_) calls_->RemoveFromGroup(&handle_, groupId, entryId, result);
}

template <typename F>
bool FamilyBook<F>::BeginChanges() {
    int32_t result = -1;
    if (extras_.BeginChanges && extras_.EndChanges && IsFileOpen()) extras_.BeginChanges(&handle_, &result);
    return result == 0;
}

template <typename F>
bool FamilyBook<F>::EndChanges(int32_t* result) {
    if (!extras_.EndChanges) return false;
    extras_.EndChanges(&handle_, result);
    return true;
}

template <typename F>
BookFamily::OpenReport FamilyBook<F>::WhatOpeningFound() {
    if (!extras_.GetOpenReport) return {};
    int32_t damage = 0;
    int32_t result = -1;
    std::vector<Char> buffer(32768);
    extras_.GetOpenReport(&handle_, &damage, buffer.data(), static_cast<uint32_t>(buffer.size()), &result);
    if (result != 0) return {};
    return {damage != 0, FromText<F>(buffer.data())};
}

template <typename F>
int32_t FamilyBook<F>::FindResult() {
    if (!extras_.GetFindResult) return 0;
    int32_t step = 0;
    int32_t result = -1;
    extras_.GetFindResult(&handle_, &step, &result);
    return result == 0 ? step : result;
}

template <typename F>
void FamilyBook<F>::SetFragments(const std::vector<std::wstring>& pieces) {
    fragmentList_.clear();
    fragments_.clear();
    for (const std::wstring& piece : pieces) {
        auto fragment = cvn::SharedPtr<Fragment>::Make();
        *fragment = Fragment{};
        ToField<F>(piece, fragment->text, 32);
        fragments_.push_back(fragment);
    }
    // The ending element: a count block with no text.
    fragments_.push_back(cvn::SharedPtr<Fragment>(nullptr, false));
    for (auto& f : fragments_) fragmentList_.push_back(reinterpret_cast<const FragmentElement*>(f.block()));
}

template class FamilyBook<pbdb::WideFamily>;
template class FamilyBook<pbdb::AnsiFamily>;
