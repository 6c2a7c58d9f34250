/*
 * Holds a fixed fax book in English and in Hebrew and hands out the book, the rows to select and
 * the import texts for the language asked for. The texts depend on one another letter by letter:
 * member lines repeat an entry's name and fax number, the first entry and first group repeat names
 * from the book, and both import texts repeat the first recipient. A change to one of these must
 * be made in the others as well.
 */
#include "tests/program/TourSamples.h"

namespace {

// A small office's fax book: recipients with
// every field a user fills, and two groups.
const std::vector<std::string> kEnglishBook = {
    "entry;Margaret Chen;+1 212 555 0142;Hudson & Vale Law Offices;+1 212 555 0140;m.chen@hudsonvale.example;12",
    "entry;Daniel O'Brien;+1 617 555 0198;Beacon Street Dental;+1 617 555 0190;front.desk@beacondental.example;",
    "entry;Priya Raman;+1 408 555 0111;Raman Engineering;;priya@ramaneng.example;3",
    "entry;Tomasz Kowalski;+48 22 555 01 77;Vistula Logistics;+48 22 555 01 70;;",
    "entry;Accounts Payable;+1 312 555 0166;Lakeshore Supply Co.;+1 312 555 0160;ap@lakeshore.example;",
    "entry;Sofia Herrera;+34 91 555 0123;Clínica San Martín;;sherrera@sanmartin.example;",
    "entry;James Whitfield;+44 20 7946 0958;Whitfield Insurance Brokers;+44 20 7946 0950;;7",
    "entry;Dr. Aisha Bello;+1 713 555 0184;Houston Family Medicine;+1 713 555 0180;abello@hfm.example;",
    "entry;Front Desk;+1 303 555 0102;Mile High Realty;+1 303 555 0100;;",
    "entry;Kenji Watanabe;+81 3 5555 0136;Watanabe Trading;;k.watanabe@watanabe.example;",
    "entry;Linda Park;+1 206 555 0175;Puget Sound Title;+1 206 555 0170;lpark@pstitle.example;21",
    "entry;Robert Fischer;+49 89 555 0149;Fischer & Sohn GmbH;;;",
    "entry;Claims Department;+1 800 555 0199;Evergreen Mutual;;claims@evergreen.example;",
    "group;Clients",
    "member;Clients;Margaret Chen;+1 212 555 0142",
    "member;Clients;Priya Raman;+1 408 555 0111",
    "member;Clients;Linda Park;+1 206 555 0175",
    "member;Clients;James Whitfield;+44 20 7946 0958",
    "group;Suppliers",
    "member;Suppliers;Accounts Payable;+1 312 555 0166",
    "member;Suppliers;Tomasz Kowalski;+48 22 555 01 77",
};

// The first fax number has no hyphens, unlike the ones below it, so that it equals the number in
// the import texts. Semicolons separate the fields, so no field may contain one; an empty field
// still keeps its place, as in the missing e-mail address of the second entry.
const std::vector<std::string> kHebrewBook = {
    "entry;מרים כהן;035550142;כהן ושות' עורכי דין;03-555-0140;miriam@cohen-law.example;12",
    "entry;יוסי לוי;02-555-0198;מרפאת שיניים הכרמל;02-555-0190;;",
    "entry;נועה אברהם;04-555-0111;אברהם הנדסה;;noa@abraham-eng.example;3",
    "entry;דוד מזרחי;08-555-0177;מזרחי לוגיסטיקה;08-555-0170;;",
    "entry;הנהלת חשבונות;09-555-0166;אספקה ירוקה בע\"מ;09-555-0160;accounts@green.example;",
    "entry;רחל פרידמן;03-555-0123;מכון רפואי השרון;;rachel@sharon-med.example;",
    "entry;אבי שפירא;077-555-0958;שפירא ביטוח;077-555-0950;;7",
    "entry;ד\"ר סמיר חורי;04-555-0184;מרפאת המשפחה נצרת;04-555-0180;;",
    "entry;קבלה;03-555-0102;נדל\"ן העיר;03-555-0100;;",
    "entry;שירה ביטון;08-555-0136;ביטון סחר;;shira@biton.example;",
    "entry;עמית גולן;02-555-0175;גולן שמאות;02-555-0170;amit@golan.example;21",
    "entry;מחלקת תביעות;1-800-555-199;ביטוח הדר;;claims@hadar.example;",
    "group;לקוחות",
    "member;לקוחות;מרים כהן;035550142",
    "member;לקוחות;נועה אברהם;04-555-0111",
    "member;לקוחות;עמית גולן;02-555-0175",
    "member;לקוחות;אבי שפירא;077-555-0958",
    "group;ספקים",
    "member;ספקים;הנהלת חשבונות;09-555-0166",
    "member;ספקים;דוד מזרחי;08-555-0177",
};

}  // namespace

