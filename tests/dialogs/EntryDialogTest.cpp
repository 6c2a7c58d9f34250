// The entry dialog on a real phonebook, driven from inside its own loop with
// typed characters and focus changes.
#include <gtest/gtest.h>

#include "dialogs/EntryDialog.h"
#include "model/StoredEntry.h"
#include "resources/EntryDialogRes.h"
#include "shell/services/AppState.h"
#include "shell/services/TextIds.h"
#include "shell/util/CorvaneString.h"
#include "shell/util/TextFormat.h"
#include "tests/harness/DialogDriver.h"
#include "tests/harness/Input.h"
#include "tests/harness/ListViews.h"
#include "tests/harness/Windows.h"
#include "tests/program/ModelFixture.h"

namespace ts = testing_support;

namespace {

// Anna has every field filled and Bert only the required two. The group is there because stepping
// through the entries has to pass over it.
const std::vector<std::string> kBook = {
    "entry;Anna;030 1;Acme;0711 1;anna@acme.test;7",
    "entry;Bert;030 2;;;;",
    "group;Sales",
};

class EntryDialog : public ModelFixture {
protected:
    void SetUp() override { ASSERT_TRUE(Open(MakeBook(L"entries.cpb2", L"cpb2", kBook))); }
    // Runs the dialog; `drive` acts inside it. Returns the dialog's result.
    INT_PTR Run(bool newEntry, bool viewOnly, std::function<void(HWND)> drive, bool offerProfileCopy = false) {
        using Mode = CPhonebookEntryDlg::Mode;
        // The selected row's entry, stepping through the list it is in.
        const int row = model->GetSelectedIndex();
        CPhonebookEntryDlg dialog(model.get(), {.mode = newEntry ? Mode::kNew : viewOnly ? Mode::kView : Mode::kEdit,
                                                .entryId = row == -1 ? uint16_t{0} : RowRecordId(*model, row),
                                                .rows = model->CurrentList(),
                                                .offerProfileCopy = offerProfileCopy});
        driver.Then(std::move(drive));
        return dialog.Run(window.hwnd());
    }
    static std::wstring Text(HWND dialog, int id) { return ts::ItemText(dialog, id); }
    static bool OkEnabled(HWND dialog) { return ::IsWindowEnabled(::GetDlgItem(dialog, IDOK)) != FALSE; }
    // Replaces the field's text by typing.
    static void Focus(HWND dialog, int id) {
        ::SetFocus(::GetDlgItem(dialog, id));
        ts::PumpMessages(20);
    }
    // The next entry message dialog: its message, then closed.
    void ExpectMessage(std::wstring* message) {
        driver.Then([message](HWND box) {
            *message = ts::ItemText(box, IDC_ENTRY_MESSAGE_TEXT);
            ts::PressButton(box, IDCANCEL);
        });
    }
    std::wstring placeholder = app::Text(txt::Placeholder);
};

TEST_F(EntryDialog, ANewEntryNeedsANameAndAFaxNumber) {
    INT_PTR result = Run(true, false, [&](HWND d) {
        EXPECT_EQ(ts::TextOf(d), app::Text(txt::NewEntry));
        EXPECT_EQ(Text(d, IDC_ENTRY_NAME), placeholder);
        EXPECT_EQ(Text(d, IDC_ENTRY_FAX), placeholder);
        // The placeholders in both fields do not count as input, so OK stays off until a name and
        // a fax number have been typed.
        EXPECT_FALSE(OkEnabled(d));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d, IDC_ENTRY_PREVIOUS)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d, IDC_ENTRY_ADD_TO_PROFILE)));
        ts::TypeInto(d, IDC_ENTRY_NAME, L"Dora");
        EXPECT_FALSE(OkEnabled(d));
        ts::TypeInto(d, IDC_ENTRY_NAME, L"   ");
        EXPECT_FALSE(OkEnabled(d));  // white space is no name
        // The characters [ ] and | are refused while typing, so "Dora [x]|" leaves "Dora x", the
        // name under which the entry is looked up at the end.
        ts::TypeInto(d, IDC_ENTRY_NAME, L"Dora [x]|");
        EXPECT_EQ(Text(d, IDC_ENTRY_NAME), L"Dora x");
        ts::TypeInto(d, IDC_ENTRY_FAX, L"040 4a");
        EXPECT_EQ(Text(d, IDC_ENTRY_FAX), L"040 4");
        EXPECT_TRUE(OkEnabled(d));
        ts::TypeInto(d, IDC_ENTRY_MAILBOX, L"0");
        Focus(d, IDC_ENTRY_NAME);
        // The 0 is accepted while typing and raised to 1 only when the field is left.
        EXPECT_EQ(Text(d, IDC_ENTRY_MAILBOX), L"1");
        ts::TypeInto(d, IDC_ENTRY_MAILBOX, L"9999");  // the fourth digit does not fit
        EXPECT_EQ(Text(d, IDC_ENTRY_MAILBOX), L"999");
        Focus(d, IDC_ENTRY_NAME);
        EXPECT_EQ(Text(d, IDC_ENTRY_MAILBOX), L"999");
        ts::ClickNow(d, IDOK);
    });
    EXPECT_EQ(result, 1);
    model->Reload(true);
    int row = RowOf(L"Dora x");
    ASSERT_NE(row, -1);
    EXPECT_EQ(model->GetMailbox(row), L"999");
}

