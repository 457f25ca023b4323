# A system tray on a private X desktop (trayer), and the icons programs put into it, for the scripts
# that drive the program there. Sourced after polling.sh, not run. Needs trayer, xdotool, xwininfo.
# shellcheck shell=bash

tray_probe="$(dirname "${BASH_SOURCE[0]}")/desktop-probe"
tray_host_pid=""

tray_owned() { "$tray_probe" tray; }
tray_up_or_ended() { tray_owned || ! running "$tray_host_pid"; }

# start_tray_host LOG — trayer in the screen's bottom right corner, where a program finds a tray for
# its icon; false when none was there within 10 s. The caller ends $tray_host_pid.
start_tray_host() {
    # Kept off the accessibility bus, where only the program looked at is wanted.
    NO_AT_BRIDGE=1 trayer --edge bottom --align right --widthtype request --height 24 \
        --transparent false --SetDockType true >"$1" 2>&1 &
    tray_host_pid=$!
    wait_until 10 tray_up_or_ended
    running "$tray_host_pid" && tray_owned
}

# tray_icon_line CLASS — xwininfo's line for the icon that the program whose windows have the class
# name CLASS embedded into the tray, as in
#   0x60001d "Markvault Lite": ("markvault" "Markvault Lite")  22x22+0+0  +1257+1001
tray_icon_line() {
    local host line
    for host in $(xdotool search --class '^trayer$' 2>/dev/null); do
        line=$(xwininfo -tree -id "$host" 2>/dev/null | grep -m 1 -F "(\"$1\" ")
        if [ -n "$line" ]; then
            echo "$line"
            return 0
        fi
    done
    return 1
}

# tray_icon_window CLASS — that icon's window id (decimal, as xdotool gives window ids).
tray_icon_window() {
    local line id
    line=$(tray_icon_line "$1") || return 1
    read -r id _ <<<"$line"
    echo $((id))
}

# tray_icon_centre CLASS — "x y", the middle of that icon on the screen; false while there is none.
tray_icon_centre() {
    local line w h x y
    line=$(tray_icon_line "$1") || return 1
    read -r w h x y < <(sed -E 's/.*\) +([0-9]+)x([0-9]+)[-+]+[0-9]+[-+]+[0-9]+ +\+?(-?[0-9]+)\+?(-?[0-9]+).*/\1 \2 \3 \4/' <<<"$line")
    [ -n "${y:-}" ] || return 1
    echo "$((x + w / 2)) $((y + h / 2))"
}

tray_icon_shown() { tray_icon_centre "$1" >/dev/null; }

# click_tray_icon CLASS — a left click on that program's tray icon, as the user gives it.
click_tray_icon() {
    local x y
    read -r x y < <(tray_icon_centre "$1") || return 1
    xdotool mousemove --sync "$x" "$y" click 1
}
