#!/usr/bin/env bash
# Ten undated series of 10^6 entries (80 MB) in each program's own binary
# data file: reading them (DATA(FORMAT=ZOL) against gretl's open of a .gdtb
# file), and the time that writing them adds to a program (COPY(FORMAT=ZOL)
# against gretl's store), whole process, several times in turn; prints
# median times and their ratios, and the peak memory of the reading
# program over the empty program. Installs gretl when missing. Not run by
# the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/peers/timing.sh
peer_setup 5
need_gretl

# Making the series, without and with writing them.
{
  echo 'ALLOCATE 1000000'
  echo 'SEED 1'
  for i in $(seq 10); do echo "SET s$i = %RAN(1.0)"; done
} > "$work/make.zpf"
cp "$work/make.zpf" "$work/copy.zpf"
printf 'OPEN COPY big.zol\nCOPY(FORMAT=ZOL) * * s1 TO s10\n' >> "$work/copy.zpf"
printf 'OPEN DATA big.zol\nDATA(FORMAT=ZOL) * *\nDISPLAY %%ALLOCEND()\n' > "$work/read.zpf"
printf 'DISPLAY 1\n' > "$work/empty.zpf"

cat > "$work/make.inp" <<'INP'
nulldata 1000000 --preserve
set seed 1
loop i=1..10 --quiet
  series s$i = normal()
endloop
INP
cp "$work/make.inp" "$work/store.inp"
echo "store \"$work/big.gdtb\"" >> "$work/store.inp"
printf 'open "%s/big.gdtb" --quiet\nprintf "%%d\\n", $nobs\n' "$work" > "$work/read.inp"


cd "$work"
"$OLDPWD/$ZOLT" -RUN copy.zpf
gretlcli -b store.inp >/dev/null
ls -l big.zol big.gdtb | awk '{print $5, $9}'
: > zr; : > gr; : > zm; : > zc; : > gm; : > gs
for _ in $(seq "$RUNS"); do
  seconds "$OLDPWD/$ZOLT" -RUN read.zpf >> zr
  seconds gretlcli -b read.inp >> gr
  seconds "$OLDPWD/$ZOLT" -RUN make.zpf >> zm
  seconds "$OLDPWD/$ZOLT" -RUN copy.zpf >> zc
  seconds gretlcli -b make.inp >> gm
  seconds gretlcli -b store.inp >> gs
done
grep -v '^ *$' read.out | tail -n 2
zr=$(median < zr); gr=$(median < gr)
zw=$(echo "$(median < zc) - $(median < zm)" | bc -l); gw=$(echo "$(median < gs) - $(median < gm)" | bc -l)
printf 'reading, whole process: zoltv9_pro %.3f s, gretl open %.3f s, ratio %.2f\n' "$zr" "$gr" "$(echo "$zr / $gr" | bc -l)"
printf 'writing, time added: COPY %.3f s, gretl store %.3f s, ratio %.2f\n' "$zw" "$gw" "$(echo "$zw / $gw" | bc -l)"
read_kb=$(peak_kb "$OLDPWD/$ZOLT" -RUN read.zpf); empty_kb=$(peak_kb "$OLDPWD/$ZOLT" -RUN empty.zpf)
printf 'peak memory: reading %d KiB, empty program %d KiB, difference %.1f MiB (the series: 76.3 MiB)\n' \
  "$read_kb" "$empty_kb" "$(echo "($read_kb - $empty_kb) / 1024" | bc -l)"
