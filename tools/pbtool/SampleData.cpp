/*
 * Makes up entries and groups for filling a sample book. Everything is computed from the running
 * index with remainders and fixed tables, with no random source, so the same counts give the same
 * book each time. Some fields are left out at regular intervals to give a mix of full and sparse
 * records. SampleGroups refers to entries by position, so it must be given the same count as
 * SampleEntries.
 */
#include "tools/pbtool/SampleData.h"

#include <windows.h>

#include <cstdio>

namespace pbtool {
namespace {

const wchar_t* const kFirstNames[] = {
    L"Anna", L"Éloïse", L"Jürgen", L"Søren", L"Zofia", L"Mateo", L"Aoife", L"Björn", L"Chloé", L"Dmitri",
    L"Elena", L"François", L"Grete", L"Hana", L"Ignacio", L"Jana", L"Kai", L"Łucja", L"Miriam", L"Nils",
    L"Oskar", L"Paula", L"Renée", L"Sven", L"Tomás", L"Ulla", L"Vera", L"Wojciech", L"Yusuf", L"Zoë"};
const wchar_t* const kLastNames[] = {
    L"Berg", L"Müller", L"Nielsen", L"Kowalski", L"García", L"O'Neill", L"Lindqvist", L"Lefèvre", L"Ivanov",
    L"Rossi", L"Dubois", L"Schäfer", L"Novák", L"Fernández", L"Horvath", L"Jansen", L"Kühn", L"Marković",
    L"Petit", L"Åberg", L"Van der Berg", L"Weiß", L"Yılmaz", L"Zimmermann"};
const wchar_t* const kOrganizations[] = {
    L"Berg & Söhne GmbH", L"Nordlicht Logistik", L"Café Lumière", L"Atelier Dupont", L"Kowalski Sp. z o.o.",
    L"Rossi Costruzioni", L"Fjord Shipping AS", L"Hôtel de la Gare", L"Praxis Dr. Kühn", L"Stadtwerke Süd",
    L"Müller Druck", L"Zentralapotheke"};
const wchar_t* const kDomains[] = {L"example.com", L"example.de", L"example.fr", L"example.org"};
struct Country {
    const wchar_t* prefix;
    const wchar_t* format;
};
// Notations people really type, in the characters the editor takes for fax
// numbers: digits, spaces, dashes, brackets, a plus.
const Country kCountries[] = {
    {L"+49", L"+49 (0)30 %04d-%d"}, {L"+33", L"+33 1 %04d %02d %02d"}, {L"+45", L"+45 %04d %04d"},
    {L"+48", L"+48 22 %03d-%02d"},  {L"+1", L"+1 (212) 555-%04d"},     {L"0", L"030 %04d %03d"},
};

// Always passes three numbers; a format that uses fewer ignores the rest, which lets one call
// serve every country and the mailbox.
std::wstring Format(const wchar_t* format, int a, int b, int c) {
    wchar_t buffer[64] = {};
    std::swprintf(buffer, 64, format, a, b, c);
    return buffer;
}

// The letters of a name as they go into an e-mail address: "Lefèvre" gives "lefevre".
std::wstring Ascii(const std::wstring& text) {
    // Splits an accented letter into its base letter and a separate mark; the filter below then
    // drops the mark, along with spaces and apostrophes, so "Van der Berg" gives "vanderberg".
    wchar_t parts[256] = {};
    const int n = ::FoldStringW(MAP_COMPOSITE, text.c_str(), static_cast<int>(text.size()), parts, 256);
    std::wstring out;
    for (int i = 0; i < n; ++i) {
        // These three letters have no decomposition into a base letter and a mark, so they are
        // replaced by hand; otherwise the filter would drop them.
        wchar_t c = parts[i] == L'\u00F8' ? L'o' : parts[i] == L'\u0141' ? L'L' : parts[i] == L'\u0131' ? L'i' : parts[i];
        if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) out.push_back(static_cast<wchar_t>(towlower(c)));
    }
    return out;
}

}  // namespace

std::vector<Item> SampleEntries(int count) {
    std::vector<Item> items;
    const int firsts = static_cast<int>(std::size(kFirstNames));
    const int lasts = static_cast<int>(std::size(kLastNames));
    for (int i = 0; i < count; ++i) {
        Item item;
        std::wstring first = kFirstNames[i % firsts];
        // The i / firsts term shifts the pairing each time the first names start over. With 30
        // first and 24 last names, all 720 pairs come up once before any repeats: i = 31 gives
        // last name (1 + 217) % 24 = 2.
        std::wstring last = kLastNames[(i / firsts + i * 7) % lasts];
        item.name = first + L" " + last;
        // From entry 720 on the pairs repeat, so a number keeps the names distinct: i = 720 has
        // the same pair as i = 0 and gets " 2".
        if (i >= firsts * lasts) item.name += L" " + std::to_wstring(i / (firsts * lasts) + 1);
        const Country& country = kCountries[i % std::size(kCountries)];
        // Spreads the numbers over 1000 to 9999, so they have four digits and neighbours look
        // unrelated: i = 1 gives 8919 and, with the second country, the fax "+33 1 8919 01 31".
        const int n = 1000 + (i * 7919) % 9000;
        item.fax = Format(country.format, n, i % 10, (i * 31) % 100);
        // The remainders 3, 4 and 5 differ so that the missing fields fall on different entries,
        // giving many combinations of filled and empty ones.
        if (i % 3 != 2) item.extras[pbdb::kExtraOrganization] = kOrganizations[(i * 5) % std::size(kOrganizations)];
        if (i % 4 == 0) item.extras[pbdb::kExtraMailbox] = Format(L"%03d", i % 120 + 1, 0, 0);
        item.extras[pbdb::kExtraPhone] = Format(country.format, n + 1, i % 10, (i * 31 + 1) % 100);
        if (i % 5 != 4)
            item.extras[pbdb::kExtraEmail] = Ascii(first) + L"." + Ascii(last) + L"@" + kDomains[i % std::size(kDomains)];
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<SampleGroup> SampleGroups(int entryCount, int groupCount) {
    const wchar_t* const names[] = {L"Sales", L"Suppliers", L"Board", L"Berlin office", L"Night shift"};
    std::vector<SampleGroup> groups;
    for (int g = 0; g < groupCount; ++g) {
        SampleGroup group;
        group.name = g < static_cast<int>(std::size(names)) ? names[g] : L"Team " + std::to_wstring(g + 1);
        // Every group takes a different stride through the entries.
        const int stride = 3 + g % 7;
        // Starts at a different offset and stops at 40 members or the end of the entries. For g =
        // 1 the stride is 4, so ten entries give positions 1, 5 and 9; with very few entries a
        // group can stay empty.
        for (int i = g % stride; i < entryCount && group.members.size() < 40; i += stride) group.members.push_back(i);
        groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace pbtool
