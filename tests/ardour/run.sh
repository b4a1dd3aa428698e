#!/usr/bin/env bash
# The built VST3 and LV2 in Ardour 7, headless: a session with each on a MIDI
# track is created, played, saved and closed by one ardour7-lua run, then
# reopened, checked and saved again by a second run.
# Usage: tests/ardour/run.sh <build dir>
# Needs Debian's "ardour" package; installs nothing. Exits non-zero on any
# failure. KEEP=1 keeps the temporary folder.
set -uo pipefail
# Without a DISPLAY JUCE (in the plug-in) tries ":0.0", which may be a private
# X server another test started and ends: no display here at all.
[ -n "${DISPLAY:-}" ] || export DISPLAY=":no-display-for-this-test"

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:?usage: $0 <build dir>}"
[[ -d "$build" ]] || { echo "FAIL: no build folder $build"; exit 1; }
build="$(cd "$build" && pwd)"
# A Release build; otherwise whichever configuration was built.
artefacts="$build/VantorPlugin_artefacts/Release"
if [[ ! -d "$artefacts" ]]; then
    for candidate in "$build"/VantorPlugin_artefacts/*/; do artefacts="${candidate%/}"; break; done
fi
vst3Bundle="$artefacts/VST3/Prophet 6 Vantor.vst3"
lv2Bundle="$artefacts/LV2/Prophet 6 Vantor.lv2"

ardourLua="$(command -v ardour7-lua || true)"
scanner=/usr/lib/ardour7/ardour-vst3-scanner
phaseTimeout=90

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for needed in "$vst3Bundle" "$lv2Bundle"; do
    [[ -d "$needed" ]] || { echo "FAIL: not built: $needed"; exit 1; }
done
[[ -n "$ardourLua" && -x "$scanner" ]] || { echo "FAIL: Ardour 7 is not installed (apt-get install ardour)"; exit 1; }

work="$(mktemp -d /tmp/p6vantor-ardour.XXXXXX)"
cleanup() {
    if [[ $failures -eq 0 && "${KEEP:-0}" != 1 ]]; then rm -rf "$work"; else echo "Files kept in $work"; fi
}
trap cleanup EXIT

# A private home: Ardour's configuration and scan cache, the plug-ins, and the
# plug-in's own settings folder all live in it.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
export LV2_PATH="$HOME/.lv2:/usr/lib/lv2"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
cp -r "$vst3Bundle" "$HOME/.vst3/"
cp -r "$lv2Bundle" "$HOME/.lv2/"

# Ardour drops a VST3 whose cache entry looks older than the module, and a
# scan within the same second as the copy produces exactly that: age the
# bundle first.
find "$HOME/.vst3" -exec touch -h -d '-10 seconds' {} +
scanLog="$work/vst3-scan.log"
LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -f "$HOME/.vst3/Prophet 6 Vantor.vst3" > "$scanLog" 2>&1
scanStatus=$?
if [[ $scanStatus -eq 0 ]] && grep -q "Found Plugin: Prophet 6 Vantor" "$scanLog" \
   && compgen -G "$XDG_CACHE_HOME/ardour7/vst/*.v3i" > /dev/null; then
    pass "VST3 scanned into Ardour's cache"
else
    fail "VST3 scan (exit $scanStatus)"; cat "$scanLog"
fi

# Signs of a crash or an abort in a run's output.
crashPattern='Segmentation fault|SIGSEGV|SIGABRT|SIGBUS|SIGFPE|Aborted|core dumped|terminate called|stack smashing|double free|free\(\): |malloc\(\): |JUCE Assertion|crashed'

runPhase() {
    local phase="$1" log="$work/$1.log"
    local start=$SECONDS
    timeout --kill-after=10 "$phaseTimeout" "$ardourLua" "$here/$phase.lua" "$here" "$work" > "$log" 2>&1
    local status=$?
    grep -E '^(PASS|FAIL|NOTE): ' "$log"
    local failedChecks
    failedChecks=$(grep -c '^FAIL: ' "$log")
    failures=$((failures + failedChecks))

    if [[ $status -eq 0 ]]; then
        pass "$phase: ardour7-lua exited normally ($((SECONDS - start)) s)"
    elif [[ $status -eq 124 || $status -eq 137 ]]; then
        fail "$phase: ardour7-lua hung and was stopped after ${phaseTimeout} s"
    else
        fail "$phase: ardour7-lua exited with status $status"
    fi

    if grep -Eq "$crashPattern" "$log"; then
        fail "$phase: crash messages in the output:"; grep -E "$crashPattern" "$log" | head -20
    else
        pass "$phase: no crash messages in the output"
    fi

    # Ardour reports a plug-in that failed to load or restore as an error.
    if grep -q '^\[ERROR\]' "$log"; then
        fail "$phase: Ardour reported errors:"; grep '^\[ERROR\]' "$log" | head -20
    else
        pass "$phase: Ardour reported no errors"
    fi

    if grep -q "^RESULT $phase: " "$log"; then
        pass "$phase: script reached its end"
    else
        fail "$phase: script did not reach its end; last lines:"; tail -20 "$log"
    fi
    [[ $failedChecks -eq 0 ]] || { echo "--- $log"; grep -v '^\(PASS\|NOTE\|FAIL\): ' "$log" | tail -40; }
}

# Two processes: reopening a closed session inside one ardour7-lua run hangs
# Ardour 7.3 (also with only its own Reasonable Synth on the tracks) or
# crashes it in AudioEngine::start.
echo "== Ardour 7: create, play, set, save, close"
runPhase create
if [[ -f "$work/session/p6vantor.ardour" ]]; then
    echo "== Ardour 7: reopen, check, save again, close"
    runPhase reload
else
    fail "no saved session to reopen"
fi

if [[ $failures -eq 0 ]]; then
    echo "== Ardour: all checks passed"
else
    echo "== Ardour: $failures check(s) failed"
    exit 1
fi
