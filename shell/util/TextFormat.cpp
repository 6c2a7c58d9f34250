#include "shell/util/TextFormat.h"

#include <vector>

namespace cvn {

namespace {

struct Directive {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    int width = 0;
    int precision = -1;
};

std::wstring Pad(std::wstring body, const Directive& directive, bool numeric) {
    if (static_cast<int>(body.size()) >= directive.width) return body;
    size_t fill = static_cast<size_t>(directive.width) - body.size();
    if (directive.left) return body + std::wstring(fill, L' ');
    if (directive.zero && numeric) {
        size_t signLen = (!body.empty() && (body[0] == L'-' || body[0] == L'+' || body[0] == L' ')) ? 1 : 0;
        return body.substr(0, signLen) + std::wstring(fill, L'0') + body.substr(signLen);
    }
    return std::wstring(fill, L' ') + body;
}

std::wstring Digits(uint64_t v, unsigned base, bool upper) {
    const wchar_t* set = upper ? L"0123456789ABCDEF" : L"0123456789abcdef";
    std::wstring out;
    do {
        out.insert(out.begin(), set[v % base]);
        v /= base;
    } while (v != 0);
    return out;
}

std::wstring FormatNumber(const FormatArg& arg, wchar_t type, const Directive& directive) {
    bool negative = false;
    uint64_t magnitude = 0;
    if (auto* s = std::get_if<int64_t>(&arg.value())) {
        if (type == L'd' || type == L'i') {
            negative = *s < 0;
            magnitude = negative ? 0 - static_cast<uint64_t>(*s) : static_cast<uint64_t>(*s);
        } else {
            magnitude = static_cast<uint32_t>(*s);  // %u and %x of a negative int, as printf shows it
        }
    } else if (auto* u = std::get_if<uint64_t>(&arg.value())) {
        magnitude = *u;
    } else {
        return std::wstring(std::get<std::wstring_view>(arg.value()));
    }
    unsigned base = (type == L'x' || type == L'X') ? 16 : 10;
    std::wstring body = Digits(magnitude, base, type == L'X');
    if (directive.precision >= 0 && static_cast<int>(body.size()) < directive.precision) {
        body.insert(0, static_cast<size_t>(directive.precision) - body.size(), L'0');
    }
    if (negative) body.insert(body.begin(), L'-');
    else if (directive.plus && (type == L'd' || type == L'i')) body.insert(body.begin(), L'+');
    else if (directive.space && (type == L'd' || type == L'i')) body.insert(body.begin(), L' ');
    Directive padDirective = directive;
    if (directive.precision >= 0) padDirective.zero = false;
    return Pad(std::move(body), padDirective, true);
}

std::wstring FormatString(const FormatArg& arg, const Directive& directive) {
    std::wstring body;
    if (auto* s = std::get_if<std::wstring_view>(&arg.value())) {
        body = std::wstring(*s);
    } else {
        body = FormatNumber(arg, std::holds_alternative<int64_t>(arg.value()) ? L'd' : L'u', Directive{});
    }
    if (directive.precision >= 0 && static_cast<int>(body.size()) > directive.precision) {
        body.resize(static_cast<size_t>(directive.precision));
    }
    return Pad(std::move(body), directive, false);
}

}  // namespace

std::wstring FormatText(std::wstring_view format, std::initializer_list<FormatArg> args) {
    return FormatText(format, std::span<const FormatArg>(args.begin(), args.size()));
}

std::wstring FormatText(std::wstring_view format, std::span<const FormatArg> args) {
    std::vector<const FormatArg*> list;
    for (const auto& a : args) list.push_back(&a);
    size_t next = 0;
    static const FormatArg kEmpty(std::wstring_view{});

    std::wstring out;
    size_t i = 0;
    while (i < format.size()) {
        wchar_t c = format[i];
        if (c != L'%') {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t start = i++;
        if (i < format.size() && format[i] == L'%') {
            out.push_back(L'%');
            ++i;
            continue;
        }
        Directive directive;
        while (i < format.size()) {
            wchar_t f = format[i];
            if (f == L'-') directive.left = true;
            else if (f == L'0') directive.zero = true;
            else if (f == L'+') directive.plus = true;
            else if (f == L' ') directive.space = true;
            else if (f == L'#') {}
            else break;
            ++i;
        }
        while (i < format.size() && format[i] >= L'0' && format[i] <= L'9' && directive.width < 1000) {
            directive.width = directive.width * 10 + (format[i++] - L'0');
        }
        if (i < format.size() && format[i] == L'.') {
            ++i;
            directive.precision = 0;
            while (i < format.size() && format[i] >= L'0' && format[i] <= L'9' && directive.precision < 1000) {
                directive.precision = directive.precision * 10 + (format[i++] - L'0');
            }
        }
        if (format.substr(i, 3) == L"I64") i += 3;
        else if (format.substr(i, 2) == L"ll") i += 2;
        else if (i < format.size() && (format[i] == L'l' || format[i] == L'h' || format[i] == L'w')) ++i;
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        wchar_t type = format[i++];
        const FormatArg& arg = next < list.size() ? *list[next] : kEmpty;
        switch (type) {
            case L's':
            case L'S':
                ++next;
                out += FormatString(arg, directive);
                break;
            case L'c':
                ++next;
                if (auto* v = std::get_if<int64_t>(&arg.value())) out += Pad(std::wstring(1, static_cast<wchar_t>(*v)), directive, false);
                else if (auto* u = std::get_if<uint64_t>(&arg.value())) out += Pad(std::wstring(1, static_cast<wchar_t>(*u)), directive, false);
                else out += FormatString(arg, directive);
                break;
            case L'd':
            case L'i':
            case L'u':
            case L'x':
            case L'X':
                ++next;
                if (&arg == &kEmpty) break;
                out += FormatNumber(arg, type, directive);
                break;
            default:
                // Not a directive we know (%n, %p, %f ...): keep it as text.
                out.append(format.substr(start, i - start));
                break;
        }
    }
    return out;
}

}  // namespace cvn
