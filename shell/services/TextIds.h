#pragma once
// Named text ids; the numbers are the language libraries' (TextIdList.h).
#include <windows.h>

namespace txt {

enum : UINT {
#define TEXT_ID(name, id) name = id,
#include "shell/services/TextIdList.h"
#undef TEXT_ID
};

inline constexpr UINT kAllTextIds[] = {
#define TEXT_ID(name, id) id,
#include "shell/services/TextIdList.h"
#undef TEXT_ID
};

// Texts that are empty in every language on purpose.
inline constexpr UINT kEmptyTextIds[] = {AddMembersSearchStart, MainSearchStart};

}  // namespace txt
