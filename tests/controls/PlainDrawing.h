#pragma once
// Makes the theme library count as missing for the life of the object, so
// that controls draw their plain look (Wine has themes on).
#include "controls/ThemeLibrary.h"

namespace testing_support {

class PlainDrawing {
public:
    PlainDrawing() { theme::SetLibraryMissing(true); }
    ~PlainDrawing() { theme::SetLibraryMissing(false); }
    PlainDrawing(const PlainDrawing&) = delete;
    PlainDrawing& operator=(const PlainDrawing&) = delete;
};

}  // namespace testing_support
