// Which records a search finds: every fragment must match, in any order, at
// the start of a word of the name or organization or anywhere in the e-mail
// address, without regard to case and accents; digits against the fax
// number's digits whatever the punctuation. Groups match on their name.
#include <gtest/gtest.h>

#include "tests/pbdb/PbdbFixture.h"

namespace pbdb_test {
namespace {

class Search : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testing_support::TempFolder;
        path_ = dir_->File(L"search.cpb2");
        pbtool::Book book(Lib());
        ASSERT_EQ(book.Create(path_), 0);
        pbtool::Item items[] = {
            Entry(L"Éloïse Martin", L"+49 (0)30 1234-5", L"Café Lumière", L"eloise@example.fr"),
            Entry(L"Jürgen Müller-Lüdenscheid", L"030/987 65", L"Stadtwerke Süd", L"jm@werke.example.de"),
            Entry(L"Søren Ødegaard", L"+45 1234 5678", L"", L"soren@fjord.example"),
            Entry(L"Anna Berg", L"0049 30 1234 5", L"Berg & Söhne", L"info@berg.example"),
            Group(L"Berlin office"),
            Entry(L"O'Neill Aoife", L"+353 1 555", L"", L""),
        };
        for (pbtool::Item& item : items) ASSERT_EQ(book.Add(&item), 0);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    // Fragments are given as the editor gives them: lower case, ending in '*'.
    static std::wstring Find(std::vector<std::wstring> fragments) {
        pbdb::WideBook book;
        int32_t result = -1;
        Lib().wide.OpenPhonebook(&book.h, path_.c_str(), 1, &result);
        EXPECT_EQ(result, 0);
        std::vector<pbdb::WideFragment> blocks;
        for (std::wstring& text : fragments) {
            text += L"*";
            blocks.push_back({text.c_str()});
        }
        std::vector<pbdb::WideFragment*> list;
        for (pbdb::WideFragment& block : blocks) list.push_back(&block);
        pbdb::WideFragment ending{nullptr};
        list.push_back(&ending);
        std::wstring names;
        pbdb::WideRecord record;
        uint16_t cursor = pbdb::kNoId;
        int32_t end = 0;
        while (!end) {
            record.Clear();
            if (Lib().wide.FindFirstOrNext2(&book.h, &record.pbe, list.data(), &cursor, &end))
                names += std::wstring(names.empty() ? L"" : L"; ") + record.pbe.name;
        }
        return names;
    }

    static testing_support::TempFolder* dir_;
    static std::wstring path_;
};
testing_support::TempFolder* Search::dir_ = nullptr;
std::wstring Search::path_;

TEST_F(Search, FindsByWordStartsAccentsDigitsAndAddresses) {
    const std::pair<std::vector<std::wstring>, std::wstring> cases[] = {
        {{}, L"Éloïse Martin; Jürgen Müller-Lüdenscheid; Søren Ødegaard; Anna Berg; Berlin office; O'Neill Aoife"},
        {{L"elo"}, L"Éloïse Martin"},
        {{L"éloï"}, L"Éloïse Martin"},
        {{L"mart"}, L"Éloïse Martin"},
        {{L"artin"}, L""},                                  // not at a word start
        {{L"lud"}, L"Jürgen Müller-Lüdenscheid"},           // a word after a hyphen
        {{L"ode"}, L"Søren Ødegaard"},                      // a letter with its mark built in
        {{L"neill"}, L"O'Neill Aoife"},
        {{L"cafe"}, L"Éloïse Martin"},                      // organization
        {{L"lumi"}, L"Éloïse Martin"},
        {{L"sud"}, L"Jürgen Müller-Lüdenscheid"},
        {{L"werke.example"}, L"Jürgen Müller-Lüdenscheid"}, // anywhere in the address
        {{L"example"}, L"Éloïse Martin; Jürgen Müller-Lüdenscheid; Søren Ødegaard; Anna Berg"},
        {{L"030"}, L"Éloïse Martin; Jürgen Müller-Lüdenscheid"},
        {{L"301234"}, L"Éloïse Martin; Anna Berg"},         // punctuation ignored on both sides
        {{L"30 12-34"}, L"Éloïse Martin; Anna Berg"},
        {{L"(0)30"}, L"Éloïse Martin; Jürgen Müller-Lüdenscheid"},
        {{L"98765"}, L"Jürgen Müller-Lüdenscheid"},
        {{L"5678"}, L"Søren Ødegaard"},
        {{L"ber"}, L"Anna Berg; Berlin office"},            // groups by their name
        {{L"office"}, L"Berlin office"},
        {{L"ber", L"ann"}, L"Anna Berg"},                   // every fragment, any order
        {{L"ann", L"ber"}, L"Anna Berg"},
        {{L"elo", L"030"}, L"Éloïse Martin"},
        {{L"elo", L"mu"}, L""},
        {{L"zzz"}, L""},
        {{L""}, L"Éloïse Martin; Jürgen Müller-Lüdenscheid; Søren Ødegaard; Anna Berg; Berlin office; O'Neill Aoife"},
    };
    for (const auto& [fragments, expected] : cases) {
        std::wstring label;
        for (const std::wstring& f : fragments) label += f + L"*|";
        EXPECT_EQ(Find(fragments), expected) << testing::PrintToString(label);
    }
}

// The order is the order of creation and a change keeps a record's place,
// even while an enumeration is under way.
TEST(SearchOrder, IsCreationOrderAndSurvivesChanges) {
    testing_support::TempFolder dir;
    const std::wstring path = dir.File(L"order.cpb2");
    pbdb::WideBook book;
    int32_t result = -1;
    Lib().wide.CreatePhonebook(&book.h, path.c_str(), &result);
    ASSERT_EQ(result, 0);
    for (const wchar_t* name : {L"Zoe", L"Adam", L"Mia", L"Bea"}) {
        pbdb::WideRecord record;
        SetName(record, name, L"1");
        Lib().wide.AddEntry(&book.h, &record.pbe, &result);
        ASSERT_EQ(result, 0);
    }
    pbdb::WideRecord record;
    uint16_t cursor = pbdb::kNoId;
    int32_t end = 0;
    std::wstring seen;
    pbdb::WideFragment ending{nullptr};
    pbdb::WideFragment* all[] = {&ending};
    while (!end) {
        if (!Lib().wide.FindFirstOrNext2(&book.h, &record.pbe, all, &cursor, &end)) continue;
        seen += record.pbe.name + std::wstring(L" ");
        if (seen == L"Zoe ") {
            pbdb::WideRecord change;
            SetName(change, L"Adam Junior", L"1");
            Lib().wide.ModifyEntry(&book.h, 2, &change.pbe, &result);
            ASSERT_EQ(result, 0);
        }
    }
    EXPECT_EQ(seen, L"Zoe Adam Junior Mia Bea ");
}

}  // namespace
}  // namespace pbdb_test
