#pragma once
// Case- and accent-free forms of texts for searching: "Éloïse" and "eloise"
// fold alike. Word characters (letters and digits) are told apart from the
// rest, so a search can match at the start of a word.
#include <string>

namespace pbdb {

struct Folded {
    std::wstring text;
    std::wstring wordStart;  // 1 where a word begins, 0 elsewhere; same length as text
};

wchar_t FoldChar(wchar_t c);
std::wstring FoldText(const std::wstring& text);
Folded FoldWords(const std::wstring& text);

}  // namespace pbdb
