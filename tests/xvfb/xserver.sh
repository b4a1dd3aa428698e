# Sourced: start_xvfb starts a private X server on a free display, exports
# DISPLAY and stops the server when the calling script exits.
start_xvfb() {
    # The server picks a free display itself (-displayfd) and writes its
    # number once it takes connections: scripts started at the same moment
    # get displays of their own. Choosing a number here by looking for lock
    # files let two servers race for one display, and the loser's script went
    # on with the winner's server until that one exited.
    local fifo n
    fifo="$(mktemp -u)"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp -noreset 3> "$fifo" > /dev/null 2>&1 &
    XVFB_PID=$!
    trap 'kill "$XVFB_PID" 2> /dev/null || true' EXIT
    # Returns when the server wrote its number, or at end of file if it died.
    read -r n < "$fifo" || true
    rm -f "$fifo"
    if [ -z "$n" ]; then
        echo "no display could be started" >&2
        return 1
    fi
    export DISPLAY=":${n}"
    # No window manager runs here, so the atoms JUCE only looks up (window
    # state, type, protocols...) do not exist and it would send requests
    # naming atom 0: make them (names only; no property is set). -noreset
    # keeps them.
    python3 - <<'PY'
import ctypes, ctypes.util
x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
display = x11.XOpenDisplay(None)
for name in ("WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE "
             "_NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN "
             "_NET_FRAME_EXTENTS _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS "
             "_NET_WM_WINDOW_TYPE_COMBO _NET_WM_WINDOW_TYPE_NORMAL").split():
    x11.XInternAtom(display, name.encode(), 0)
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay(display)
PY
}
