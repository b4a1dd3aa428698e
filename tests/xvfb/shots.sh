# Sourced: comparing a window's screenshot with its reference. A screenshot
# matches when at most 3 % of its pixels differ by more than 12 % (fonts and
# anti-aliasing differ a little between machines).

# shot_mismatch SHOT REFERENCE DIFF: prints why the two differ, or nothing
# when they match.
shot_mismatch() {
    local shot="$1" reference="$2" diff="$3"
    if [ ! -f "$reference" ]; then
        echo "no reference $reference (run with VANTOR_APPROVE=1)"
        return
    fi
    local size reference_size
    size="$(identify -format '%wx%h' "$shot" 2> /dev/null || echo none)"
    reference_size="$(identify -format '%wx%h' "$reference")"
    if [ "$size" != "$reference_size" ]; then
        echo "size $size, reference $reference_size"
        return
    fi
    local differing total
    differing="$(compare -metric AE -fuzz 12% "$shot" "$reference" "$diff" 2>&1 > /dev/null || true)"
    total="$(identify -format '%[fx:w*h]' "$reference")"
    if ! awk -v d="${differing%% *}" -v t="$total" 'BEGIN { exit !(d + 0 <= t * 0.03) }'; then
        echo "$differing of $total pixels differ"
    fi
}
