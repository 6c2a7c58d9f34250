// Takes a picture of every window of the program, for people to look at:
// the real windows from the real templates, in the language of the run.
// PB_SHOT_FOLDER names the folder the BMP files go to (one per window,
// named after the tour's stop). Not a test of the build's: it is run by
// scripts/make-screenshots.sh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/program/WindowTour.h"
#include "tests/screenshots/WindowShot.h"

namespace {

std::wstring ShotFolder() {
    const char* folder = std::getenv("PB_SHOT_FOLDER");
    std::string narrow = folder ? folder : ".";
    return std::wstring(narrow.begin(), narrow.end());  // the script passes a plain ASCII path
}

class Screenshot : public WindowTour, public testing::WithParamInterface<std::string> {};

TEST_P(Screenshot, OfTheWindow) {
    const Stop* stop = Find(GetParam());
    ASSERT_NE(stop, nullptr);
    const std::wstring name(GetParam().begin(), GetParam().end());
    const std::wstring path = ShotFolder() + L"\\" + name + L".bmp";
    bool saved = false;
    EXPECT_TRUE(Visit(*stop, [&](HWND window) { saved = testing_support::SaveWindowShot(window, path); }))
        << "the window never came up";
    EXPECT_TRUE(saved) << "could not save " << GetParam();
}

std::vector<std::string> StopNames() {
    std::vector<std::string> names;
    for (const auto& stop : WindowTour::Stops()) names.push_back(stop.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Tour, Screenshot, testing::ValuesIn(StopNames()), WindowTour::TestName);

}  // namespace
