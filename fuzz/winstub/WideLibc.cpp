// The C library's wide-character functions for 16-bit wchar_t. The readers
// are built with -fshort-wchar, as wchar_t is on Windows; the C library here
// was built for 32 bits, and std::wstring calls these (wmemchr behind find,
// wmemcmp behind compare, wcstol behind std::stoi...). Defined in the
// program, they take the place of the library's. The build checks that the
// fuzzers call no other wide function of the C library (CMakeLists.txt).
#include <cerrno>
#include <climits>
#include <cstddef>

static_assert(sizeof(wchar_t) == 2, "built with -fshort-wchar");

namespace {

bool Space(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

int Digit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'z') return c - L'a' + 10;
    if (c >= L'A' && c <= L'Z') return c - L'A' + 10;
    return 99;
}

// strtoull's rules: white space, a sign, 0x for base 16 or 0, then digits;
// `overflow` when the value does not fit 64 bits.
unsigned long long Parse(const wchar_t* text, wchar_t** end, int base, bool& negative, bool& overflow) {
    const wchar_t* p = text;
    negative = overflow = false;
    if (end) *end = const_cast<wchar_t*>(text);
    if (base < 0 || base == 1 || base > 36) {
        errno = EINVAL;
        return 0;
    }
    while (Space(*p)) ++p;
    if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
    if ((base == 0 || base == 16) && p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && Digit(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = p[0] == L'0' ? 8 : 10;
    }
    const wchar_t* digits = p;
    unsigned long long value = 0;
    for (; Digit(*p) < base; ++p) {
        const unsigned d = static_cast<unsigned>(Digit(*p));
        if (value > (ULLONG_MAX - d) / static_cast<unsigned>(base)) overflow = true;
        else value = value * static_cast<unsigned>(base) + d;
    }
    if (p == digits) return 0;
    if (end) *end = const_cast<wchar_t*>(p);
    return value;
}

long long Signed(const wchar_t* text, wchar_t** end, int base, long long lowest, long long highest) {
    bool negative = false, overflow = false;
    const unsigned long long value = Parse(text, end, base, negative, overflow);
    const unsigned long long limit = negative ? static_cast<unsigned long long>(-(lowest + 1)) + 1
                                              : static_cast<unsigned long long>(highest);
    if (overflow || value > limit) {
        errno = ERANGE;
        return negative ? lowest : highest;
    }
    return negative ? static_cast<long long>(0 - value) : static_cast<long long>(value);
}

unsigned long long Unsigned(const wchar_t* text, wchar_t** end, int base, unsigned long long highest) {
    bool negative = false, overflow = false;
    const unsigned long long value = Parse(text, end, base, negative, overflow);
    if (overflow || value > highest) {
        errno = ERANGE;
        return highest;
    }
    return negative ? 0 - value : value;
}

}  // namespace

extern "C" {

size_t wcslen(const wchar_t* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

size_t wcsnlen(const wchar_t* s, size_t limit) {
    size_t n = 0;
    while (n < limit && s[n]) ++n;
    return n;
}

wchar_t* wmemchr(const wchar_t* s, wchar_t c, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (s[i] == c) return const_cast<wchar_t*>(s + i);
    }
    return nullptr;
}

int wmemcmp(const wchar_t* a, const wchar_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

wchar_t* wmemcpy(wchar_t* to, const wchar_t* from, size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
    return to;
}

wchar_t* wmemmove(wchar_t* to, const wchar_t* from, size_t n) {
    if (to < from) {
        for (size_t i = 0; i < n; ++i) to[i] = from[i];
    } else {
        for (size_t i = n; i > 0; --i) to[i - 1] = from[i - 1];
    }
    return to;
}

wchar_t* wmemset(wchar_t* to, wchar_t c, size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] = c;
    return to;
}

int wcscmp(const wchar_t* a, const wchar_t* b) {
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b ? 0 : *a < *b ? -1 : 1;
}

int wcsncmp(const wchar_t* a, const wchar_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        if (!a[i]) return 0;
    }
    return 0;
}

wchar_t* wcschr(const wchar_t* s, wchar_t c) {
    for (;; ++s) {
        if (*s == c) return const_cast<wchar_t*>(s);
        if (!*s) return nullptr;
    }
}

wchar_t* wcsrchr(const wchar_t* s, wchar_t c) {
    const wchar_t* last = nullptr;
    for (;; ++s) {
        if (*s == c) last = s;
        if (!*s) return const_cast<wchar_t*>(last);
    }
}

long wcstol(const wchar_t* s, wchar_t** end, int base) { return static_cast<long>(Signed(s, end, base, LONG_MIN, LONG_MAX)); }
long long wcstoll(const wchar_t* s, wchar_t** end, int base) { return Signed(s, end, base, LLONG_MIN, LLONG_MAX); }
unsigned long wcstoul(const wchar_t* s, wchar_t** end, int base) { return static_cast<unsigned long>(Unsigned(s, end, base, ULONG_MAX)); }
unsigned long long wcstoull(const wchar_t* s, wchar_t** end, int base) { return Unsigned(s, end, base, ULLONG_MAX); }

}  // extern "C"
