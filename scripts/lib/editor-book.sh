# The phonebook the run command opens, and how it starts the editor on it.
# Source after setup.sh and wine-session.sh, within a Wine session.

# pb_editor_book [file-name]: prints the phonebook to open, as the editor
# names it. A user's own copy of the build's sample in the Wine user's
# Documents folder on drive C:, where a user keeps a book and may change it;
# copied there only when it is not there yet, so the user's changes stay.
# With PB_SHARED=1 the build's sample itself, which Wine reaches through
# drive Z:, a drive the editor counts as a network place: shown read-only.
pb_editor_book() {
    local name="${1:-sample.cpb2}" sample="$PB_BUILD/samples/sample.cpb2" profile documents
    [ -f "$sample" ] || return 1
    if [ "${PB_SHARED:-0}" = 1 ]; then
        pb_winpath "$sample"
        return 0
    fi
    profile=$("$PB_WINE" cmd /c echo '%USERPROFILE%' 2>/dev/null | tr -d '\r')
    case "$profile" in
        [A-Fa-f]:\\*) ;;
        *) pb_log "no user profile on a local drive in the Wine prefix ($profile)"; return 1 ;;
    esac
    documents=$("$PB_WINE" winepath -u "$profile\\Documents" 2>/dev/null | tr -d '\r')
    [ -n "$documents" ] || return 1
    mkdir -p "$documents"
    [ -e "$documents/$name" ] || cp "$sample" "$documents/$name"
    printf '%s\\Documents\\%s' "$profile" "$name"
}

# pb_editor_command book: sets PB_EDITOR_COMMAND to the command that runs
# the editor on `book` (a Windows path; empty: no book) in the language of
# PB_LANG, until it ends. Run it as "${PB_EDITOR_COMMAND[@]}".
pb_editor_command() {
    local args="" locale="${PB_LANG:-en_US.UTF-8}"
    [ -z "$1" ] || args="-f \"$1\""
    # The options keep their quotes only when the command line is passed as it is.
    PB_EDITOR_COMMAND=(env LANG="$locale" LC_ALL="$locale" "$PB_WINE" "$PB_BIN/wintool.exe" run
        "$(pb_winpath "$PB_BIN/phonebook.exe")" "$args")
}