TEST_F(EntryDialog, AnEmptiedNameGetsThePlaceholderBackAndOkGoesOff) {
    Select(primary, {RowOf(L"Anna")});
    Run(false, false, [&](HWND d) {
        EXPECT_EQ(ts::TextOf(d), app::Text(txt::EntryProperties));
        EXPECT_EQ(Text(d, IDC_ENTRY_NAME), L"Anna");
        EXPECT_EQ(Text(d, IDC_ENTRY_ORGANIZATION), L"Acme");
        // The mailbox is stored as 7 and shown with three digits.
        EXPECT_EQ(Text(d, IDC_ENTRY_MAILBOX), L"007");
        EXPECT_TRUE(OkEnabled(d));
        ts::TypeInto(d, IDC_ENTRY_NAME, L"");
        ::SendMessageW(::GetDlgItem(d, IDC_ENTRY_NAME), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        // Leaving the emptied field is what brings the placeholder back, so the focus has to move
        // before the text is checked.
        Focus(d, IDC_ENTRY_ORGANIZATION);
        EXPECT_EQ(Text(d, IDC_ENTRY_NAME), placeholder);
        EXPECT_FALSE(OkEnabled(d));
        ts::PressButton(d, IDCANCEL);
    });
    EXPECT_EQ(model->GetName(RowOf(L"Anna")), L"Anna");
}

TEST_F(EntryDialog, SteppingSavesAChangeAndRefusesAMissingFaxNumber) {
    Select(primary, {RowOf(L"Anna")});
    std::wstring message;
    Run(false, false, [&](HWND d) {
        ts::TypeInto(d, IDC_ENTRY_ORGANIZATION, L"Acme North");
        // Stepping saves without OK. The dialog is cancelled at the end of this test, and the new
        // organization must still be in the book.
        ts::ClickNow(d, IDC_ENTRY_NEXT);  // saved, then the next entry
        EXPECT_EQ(Text(d, IDC_ENTRY_NAME), L"Bert");
        ts::ClickNow(d, IDC_ENTRY_NEXT);  // past the group, around to Anna
        EXPECT_EQ(Text(d, IDC_ENTRY_NAME), L"Anna");
        EXPECT_EQ(Text(d, IDC_ENTRY_ORGANIZATION), L"Acme North");

        ts::TypeInto(d, IDC_ENTRY_FAX, L"");
        ::SendMessageW(::GetDlgItem(d, IDC_ENTRY_FAX), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        Focus(d, IDC_ENTRY_NAME);
        EXPECT_EQ(Text(d, IDC_ENTRY_FAX), placeholder);
        // The message about the missing number appears during the click on Previous, so the action
        // that reads and closes it is queued first.
        ExpectMessage(&message);
        ts::ClickNow(d, IDC_ENTRY_PREVIOUS);
        EXPECT_EQ(Text(d, IDC_ENTRY_NAME), L"Anna");  // stays
        ts::PressButton(d, IDCANCEL);
    });
    // The text is shown with \r\n line breaks, so the expected text gets the same before the
    // comparison.
    EXPECT_EQ(message, cvn::Replace(app::Text(txt::MissingFax), L"\n", L"\r\n"));
    model->Reload(true);
    EXPECT_EQ(model->GetFaxNumber(RowOf(L"Anna")), L"030 1");  // never the placeholder
    EXPECT_EQ(model->GetOrganization(RowOf(L"Anna")), L"Acme North");
}

TEST_F(EntryDialog, ViewOnlyShowsAndStepsWithoutSaving) {
    Select(primary, {RowOf(L"Bert")});
    INT_PTR result = Run(false, true, [&](HWND d) {
        // The style is checked and then typing is tried, so both the look and the effect of
        // read-only are covered.
        EXPECT_TRUE(::GetWindowLongPtrW(::GetDlgItem(d, IDC_ENTRY_NAME), GWL_STYLE) & ES_READONLY);
        ts::PostChars(::GetDlgItem(d, IDC_ENTRY_NAME), L"zz");
        EXPECT_EQ(Text(d, IDC_ENTRY_NAME), L"Bert");
        // Bert is the last entry, so Next passes the group and goes around to Anna.
        ts::ClickNow(d, IDC_ENTRY_NEXT);
        EXPECT_EQ(Text(d, IDC_ENTRY_NAME), L"Anna");
        ts::ClickNow(d, IDOK);
    });
    // OK gives 1 in view mode too, although nothing is saved.
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(EntryDialog, OneEntryAmongGroupsStaysPut) {
    // Takes the place of the book from SetUp. With a group on either side of the only entry, a
    // step in either direction has to pass both groups and come back to Solo.
    ASSERT_TRUE(Open(MakeBook(L"one.cpb2", L"cpb2", {"group;G1", "entry;Solo;1;;;;", "group;G2"})));
    Select(primary, {RowOf(L"Solo")});
    Run(false, true, [&](HWND d) {
        ts::ClickNow(d, IDC_ENTRY_NEXT);
        EXPECT_EQ(Text(d, IDC_ENTRY_NAME), L"Solo");
        ts::ClickNow(d, IDC_ENTRY_PREVIOUS);
        EXPECT_EQ(Text(d, IDC_ENTRY_NAME), L"Solo");
        ts::PressButton(d, IDCANCEL);
    });
}

TEST_F(EntryDialog, ARefusedEmailAddressIsKeptOnYesAndClearedOnNo) {
    Select(primary, {RowOf(L"Bert")});
    // The answers are used in this order: No to the first question, Yes to the second.
    seams.Answer(IDNO).Answer(IDYES);
    Run(false, false, [&](HWND d) {
        ts::TypeInto(d, IDC_ENTRY_EMAIL, L"bert at berta");
        ts::ClickNow(d, IDOK);  // No: emptied, the dialog stays
        EXPECT_EQ(Text(d, IDC_ENTRY_EMAIL), L"");
        EXPECT_TRUE(::IsWindow(d));
        ts::TypeInto(d, IDC_ENTRY_EMAIL, L"bert at berta");
        ts::ClickNow(d, IDOK);  // Yes: saved as typed
    });
    ASSERT_EQ(seams.boxes.size(), 2u);
    // The question quotes the address as it was typed, although the field is emptied after the No.
    EXPECT_EQ(seams.boxes[0].text, cvn::FormatText(app::Text(txt::EmailQuestion), {L"bert at berta"}));
    EXPECT_EQ(seams.boxes[0].owner, nullptr);
    EXPECT_EQ(seams.boxes[0].flags & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(seams.beeps.front(), static_cast<UINT>(MB_ICONEXCLAMATION));
    model->Reload(true);
    EXPECT_EQ(model->GetEmailAddress(RowOf(L"Bert")), L"bert at berta");
}

TEST_F(EntryDialog, TheProfileCopyIsOfferedOnlyWhenTheCallerAsks) {
    for (bool offer : {false, true}) {
        // Starts as the opposite of what is expected, so the check after Run fails if the action
        // inside the dialog did not run.
        bool shown = !offer;
        Run(false, false, [&](HWND d) {
            shown = ::IsWindowVisible(::GetDlgItem(d, IDC_ENTRY_ADD_TO_PROFILE)) != FALSE;
            EXPECT_EQ(::IsDlgButtonChecked(d, IDC_ENTRY_ADD_TO_PROFILE), static_cast<UINT>(BST_UNCHECKED));
            ts::PressButton(d, IDCANCEL);
        }, offer);
        EXPECT_EQ(shown, offer);
    }
}

}  // namespace

// An 8-bit book (.pb) keeps only the code page's letters (1252 here):
// letters typed beyond it are said, nothing is saved, and the entry keeps
// what it had; letters of the code page are saved as typed.
class EntryDialogOnAnOlderBook : public ModelFixture {
protected:
    INT_PTR EditName(const std::wstring& name) {
        model->SelectItem(0);
        CPhonebookEntryDlg dialog(model.get(), {.mode = CPhonebookEntryDlg::Mode::kEdit,
                                                .entryId = RowRecordId(*model, 0),
                                                .rows = model->CurrentList()});
        driver.Then([name](HWND d) {
            ts::TypeInto(d, IDC_ENTRY_NAME, name);
            ts::ClickNow(d, IDOK);
            if (::IsWindow(d)) ts::PressButton(d, IDCANCEL);  // it stayed open: let it go
        });
        return dialog.Run(window.hwnd());
    }
};

TEST_F(EntryDialogOnAnOlderBook, SaysWhichTypedLettersItCannotKeepAndSavesNothing) {
    ASSERT_TRUE(Open(MakeBook(L"older.pb", L"pb", {"entry;Anna;030 1;;;;"})));
    ASSERT_EQ(Rows(), std::vector<std::wstring>{L"Anna"});
    EXPECT_EQ(EditName(L"\u03A3\u03BF\u03C6\u03AF\u03B1 M\u00FCller"), IDCANCEL);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].text,
              cvn::FormatText(app::Text(txt::EntryNotInCodePage), {L"\u03A3\u03BF\u03C6\u03AF\u03B1"}));
    model->Reload(true);
    EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Anna"});
    EXPECT_EQ(EditName(L"Ana M\u00FCller"), IDOK);
    EXPECT_EQ(seams.boxes.size(), 1u);
    model->Reload(true);
    EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Ana M\u00FCller"});
}
