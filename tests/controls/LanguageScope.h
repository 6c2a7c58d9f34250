#pragma once
// Binds one language's text library for the life of the object.
#include <string>

namespace testing_support {

class LanguageScope {
public:
    explicit LanguageScope(const wchar_t* language);
    ~LanguageScope();
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
    bool bound() const { return bound_; }

private:
    bool bound_;
};

}  // namespace testing_support
