// The store's messages as the editor shows them: which box or dialog, with
// which texts, flags, owner and beep, and what a question answers.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "model/WindowStoreReporter.h"
#include "resources/ResultDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/OperatingSystem.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/Windows.h"
#include "tests/program/ModelFixture.h"

namespace ts = testing_support;

namespace {

// One message box as the seams saw it, with the beep before it or none.
struct Box {
    std::wstring text;
    // The id of the title and not its text; ExpectOnly looks the text up, so the cases hold in
    // whatever language is loaded.
    UINT title;
    // Compared as a whole, so a missing or an extra flag fails as well.
    UINT flags;
    bool owned;  // by the window, else by none
    bool beep;
};

// Calls a reporter on the fixture's window and checks what came of it. Message boxes and beeps end
// up in `seams`, where ExpectOnly takes them; result dialogs are real windows, read and closed by
// handlers queued in `driver`.
class StoreMessages : public ModelFixture {
protected:
    // Takes what the seams saw since the last call: `box` and nothing else.
    void ExpectOnly(const Box& box) {
        // Taking the records out leaves `seams` empty, so each case in a loop sees only its own
        // box and beep.
        const auto boxes = std::exchange(seams.boxes, {});
        const auto beeps = std::exchange(seams.beeps, {});
        // The whole list is compared, so a second beep or one of another kind fails too.
        EXPECT_EQ(beeps, box.beep ? std::vector<UINT>{MB_ICONWARNING} : std::vector<UINT>{});
        // An assertion, because the lines below read the first box and there must be one.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, box.text);
        EXPECT_EQ(boxes[0].caption, app::Text(box.title));
        EXPECT_EQ(boxes[0].flags, box.flags);
        EXPECT_EQ(boxes[0].owner, box.owned ? window.hwnd() : nullptr);
    }

