// pbtool: makes, fills, lists and checks phonebook files through the storage
// library, bound by name like the editor binds it.
#include <windows.h>
#include <shellapi.h>

#include "tools/pbtool/Commands.h"
#include "tools/pbtool/Text.h"

int main() {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    // Skips the program name and the command. With two words or fewer both ends meet and the list
    // is empty; "pbtool list a.cpb2 x" has argc 4 and gives "a.cpb2" and "x".
    pbtool::Args args(argv + (argc > 2 ? 2 : argc), argv + argc);
    // Copied, like the arguments above, before LocalFree releases the block that argv points into.
    const std::wstring command = argc > 1 ? argv[1] : L"";
    ::LocalFree(argv);
    pbdb::Library lib;
    // Checked before any command is looked at, so even the usage text needs the library.
    if (!lib.ok()) {
        pbtool::Print(L"cvnpbdb.dll is missing or incomplete\n");
        return 3;
    }
    if (command == L"create") return pbtool::Create(lib, args);
    if (command == L"add") return pbtool::Add(lib, args);
    if (command == L"list") return pbtool::List(lib, args);
    if (command == L"dump") return pbtool::Dump(lib, args);
    if (command == L"check") return pbtool::Check(lib, args);
    if (command == L"sample") return pbtool::Sample(lib, args);
    if (command == L"recover") return pbtool::Recover(lib, args);
    pbtool::Print(
        L"usage: pbtool create FILE [cpb2|cpb|pb]\n"
        L"       pbtool add FILE DELIMITED-FILE\n"
        L"       pbtool list FILE [SEARCH WORDS]\n"
        L"       pbtool dump FILE\n"
        L"       pbtool check FILE\n"
        L"       pbtool sample FILE ENTRIES [GROUPS] [cpb2|cpb|pb]\n"
        L"       pbtool recover BOOK [OUT]\n");
    // A call without a command just asks for the usage and succeeds; an unknown command fails.
    return command.empty() ? 0 : 1;
}
