#pragma once
// Makes the theme library count as missing for the life of the object, so
// that controls draw their plain look (Wine has themes on).
#include "controls/ThemeLibrary.h"
#include "shell/util/TestSeams.h"

namespace testing_support {

class PlainDrawing {
public:
    PlainDrawing() { test_seams::SetThemeLibraryMissing(true); }
    ~PlainDrawing() { test_seams::SetThemeLibraryMissing(false); }
    PlainDrawing(const PlainDrawing&) = delete;
    PlainDrawing& operator=(const PlainDrawing&) = delete;
};

}  // namespace testing_support
