#include "shell/services/CountedText.h"

#include <variant>
#include <vector>

#include "shell/services/AppState.h"

std::wstring CountedText(const CountForms& forms, unsigned count, std::initializer_list<cvn::FormatArg> rest) {
    if (count != 1) {
        std::vector<cvn::FormatArg> args{count};
        args.insert(args.end(), rest.begin(), rest.end());
        return cvn::FormatText(app::Text(forms.other), std::span<const cvn::FormatArg>(args));
    }
    if (forms.only != 0 && rest.size() != 0) {
        const auto& first = rest.begin()->value();
        if (std::holds_alternative<uint64_t>(first) && std::get<uint64_t>(first) == 1) return app::Text(forms.only);
    }
    return cvn::FormatText(app::Text(forms.one), rest);
}
