#!/usr/bin/env bash
# The archive writer's compressor against zlib's deflate at level 8 (raw
# streams, memory level 8), whole process, several runs in turn, on:
#  - the parts of a workbook of ten series of 10^5 normal(100, 10) doubles
#    (fixed seed) that COPY(FORMAT=XLSX) writes, unpacked;
#  - 10 MB of text: sentences of words drawn (fixed seed) from the license
#    texts in /usr/share/common-licenses.
# Prints the median times, their ratio and each side's compressed size
# with the ratio of sizes. The goal: sizes within 1% of zlib's, time at
# most 1.5 times. Both streams inflate to their input (checked before
# timing). Not run by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 7
RUN=build/bench/deflate_run
build_when_missing "$RUN"
need_python python3-numpy

"$PY" - "$work" <<'PY'
import sys, re, random, glob
import numpy as np
work = sys.argv[1]
np.random.default_rng(51).normal(100.0, 10.0, size=(100000, 10)).astype("<f8").tofile(work + "/x.bin")
words = []
for path in sorted(glob.glob("/usr/share/common-licenses/*")):
    try:
        words += re.findall(r"[A-Za-z']+|[.,;:]", open(path, encoding="utf-8", errors="ignore").read())
    except IsADirectoryError:
        pass
rng = random.Random(7)
out, size = [], 0
while size < 10_000_000:
    sentence = " ".join(rng.choice(words) for _ in range(rng.randint(5, 25))) + ". "
    out.append(sentence[0].upper() + sentence[1:])
    size += len(sentence)
    if rng.random() < 0.1:
        out.append("\n\n"); size += 2
open(work + "/text", "w").write("".join(out)[:10_000_000])
PY
names="S1 S2 S3 S4 S5 S6 S7 S8 S9 S10"
cat > "$work/copy.zpf" <<ZPF
ALLOCATE 100000
OPEN DATA $work/x.bin
DATA(FORMAT=BIN,ORG=COL) 1 100000 $names
CLOSE DATA
OPEN COPY $work/book.xlsx
COPY(FORMAT=XLSX,ORG=COL) 1 100000 $names
CLOSE COPY
ZPF
"$ZOLT" -RUN "$work/copy.zpf" >/dev/null
mkdir "$work/parts"
"$PY" -c "import zipfile, sys; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])" "$work/book.xlsx" "$work/parts"
mapfile -t parts < <(find "$work/parts" -type f | sort)

# Both sides' streams inflate to their input.
for f in "$work/text" "${parts[@]}"; do
  for side in ours zlib; do
    "$RUN" "$side" -o "$work/stream" "$f" >/dev/null
    "$PY" -c "import sys, zlib; sys.exit(zlib.decompress(open(sys.argv[1], 'rb').read(), -15) != open(sys.argv[2], 'rb').read())" \
      "$work/stream" "$f" || { echo "$side: the stream of $f does not inflate to it" >&2; exit 1; }
  done
done

for side in ours zlib; do
  printf -v "${side}_parts_size" '%s' "$("$RUN" "$side" "${parts[@]}")"
  printf -v "${side}_text_size" '%s' "$("$RUN" "$side" "$work/text")"
done
time_in_turn ours_parts "$RUN ours ${parts[*]}" zlib_parts "$RUN zlib ${parts[*]}"
time_in_turn ours_text "$RUN ours $work/text" zlib_text "$RUN zlib $work/text"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'workbook parts (%s bytes): ours %.3f s, zlib %.3f s, ratio %s; size ours %s, zlib %s, ratio %s\n' \
  "$(cat "${parts[@]}" | wc -c)" "$ours_parts" "$zlib_parts" "$(ratio "$ours_parts" "$zlib_parts")" \
  "$ours_parts_size" "$zlib_parts_size" "$(printf '%.4f' "$(echo "$ours_parts_size / $zlib_parts_size" | bc -l)")"
printf 'text (10 MB): ours %.3f s, zlib %.3f s, ratio %s; size ours %s, zlib %s, ratio %s\n' \
  "$ours_text" "$zlib_text" "$(ratio "$ours_text" "$zlib_text")" \
  "$ours_text_size" "$zlib_text_size" "$(printf '%.4f' "$(echo "$ours_text_size / $zlib_text_size" | bc -l)")"
