#!/usr/bin/env bash
# Checks the committed factory data against its sources, using the tools of an
# existing build (this script builds nothing):
#   1. vantor_factorygen on tools/factory/recipe.txt reproduces
#      resources/ph6k_user.dat byte for byte;
#   2. the data survives the trip to 500 program dumps and back through
#      vantor_syx2factory, which also skips stray bytes, ignores dumps after
#      the 500th and refuses a file with fewer;
#   3. the generator refuses broken recipes with a message saying why, and
#      writes nothing then.
# Usage: tools/check_factory.sh <build-dir>

set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <build-dir>" >&2
    exit 2
fi

build=$1
root=$(cd "$(dirname "$0")/.." && pwd)
gen=$build/vantor_factorygen
conv=$build/vantor_syx2factory
recipe=$root/tools/factory/recipe.txt
basic=$root/resources/basicProgram_p6.p6_p
data=$root/resources/ph6k_user.dat

for tool in "$gen" "$conv"; do
    [ -x "$tool" ] || { echo "check_factory: $tool not built" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() {
    echo "check_factory: FAIL: $*" >&2
    failures=$((failures + 1))
}

# 1. The resource is what the recipe gives.
if "$gen" "$recipe" "$basic" "$tmp/regen.dat" > /dev/null; then
    cmp -s "$tmp/regen.dat" "$data" \
        || fail "resources/ph6k_user.dat differs from the recipe's output; build vantor_regenerate_factory"
else
    fail "vantor_factorygen rejects the committed recipe"
fi

# 2. Round trip through program dumps (bytes 1022-1023 are 0 in the resource,
# so unpacking gives the records back exactly).
dump=1178
"$conv" --to-syx "$data" "$tmp/all.syx"
[ "$(wc -c < "$tmp/all.syx")" -eq $((500 * dump)) ] || fail "--to-syx did not write 500 dumps of $dump bytes"
"$conv" "$tmp/all.syx" "$tmp/back.dat"
cmp -s "$tmp/back.dat" "$data" || fail "syx round trip changes the data"

{ printf 'stray'; cat "$tmp/all.syx"; head -c $dump "$tmp/all.syx"; } > "$tmp/more.syx"
if "$conv" "$tmp/more.syx" "$tmp/more.dat" 2> "$tmp/more.err"; then
    cmp -s "$tmp/more.dat" "$data" || fail "stray bytes or a 501st dump change the data"
    grep -q "ignored" "$tmp/more.err" || fail "no note about the ignored 501st dump"
else
    fail "a file with 501 dumps is refused"
fi

head -c $((499 * dump)) "$tmp/all.syx" > "$tmp/short.syx"
if "$conv" "$tmp/short.syx" "$tmp/short.dat" 2> "$tmp/short.err"; then
    fail "a file with 499 dumps is accepted"
else
    grep -q "holds 499 program dumps" "$tmp/short.err" || fail "unclear message for 499 dumps: $(cat "$tmp/short.err")"
    [ ! -e "$tmp/short.dat" ] || fail "output written for 499 dumps"
fi

# 3. Broken recipes: one edit of the committed recipe each, and the words the
# generator's message must contain.
cases=(
    "value out of range|s|^(0/00 .*)\$|\\1 lpf_cutoff=165|"              "is outside 0..164"
    "placeholder set|s|^(0/00 .*)\$|\\1 32=0|"                            "not set by a recipe"
    "unknown parameter|s|^(0/00 .*)\$|\\1 cutoff=10|"                     "unknown parameter"
    "sign on an unsigned value|s|^(0/00 .*)\$|\\1 volume=+10|"            "takes no signed value"
    "duplicate slot|s|^0/01 |0/00 |"                                      "already used"
    "missing slot|/^4\\/99 /d"                                            "missing program 4/99"
    "bank out of range|s|^0/01 |5/01 |"                                   "bad slot"
    "category out of range|s|^(0/00 +)[0-9]+|\\126|"                      "bad category"
    "name too long|s|^(0/00 +[0-9]+ +)\"[^\"]*\"|\\1\"Seventeen Chars!!\"|" "longer than 16"
    "blank name|s|^(0/00 +[0-9]+ +)\"[^\"]*\"|\\1\"   \"|"                "blank"
    "unknown voice|s|^(0/00 +[0-9]+ +\"[^\"]*\" +)[a-z0-9_]+|\\1novoice|" "unknown voice"
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    name=${cases[i]%%|*}
    edit=${cases[i]#*|}
    expected=${cases[i + 1]}
    sed -E "$edit" "$recipe" > "$tmp/bad.txt"
    rm -f "$tmp/bad.dat"
    if "$gen" "$tmp/bad.txt" "$basic" "$tmp/bad.dat" > /dev/null 2> "$tmp/bad.err"; then
        fail "$name: recipe accepted"
    else
        grep -qF -- "$expected" "$tmp/bad.err" || fail "$name: message lacks '$expected': $(head -3 "$tmp/bad.err")"
        [ ! -e "$tmp/bad.dat" ] || fail "$name: output written"
    fi
done

if [ $failures -ne 0 ]; then
    echo "check_factory: $failures failure(s)" >&2
    exit 1
fi
echo "check_factory: factory data, syx round trip and recipe validation OK"
