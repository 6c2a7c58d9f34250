#include "exchange/ImportSummary.h"

#include <vector>

#include "shell/services/AppState.h"
#include "shell/services/CountedText.h"
#include "shell/services/TextIds.h"
#include "shell/util/TextFormat.h"

std::wstring ImportSummaryText(const ImportReport& report, unsigned entryLimit) {
    const bool changed = report.shortened != 0 || report.cleaned != 0 || report.readAsAnsi;
    const unsigned notImported = report.notImported();
    if (notImported == 0 && !changed) return {};
    std::vector<std::wstring> parts;
    if (notImported == 0) {
        parts.push_back(CountedText({txt::ImportAllImported, txt::ImportAllImportedOne}, report.read));
    } else {
        parts.push_back(CountedText({txt::ImportNotImported, txt::ImportNotImportedOne, txt::ImportNotImportedOnly},
                                    notImported, {report.read}));
    }
    // Each reason, counted among the records that were not imported.
    auto reason = [&](unsigned count, CountForms forms) {
        if (count != 0) parts.push_back(CountedText(forms, count, {notImported}));
    };
    if (report.alreadyThere != 0) {
        reason(report.invalid, {txt::ImportInvalidAndDuplicates, txt::ImportInvalidAndDuplicatesOne});
    } else {
        reason(report.invalid, {txt::ImportInvalid, txt::ImportInvalidOne, txt::ImportInvalidOnly});
    }
    reason(report.alreadyThere, {txt::ImportDuplicates, txt::ImportDuplicatesOne, txt::ImportDuplicatesOnly});
    reason(report.withoutFax, {txt::ImportWithoutFax, txt::ImportWithoutFaxOne, txt::ImportWithoutFaxOnly});
    reason(report.notInCodePage,
           {txt::ImportNotInCodePage, txt::ImportNotInCodePageOne, txt::ImportNotInCodePageOnly});
    if (report.overLimit == 1) {
        parts.push_back(cvn::FormatText(app::Text(txt::PhonebookFull), {entryLimit}));
    } else if (report.overLimit > 1) {
        parts.push_back(cvn::FormatText(app::Text(txt::ImportOverLimit), {report.overLimit, entryLimit}));
    }
    if (report.shortened != 0) {
        parts.push_back(CountedText({txt::ImportShortened, txt::ImportShortenedOne}, report.shortened));
    }
    if (report.cleaned != 0) parts.push_back(CountedText({txt::ImportCleaned, txt::ImportCleanedOne}, report.cleaned));
    if (report.readAsAnsi) parts.push_back(app::Text(txt::ImportReadAsAnsi));
    std::wstring summary;
    for (size_t i = 0; i < parts.size(); ++i) summary += (i ? L"\n\n" : L"") + parts[i];
    return summary;
}
