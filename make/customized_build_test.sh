#!/usr/bin/env bash
# A customized build, end to end:
#   1. tickard -k on a tuned example script that draws with the default
#      picture set writes tksdefaults.h and tksdefaults.c (the text characters
#      tuned to a double quote and a backslash, which the header cannot quote);
#   2. a scratch build of tickard made from those two files draws, for a
#      script that names no pictures and sets nothing, exactly the counter the
#      normal build draws for the tuned script with the picture set;
#   3. tickard -k with the customized build on a script that sets nothing
#      writes the same two files again;
#   4. make mode that cannot write its files still ends with status 0.
#
# usage: customized_build_test.sh <source dir> <tickard> <picture dir> <cmake> <generator> <c++ compiler>
set -euo pipefail

source_dir=$1
tickard=$2
pix_dir=$3
cmake=$4
generator=$5
cxx=$6

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ -x "$tickard" ] || fail "no tickard at $tickard"
[ -f "$pix_dir/0.gif" ] || fail "no default picture set in $pix_dir (build the tks_pix target)"

work=$(mktemp -d "${TMPDIR:-/tmp}/tks_customized.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The framed example, pointed at the picture set of this build: a frame and
# padding are tuned, and every Graphic comes from the picture directory.
sed "s|^#/ \"[^\"]*\"|#/ \"$pix_dir\"|" "$source_dir/examples/framed.tks" > tuned.tks
# A double quote for the comma and a backslash for the zone character, which
# tksdefaults.h holds between double quotes as they are.
printf 'comma = 34\nzone = 92\n' >> tuned.tks
grep -q "^#/ \"$pix_dir\" gif" tuned.tks || fail "the framed example names no picture directory"
grep -q "^frame button" tuned.tks || fail "the framed example no longer sets a frame"

# The same count with the picture set but none of the tuning, and with nothing at all.
printf '#!/usr/local/bin/tickard\n#/ "%s" gif\nmindigits 7\ncount = 1234567\n' "$pix_dir" > untuned.tks
printf '#!/usr/local/bin/tickard\nmindigits 7\ncount = 1234567\n' > bare.tks

# The GIF of a run, without the HTTP headers (they carry the time of the run).
gif_of() {
  local out=$1
  local offset
  offset=$(grep -a -b -o -m1 'GIF8[79]a' "$out" | head -n1 | cut -d: -f1) || true
  [ -n "$offset" ] || fail "$out holds no GIF"
  tail -c +"$((offset + 1))" "$out"
}

# Width and height from the GIF's screen descriptor (little-endian).
gif_size() {
  local b
  read -r -a b < <(od -An -tu1 -j6 -N4 "$1")
  echo "$((b[0] + 256 * b[1]))x$((b[2] + 256 * b[3]))"
}

# Draws `script` with `program` (-n: the script is not rewritten) into `name`.gif.
draw() {
  local program=$1 script=$2 name=$3
  "$program" -l -n "$script" > "$name.out" 2> "$name.err" || fail "$program -l -n $script: status $?"
  gif_of "$name.out" > "$name.gif"
}

echo "== 1. tickard -k on the tuned script"
mkdir gen1
(cd gen1 && "$tickard" -k ../tuned.tks) 2> gen1.err || fail "tickard -k: status $?"
[ -f gen1/tksdefaults.h ] && [ -f gen1/tksdefaults.c ] || fail "tickard -k wrote no defaults"
grep -q $'^#define\tTKSDEFAULTFRAMETYPE\t2$' gen1/tksdefaults.h || fail "the frame is not in tksdefaults.h"
grep -q $'^#define\tTKSDEFAULTTPAD\t3$' gen1/tksdefaults.h || fail "the padding is not in tksdefaults.h"
grep -qF $'#define\tTKSDEFAULTDEFINECHAR\t"":-T\\"' gen1/tksdefaults.h || fail "the text characters are not in tksdefaults.h"
for g in 0 1 2 3 4 5 6 7 8 9; do
  grep -q "^static gdImage img_$g = {" gen1/tksdefaults.c || fail "no record for digit $g in tksdefaults.c"
done

echo "== 2. a customized build from those files"
"$cmake" -S "$source_dir" -B build -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Debug \
  -DTICKARD_TESTS=OFF -DTICKARD_DEFAULTS="$work/gen1" > configure.log 2>&1 || {
  cat configure.log
  fail "configuring the customized build"
}
"$cmake" --build build --target tickard > build.log 2>&1 || {
  tail -n 60 build.log
  fail "building the customized tickard"
}
custom=$(find build -type f -name tickard -perm -u+x | head -n1)
[ -n "$custom" ] || fail "the customized build made no tickard"

draw "$tickard" tuned.tks reference
draw "$tickard" untuned.tks untuned
draw "$tickard" bare.tks nothing
draw "$custom" bare.tks customized
echo "reference $(gif_size reference.gif), untuned $(gif_size untuned.gif)," \
  "no pictures $(gif_size nothing.gif), customized $(gif_size customized.gif)"
cmp -s reference.gif untuned.gif && fail "the tuning changes nothing in the normal build; the test proves nothing"
cmp -s reference.gif nothing.gif && fail "the normal build draws the same without pictures; the test proves nothing"
cmp -s customized.gif nothing.gif && fail "the customized build draws no digits"
cmp -s customized.gif untuned.gif && fail "the customized build draws the digits without the tuned defaults"
cmp reference.gif customized.gif || fail "the customized build draws differently from the tuned script"
[ ! -s customized.err ] || {
  cat customized.err
  fail "the customized build complained"
}

echo "== 3. tickard -k with the customized build reproduces the files"
mkdir gen2
printf '#!/usr/local/bin/tickard\n' > empty.tks
(cd gen2 && "../$custom" -k ../empty.tks) 2> gen2.err || fail "customized tickard -k: status $?"
cmp gen1/tksdefaults.h gen2/tksdefaults.h || fail "tksdefaults.h differs after the round trip"
cmp gen1/tksdefaults.c gen2/tksdefaults.c || fail "tksdefaults.c differs after the round trip"

echo "== 4. make mode that cannot write keeps status 0"
mkdir -p blocked/tksdefaults.h blocked/tksdefaults.h.old/kept
status=0
(cd blocked && "$tickard" -k ../empty.tks) 2> blocked.err || status=$?
[ "$status" -eq 0 ] || fail "tickard -k that cannot write ended with status $status"
grep -qx "TKS Make: Can't create tksdefaults.h" blocked.err || fail "no can't-create message: $(cat blocked.err)"
[ ! -e blocked/tksdefaults.c ] || fail "tksdefaults.c was written after the header failed"

echo "PASS"
