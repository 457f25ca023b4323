# Where windows are on a private X desktop, and moving them as the user does, for the scripts that
# drive the program there. Sourced after polling.sh, not run. Needs xdotool, xwininfo and xprop.
# shellcheck shell=bash

# window_box WINDOW — "x y width height" of the window itself (no frame).
window_box() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    sed -n -e 's/^ *Absolute upper-left X: *//p' -e 's/^ *Absolute upper-left Y: *//p' \
        -e 's/^ *Width: *//p' -e 's/^ *Height: *//p' <<<"$info" | tr '\n' ' '
}

# window_rect WINDOW — "left top right bottom" on the screen, the window manager's frame included.
# (xdotool getwindowgeometry counts the frame into the position twice under openbox, so xwininfo.)
window_rect() {
    local x y w h extents l=0 r=0 t=0 b=0
    read -r x y w h <<<"$(window_box "$1")"
    [ -n "$h" ] || return 1
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    if [ -n "$extents" ]; then
        IFS=, read -r l r t b <<<"$extents"
    fi
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}

# frame_top WINDOW — the height of the title bar the window manager puts above the window.
frame_top() {
    local extents l r t b
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$extents" ] || {
        echo 0
        return
    }
    IFS=, read -r l r t b <<<"$extents"
    echo "$t"
}

# screen_size — "width height" of the display.
screen_size() {
    xwininfo -root 2>/dev/null | sed -n -e 's/^ *Width: *//p' -e 's/^ *Height: *//p' | tr '\n' ' '
}

# frame_top_at WINDOW Y — whether the window's frame, title bar included, begins at Y.
frame_top_at() {
    local l t r b
    read -r l t r b <<<"$(window_rect "$1")"
    [ "${t:-}" = "$2" ]
}

# drag_to_top_edge WINDOW — what the user does to put a window against the top edge: takes it by
# its title bar up to the edge, in the middle of the screen's width (so against no side edge),
# and lets go with the pointer still on the title bar. False when it is not there within 5 s.
drag_to_top_edge() {
    local l t r b bar x width
    read -r l t r b <<<"$(window_rect "$1")"
    [ -n "${b:-}" ] || return 1
    read -r width _ <<<"$(screen_size)"
    bar=$(frame_top "$1")
    x=$(((width - (r - l)) / 2))
    xdotool mousemove --sync $(((l + r) / 2)) $((t + bar / 2))
    # openbox puts the window itself where it is moved to, its title bar above.
    xdotool windowmove "$1" "$x" "$bar"
    xdotool mousemove --sync $((x + (r - l) / 2)) $((bar / 2))
    wait_until 5 frame_top_at "$1" 0
}
