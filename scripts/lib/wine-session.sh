# A Wine session for the run and test commands: a private quiet prefix, an X
# display (the user's, or an Xvfb of our own), a persistent wineserver and a
# keep-alive process. pb_wine_stop stops exactly what pb_wine_start started.
# Source after setup.sh.

export WINEPREFIX="${WINEPREFIX:-$PB_BUILD/wineprefix}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
PB_WINE=/usr/lib/wine/wine64
PB_WINESERVER=/usr/lib/wine/wineserver64
[ -x "$PB_WINESERVER" ] || PB_WINESERVER=/usr/lib/wine/wineserver

PB_XVFB_PID=""
PB_KEEPALIVE_PID=""
PB_STARTED_SERVER=""
PB_SMALL_DRIVE_DIR=""

pb_wine_settings() {
    # No window manager under Xvfb: without Managed=N every close waits for one.
    # A crash must end the process, not open a dialog that blocks the tests.
    cat <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="Y"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

; Dialogs keep the metrics they have on Windows: MS Shell Dlg is Tahoma, whose
; 8 points give Windows' 6 x 13 dialog base units at 96 dpi. The prefix gets a
; Tahoma that also draws Hebrew (hebrew-tahoma.py). Arial (the About box) has
; no file here; DejaVu Sans stands in for it.
[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Tahoma"=-
"MS Shell Dlg"=-
"MS Shell Dlg 2"=-
"Microsoft Sans Serif"=-
"Arial"="DejaVu Sans"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS Shell Dlg"="Tahoma"
"MS Shell Dlg 2"="Tahoma"
REG
}

pb_wine_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        pb_log "creating the Wine prefix in $WINEPREFIX (once)"
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        "$PB_WINE" wineboot -i >/dev/null 2>&1
    fi
    local settings fonts
    settings="$(pb_wine_settings; cat "$PB_ROOT/scripts/lib/hebrew-tahoma.py")"
    if [ "$(cat "$WINEPREFIX/.phonebook-settings" 2>/dev/null)" != "$settings" ]; then
        printf '%s\n' "$(pb_wine_settings)" > "$WINEPREFIX/drive_c/phonebook.reg"
        "$PB_WINE" regedit /S 'C:\phonebook.reg' >/dev/null 2>&1
        # Debian's Wine does not look in /usr/share/wine/fonts: check boxes and
        # caption buttons need Marlett, the dialogs Tahoma.
        fonts="$WINEPREFIX/drive_c/windows/Fonts"
        mkdir -p "$fonts"
        cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
        /usr/bin/python3 "$PB_ROOT/scripts/lib/hebrew-tahoma.py" /usr/share/wine/fonts/tahoma.ttf \
            /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/tahoma.ttf"
        /usr/bin/python3 "$PB_ROOT/scripts/lib/hebrew-tahoma.py" /usr/share/wine/fonts/tahomabd.ttf \
            /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$fonts/tahomabd.ttf"
        rm -f "$fonts/DejaVuSans.ttf"
        printf '%s' "$settings" > "$WINEPREFIX/.phonebook-settings"
    fi
}

# pb_wine_start [headless]: with "headless", always use an Xvfb of our own.
pb_wine_start() {
    local mode="${1:-}"
    mkdir -p "$WINEPREFIX"
    if [ -z "${DISPLAY:-}" ] || [ "$mode" = headless ]; then
        # Another session may take the same free number at the same moment:
        # the display is ours only when its lock file names our Xvfb.
        local n=90 i
        while :; do
            while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
            PB_XVFB_PID=$!
            for i in $(seq 1 50); do
                [ -e "/tmp/.X11-unix/X$n" ] && break
                kill -0 "$PB_XVFB_PID" 2>/dev/null || break
                sleep 0.1
            done
            if kill -0 "$PB_XVFB_PID" 2>/dev/null &&
               [ "$(tr -d ' ' < "/tmp/.X$n-lock" 2>/dev/null)" = "$PB_XVFB_PID" ]; then
                break
            fi
            kill "$PB_XVFB_PID" 2>/dev/null || true
            n=$((n + 1))
        done
        export DISPLAY=":$n"
        pb_log "Xvfb on $DISPLAY (pid $PB_XVFB_PID)"
    fi
    # One server for the whole session (the prefix is set up through it too).
    "$PB_WINESERVER" -p 2>/dev/null && PB_STARTED_SERVER=1
    pb_wine_prefix
    # Drive M: of the prefix, a folder of the build: a drive letter from G to
    # Z, as an office maps its shared phonebooks; PB_FAR_DRIVE names it.
    mkdir -p "$PB_BUILD/far-drive"
    ln -sfn "$PB_BUILD/far-drive" "$WINEPREFIX/dosdevices/m:"
    export PB_FAR_DRIVE="M:"
    "$PB_WINE" cmd /c exit >/dev/null 2>&1 || true
    # A long-lived Wine process keeps helper processes from holding our pipes.
    if [ -x "$PB_BIN/keepalive.exe" ] || [ -f "$PB_BIN/keepalive.exe" ]; then
        "$PB_WINE" "$PB_BIN/keepalive.exe" >/dev/null 2>&1 </dev/null &
        PB_KEEPALIVE_PID=$!
    fi
}

pb_wine_stop() {
    if [ -n "$PB_KEEPALIVE_PID" ]; then
        kill "$PB_KEEPALIVE_PID" 2>/dev/null || true
        wait "$PB_KEEPALIVE_PID" 2>/dev/null || true
        PB_KEEPALIVE_PID=""
    fi
    if [ -n "$PB_STARTED_SERVER" ]; then
        "$PB_WINESERVER" -k 2>/dev/null || true
        PB_STARTED_SERVER=""
    fi
    if [ -n "$PB_XVFB_PID" ]; then
        kill "$PB_XVFB_PID" 2>/dev/null || true
        wait "$PB_XVFB_PID" 2>/dev/null || true
        PB_XVFB_PID=""
    fi
}

# pb_small_drive_start: a small disk that can be filled, as drive Q: of the
# prefix (a 1 MB tmpfs), for the tests of a full disk; PB_SMALL_DRIVE names it.
# Where tmpfs cannot be mounted those tests say so and skip.
pb_small_drive_start() {
    local dir="$PB_BUILD/small-drive"
    mkdir -p "$dir"
    # Never waits for a password: without the right to mount, the tests skip.
    local as_root=(sudo -n)
    [ "$(id -u)" -eq 0 ] && as_root=()
    if mountpoint -q "$dir" 2>/dev/null ||
       "${as_root[@]}" mount -t tmpfs -o size=1m,mode=0777 tmpfs "$dir" 2>/dev/null; then
        PB_SMALL_DRIVE_DIR="$dir"
        ln -sfn "$dir" "$WINEPREFIX/dosdevices/q:"
        export PB_SMALL_DRIVE="Q:"
    else
        pb_log "no small drive here (tmpfs cannot be mounted): the full-disk tests skip"
    fi
}

pb_small_drive_stop() {
    if [ -n "$PB_SMALL_DRIVE_DIR" ]; then
        rm -f "$WINEPREFIX/dosdevices/q:"
        local as_root=(sudo -n)
        [ "$(id -u)" -eq 0 ] && as_root=()
        "${as_root[@]}" umount "$PB_SMALL_DRIVE_DIR" 2>/dev/null || true
        PB_SMALL_DRIVE_DIR=""
    fi
}