// Returns a reference to a vector that lives as long as the program, so nothing is copied. Static
// initialisers in other files must not call this, since the vector may not be built yet.
const std::vector<std::string>& OfficeBook(bool hebrew) { return hebrew ? kHebrewBook : kEnglishBook; }
// Has to equal the name in the book's first line exactly, because the tour finds the row by
// comparing whole texts.
std::wstring OfficeFirstEntry(bool hebrew) { return hebrew ? L"מרים כהן" : L"Margaret Chen"; }
// The brackets belong to the row's text in the main list; the book's own line says only
// "group;Clients".
std::wstring OfficeFirstGroup(bool hebrew) { return hebrew ? L"[לקוחות]" : L"[Clients]"; }

// Commas separate the fields here, not semicolons as in the book. Each record has five commas and
// so six fields, from name to mailbox; Marcus Reed's ends in ",," because both his e-mail address
// and mailbox are empty. No text may contain a comma of its own, as nothing is quoted.
std::string ImportLines(bool hebrew) {
    // Two new recipients, one already in the book and one without a fax number.
    // The import takes the hyphens out of fax numbers, so the one already in
    // the book has none.
    return hebrew ?
        "אורית נחום,03-555-0133,נחום הדמיה,,orit@nahum.example,\r\n"
        "משה ברק,02-555-0107,ברק אדריכלים,02-555-0100,,\r\n"
        "מרים כהן,035550142,כהן ושות' עורכי דין,03-555-0140,miriam@cohen-law.example,12\r\n"
        "טל רוזן,,רוזן ייעוץ,03-555-0112,tal@rozen.example,\r\n" :
        "Helen Novak,+1 415 555 0133,Bay Area Imaging,,helen@bayimaging.example,\r\n"
        "Marcus Reed,+1 512 555 0107,Reed Architecture,+1 512 555 0100,,\r\n"
        "Margaret Chen,+1 212 555 0142,Hudson & Vale Law Offices,+1 212 555 0140,m.chen@hudsonvale.example,12\r\n"
        "Olivia Grant,,Grant Consulting,+1 646 555 0112,olivia@grant.example,\r\n";
}

// The text is wide because its caller converts it to the computer's code page. The overlong names
// run to 49 characters in English and 42 in Hebrew, and the character an entry cannot hold is the
// bar in "Reed | Partners". Shortening that name or removing the bar would take a case out of the
// import summary.
std::wstring MessyImportLines(bool hebrew) {
    // A new recipient; a name longer than its field; a name with a character
    // an entry cannot hold; one already in the book; a fax number in words.
    return hebrew ?
        L"אורית נחום,03 555 0133,נחום הדמיה,,orit@nahum.example,\r\n"
        L"מרכז רפואי השרון - הנהלת חשבונות ורכש ציוד,09 555 0188,,,,\r\n"
        L"ברק | שותפים,02 555 0107,ברק אדריכלים,,,\r\n"
        L"מרים כהן,035550142,כהן ושות' עורכי דין,03-555-0140,miriam@cohen-law.example,12\r\n"
        L"טל רוזן,להתקשר קודם,רוזן ייעוץ,,,\r\n" :
        // The accented letters are written as escapes, so they do not depend on the encoding of
        // this source file.
        L"Helen Novak,+1 415 555 0133,Bay Area Imaging,,helen@bayimaging.example,\r\n"
        L"Cl\u00EDnica San Rafael - Administraci\u00F3n y Facturaci\u00F3n,+34 91 555 0188,,,,\r\n"
        L"Reed | Partners,+1 512 555 0107,Reed Architecture,,,\r\n"
        L"Margaret Chen,+1 212 555 0142,Hudson & Vale Law Offices,+1 212 555 0140,m.chen@hudsonvale.example,12\r\n"
        L"Olivia Grant,call first,Grant Consulting,,,\r\n";
}
