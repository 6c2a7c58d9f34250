#include "tests/controls/LanguageScope.h"

#include "shell/util/ModuleFolder.h"
#include "shell/util/TestSeams.h"
#include "shell/util/TextResourceLoader.h"
#include "tests/harness/Process.h"

namespace testing_support {

LanguageScope::LanguageScope(const wchar_t* language)
    : bound_(TextResourceLoader::Initialize(cvn::BuildTextLibraryPath(BinFolder(), language), false)) {}

LanguageScope::~LanguageScope() {
    test_seams::DropTextLibrary();
}

}  // namespace testing_support