    // Built from the base class's window, which exists before this member does and outlives it.
    WindowStoreReporter reporter{window.hwnd()};
};

using Named = StoreReporter::Named;
// The flag tells a group from an entry and picks the text: an entry is named with its fax number,
// a group by its name alone.
const Named kAnna{false, L"Anna", L"030 1"};
const Named kSales{true, L"Sales", L""};

TEST_F(StoreMessages, WarningsAreBoxesWithTheirTextsFlagsOwnerAndBeep) {
    // Part of the flags in each case below, so it is asked for once and not written down as a
    // fixed value.
    const UINT reading = app::MessageBoxReading();
    // Any system error would do; its text has to turn up inside the two messages about a failed
    // write.
    const DWORD diskFull = ERROR_DISK_FULL;
    // Three patterns occur. Most warnings belong to the window and beep. The read-only conversion
    // target has neither owner nor beep. The damaged book that was kept has the owner and the
    // warning icon but stays silent.
    const struct {
        const char* what;
        std::function<void()> call;
        Box box;
    } cases[] = {
        {"duplicate entry changed", [&] { reporter.DuplicateNotChanged(kAnna); },
         cvn::FormatText(app::Text(txt::DuplicateEntry), {L"Anna", L"030 1"}), txt::DuplicateEntryTitle,
         MB_ICONWARNING | reading, true, true},
        {"duplicate group changed", [&] { reporter.DuplicateNotChanged(kSales); },
         cvn::FormatText(app::Text(txt::DuplicateGroup), {L"Sales"}), txt::DuplicateGroupTitle,
         MB_ICONWARNING | reading, true, true},
        {"group name taken", [&] { reporter.GroupNotRenamed(L"Crew", true); },
         cvn::FormatText(app::Text(txt::DuplicateGroup), {L"Crew"}), txt::DuplicateGroupTitle,
         MB_ICONWARNING | reading, true, true},
        {"group not renamed", [&] { reporter.GroupNotRenamed(L"Crew", false); },
         cvn::FormatText(app::Text(txt::GroupNotRenamed), {L"Crew"}), txt::GroupProperties,
         MB_ICONWARNING | reading, true, true},
        {"conversion target read-only", [&] { reporter.ConversionTargetReadOnly(); }, app::Text(txt::FileReadOnly),
         txt::ConvertTitle, MB_OK | reading, false, false},
        {"conversion not written", [&] { reporter.ConversionNotWritten(L"C:\\old.pb", diskFull); },
         cvn::FormatText(app::Text(txt::ConversionNotWritten), {L"C:\\old.pb", cvn::SystemErrorText(diskFull)}),
         txt::ConvertTitle, MB_ICONWARNING | reading, true, true},
        {"book unreachable", [&] { reporter.BookUnreachable(L"C:\\b.cpb2"); },
         cvn::FormatText(app::Text(txt::BookUnreachable), {L"C:\\b.cpb2"}), txt::BookUnreachableTitle,
         MB_ICONWARNING | reading, true, true},
        {"book busy", [&] { reporter.BookBusy(L"C:\\b.cpb2"); },
         cvn::FormatText(app::Text(txt::BookBusy), {L"C:\\b.cpb2"}), txt::ChangeNotWrittenTitle,
         MB_ICONWARNING | reading, true, true},
        {"change not written", [&] { reporter.ChangeNotWritten(L"C:\\b.cpb2", diskFull); },
         cvn::FormatText(app::Text(txt::ChangeNotWritten), {L"C:\\b.cpb2", cvn::SystemErrorText(diskFull)}),
         txt::ChangeNotWrittenTitle, MB_ICONWARNING | reading, true, true},
        {"damaged book kept", [&] { reporter.DamagedBookKept(L"C:\\b.cpb2", L"C:\\b.damaged.cpb2"); },
         cvn::FormatText(app::Text(txt::DamagedBookKept), {L"C:\\b.cpb2", L"C:\\b.damaged.cpb2"}),
         txt::DamagedBookTitle, MB_OK | MB_ICONWARNING | reading, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing is recorded until here: the table only stores the calls, and each one runs just
        // before its own check.
        c.call();
        ExpectOnly(c.box);
    }
    // All of these are plain message boxes; none may go through the result dialog instead.
    EXPECT_EQ(driver.captions().size(), 0u);
}

TEST_F(StoreMessages, QuestionsGoAheadOnlyWhenTheUserSaysSo) {
    const UINT reading = app::MessageBoxReading();
    // The second button, Cancel, is the default for removals, so pressing Enter without reading
    // deletes nothing. Replacing the conversion target has no such default, no icon, no owner and
    // no beep.
    const UINT removeFlags = MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | reading;
    const struct {
        const char* what;
        std::function<bool()> ask;
        Box box;
    } cases[] = {
        {"remove many", [&] { return reporter.ConfirmRemoveMany(3); },
         cvn::FormatText(app::Text(txt::ConfirmDeleteMany), {3}), txt::ConfirmDeleteManyTitle, removeFlags, true, true},
        {"remove an entry", [&] { return reporter.ConfirmRemoveOne(kAnna); },
         cvn::FormatText(app::Text(txt::ConfirmDeleteEntry), {L"Anna", L"030 1"}), txt::ConfirmDeleteOneTitle,
         removeFlags, true, true},
        {"remove a group", [&] { return reporter.ConfirmRemoveOne(kSales); },
         cvn::FormatText(app::Text(txt::ConfirmDeleteGroup), {L"Sales"}), txt::ConfirmDeleteOneTitle, removeFlags,
         true, true},
        {"replace the conversion target", [&] { return reporter.ReplaceConversionTarget(); },
         app::Text(txt::FileExistsReplace), txt::ConvertTitle, MB_OKCANCEL | reading, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each question is asked twice. A reporter that always said yes, or always no, would fail
        // one of the rounds.
        for (int answer : {IDOK, IDCANCEL}) {
            // Set before asking, as the box returns its answer within the call.
            seams.Answer(answer);
            EXPECT_EQ(c.ask(), answer == IDOK);
            // The box must be the same whatever the answer, and this also clears the record for
            // the next round.
            ExpectOnly(c.box);
        }
    }
}

TEST_F(StoreMessages, ResultsShowInTheResultDialogOverTheOwner) {
    const struct {
        const char* what;
        std::function<void()> call;
        std::wstring text;
        UINT title;
    } cases[] = {
        {"open failed", [&] { reporter.OpenFailed(L"C:\\b.cpb2"); },
         cvn::FormatText(app::Text(txt::OpenFailed), {L"C:\\b.cpb2"}), txt::OpenFailedTitle},
        {"duplicate entry added", [&] { reporter.DuplicateNotAdded(kAnna, false); },
         cvn::FormatText(app::Text(txt::DuplicateEntry), {L"Anna", L"030 1"}), txt::DuplicateEntryTitle},
        // (An entry of an ANSI book has a title of its own, which reads the same in every language we ship.)
        {"duplicate group added to an ANSI book", [&] { reporter.DuplicateNotAdded(kSales, true); },
         cvn::FormatText(app::Text(txt::DuplicateGroup), {L"Sales"}), txt::DuplicateGroupTitle},
        {"book full", [&] { reporter.BookFull(1000, true); }, cvn::FormatText(app::Text(txt::PhonebookFull), {1000u}),
         txt::PhonebookFullTitle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND owner = nullptr;
        std::wstring caption, text, button;
        // Runs while the dialog is open, inside c.call(). The texts are copied into locals because
        // the window is gone once the call returns, and the button is pressed last because that
        // closes it.
        driver.Then([&](HWND dialog) {
            owner = ::GetWindow(dialog, GW_OWNER);
            caption = ts::TextOf(dialog);
            text = ts::ItemText(dialog, IDC_RESULT_TEXT);
            button = ts::ItemText(dialog, IDC_RESULT_BUTTON);
            ts::PressButton(dialog, IDC_RESULT_BUTTON);
        });
        c.call();
        // Nothing pending means that the dialog did come up and the handler ran. If it had not,
        // the texts below would just be empty.
        EXPECT_EQ(driver.pending(), 0u);
        EXPECT_EQ(owner, window.hwnd());
        EXPECT_EQ(caption, app::Text(c.title));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(button, app::Text(txt::ResultButton));
    }
    // The counterpart to the tests above: results use neither message boxes nor beeps.
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(seams.beeps.empty());
}

TEST_F(StoreMessages, TheModelsStoreTellsThroughTheWindowThatOpenedIt) {
    HWND owner = nullptr;
    driver.Then([&](HWND dialog) {
        owner = ::GetWindow(dialog, GW_OWNER);
        ts::PressButton(dialog, IDC_RESULT_BUTTON);
    });
    EXPECT_FALSE(model->store().Open(folder.File(L"missing.cpb2")));
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(owner, window.hwnd());
}

}  // namespace
