#!/usr/bin/env bash
# A seeded run over damaged DVD folders: two small discs are authored once (one
# with menus), and each case copies one, changes bytes a seeded generator picks (IFO tables and their
# backups, the menu IFO, VOB packs, cut VOBs) and runs mydvd.dll on a part of it
# and tools/ifo_read (the windows' IFO reading) on its IFO files, each with a
# time limit. A stand-in ended by a signal, an ffmpeg crash it reports, a run
# past its time or a sanitizer report fails the run; the end is a summary.
# The same seed gives the same cases. Meant for the sanitizer build that
# tools/sanitize.sh makes (build-sanitize/); any build folder will do.
# usage: tools/mutate_dvd.sh [-n CASES] [-s SEED] [-j JOBS] [-t SECONDS] [-b BUILD] [-c CASE]
#   -c CASE runs that one case and keeps its folder, to look into a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

cases=300 seed=1 jobs=$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 )) limit=60 build="" only=""
while getopts "n:s:j:t:b:c:" option; do
  case $option in
    n) cases=$OPTARG ;; s) seed=$OPTARG ;; j) jobs=$OPTARG ;; t) limit=$OPTARG ;;
    b) build=$OPTARG ;; c) only=$OPTARG ;;
    *) sed -n '10,11p' "$0" >&2; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=build-sanitize
  [ -x "$build/bin/mydvd.dll" ] || build=build
fi
build=$(cd "$build" && pwd)
for program in "$build/bin/mydvd.dll" "$build/tools/ifo_read"; do
  [ -x "$program" ] || { echo "mutate_dvd.sh: $program is missing: build it first" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/mutate-dvd-XXXXXX")
[ -n "$only" ] || trap 'rm -rf "$work"' EXIT
reports="$work/sanitizer-reports"
mkdir -p "$reports" "$work/results"
export ASAN_OPTIONS="log_path=$reports/asan:log_exe_name=1:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS="log_path=$reports/ubsan:log_exe_name=1:print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$source/tools/sanitize-leaks.supp:print_suppressions=0"

# Title set 1: 8 s in four 2-s cells, two audio streams and a subtitle; title set 2: 8 s.
bash tools/make_dvd_fixture.sh "$work/disc" 2 >/dev/null
# And a disc with menus and commands, for the tables the first leaves out.
ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=720x576:rate=25:duration=2 \
  -f lavfi -i sine=duration=2:sample_rate=48000 -target pal-dvd "$work/clip.mpg"
vob="<vob file=\"$work/clip.mpg\"/>"
cat >"$work/menus.xml" <<XML
<dvdauthor dest="$work/menus">
  <vmgm><menus lang="en"><pgc entry="title">$vob<post>jump title 1;</post></pgc></menus></vmgm>
  <titleset>
    <menus lang="en"><pgc entry="root"><pre>g1 = 3;</pre>$vob<post>jump title 1;</post></pgc></menus>
    <titles>
      <pgc><pre>g2 = 1;</pre>$vob$vob<post>call vmgm menu 1;</post></pgc>
      <pgc>$vob</pgc>
    </titles>
  </titleset>
</dvdauthor>
XML
dvdauthor -x "$work/menus.xml" >/dev/null 2>&1

# Changes the copy in $2 for case $1 and prints the part to rip: title set, first and last sector, subtitle id.
mutate() {
  python3 - "$seed" "$1" "$2" <<'PY'
import os, random, struct, sys

seed, case, folder = int(sys.argv[1]), int(sys.argv[2]), os.path.join(sys.argv[3], "VIDEO_TS")
rng = random.Random(seed * 1000003 + case)
be16 = lambda b, at: struct.unpack_from(">H", b, at)[0]
be32 = lambda b, at: struct.unpack_from(">I", b, at)[0]

def read(name):
    with open(os.path.join(folder, name), "rb") as f:
        return bytearray(f.read())

def write(name, data):
    path = os.path.join(folder, name)
    os.unlink(path)  # the copy links the disc's files: never write through to them
    with open(path, "wb") as f:
        f.write(data)

def cells(ifo):
    table = be32(ifo, 0xcc) * 2048
    chain = table + be32(ifo, table + 12)
    at = chain + be16(ifo, chain + 232)
    return [(be32(ifo, at + 24 * c + 8), be32(ifo, at + 24 * c + 20)) for c in range(ifo[chain + 3])]

def table_fields(ifo):
    # The fields libdvdread sizes and finds its tables by: (offset, bytes).
    fields = [(o, 4) for o in range(0xc8, 0xe8, 4)]
    for o in range(0xc8, 0xe8, 4):
        t = be32(ifo, o) * 2048
        if t == 0 or t + 8 > len(ifo):
            continue
        if o in (0xdc, 0xe4):  # VOBU maps: their last byte, then the sectors
            fields += [(t, 4), (t + 4 + 4 * rng.randrange(4), 4)]
            continue
        fields += [(t, 2), (t + 4, 4)]
        size = {0xc8: 4, 0xcc: 8, 0xd0: 8, 0xd4: 4}.get(o, 12)
        for i in range(min(be16(ifo, t), 4)):
            fields.append((t + 8 + i * size + (4 if size == 8 else 0), 4))
    table = be32(ifo, 0xcc) * 2048
    for i in range(be16(ifo, table)):
        chain = table + be32(ifo, table + 8 + 8 * i + 4)
        fields += [(chain + 2, 1), (chain + 3, 1)] + [(chain + o, 2) for o in (228, 230, 232, 234)]
        at = chain + be16(ifo, chain + 232)
        fields += [(at + 24 * c + o, 4) for c in range(ifo[chain + 3]) for o in (8, 12, 16, 20)]
    return [(o, n) for o, n in fields if o + n <= len(ifo)]

def value(old, size):
    top = (1 << (8 * size)) - 1
    return rng.choice([0, 1, top, top - 1, 1 << (8 * size - 1), (old + 1) & top, (old - 1) & top,
                       (old * 2) & top, (old + rng.randrange(1, 4096)) & top, rng.randrange(top + 1)])

def damage_ifo(ifo, fields):
    kind = rng.random()
    if kind < 0.7 and fields:
        for _ in range(rng.randint(1, 3)):
            at, size = rng.choice(fields)
            ifo[at:at + size] = value(int.from_bytes(ifo[at:at + size], "big"), size).to_bytes(size, "big")
    elif kind < 0.9:
        for _ in range(rng.randint(1, 16)):
            ifo[rng.randrange(len(ifo))] = rng.randrange(256)
    else:
        del ifo[rng.randrange(len(ifo)):]
    return ifo

def damage_vob(vob):
    if rng.random() < 0.1:
        return vob[:rng.randrange(len(vob))]
    for _ in range(rng.randint(1, 6)):
        pack = rng.randrange(len(vob) // 2048) * 2048
        pes = pack + 14 + (vob[pack + 13] & 7)
        where = rng.choice(["header", "pts", "anywhere", "stream"])
        if where == "header":
            vob[pack + rng.randrange(64)] = rng.randrange(256)
        elif where == "pts":
            for k in range(9, 14):
                vob[pes + k] = rng.randrange(256)
        elif where == "stream":
            vob[pes + 3] = rng.choice([0xbd, 0xbe, 0xbf, 0xc0, 0xe0, 0xe1, rng.randrange(256)])
        else:
            vob[pack + rng.randrange(2048)] = rng.randrange(256)
    return vob

title_set = rng.choice([n for n in (1, 1, 1, 2) if os.path.exists(os.path.join(folder, "VTS_%02d_0.IFO" % n))])
name = "VTS_%02d_0" % title_set
sound = read(name + ".IFO")
target = rng.random()
if target < 0.55:
    copies = rng.choice([[".IFO"], [".BUP"], [".IFO", ".BUP"], [".IFO", ".BUP"]])
    damaged = damage_ifo(bytearray(sound), table_fields(sound))
    for suffix in copies:
        write(name + suffix, damaged)
elif target < 0.6:
    for suffix in (".IFO", ".BUP"):
        write("VIDEO_TS" + suffix, damage_ifo(read("VIDEO_TS" + suffix), []))
else:
    vob = "VTS_%02d_1.VOB" % title_set
    write(vob, damage_vob(read(vob)))

parts = cells(sound)
first, last = rng.choice([(parts[0][0], parts[-1][1])] + parts)
subtitle = "0x20" if title_set == 1 and rng.random() < 0.5 else "0"
print(title_set, first, last, subtitle)
PY
}

# One case: its copy, its runs; a line in results/CASE: "ok", or what failed.
run_case() {
  local case=$1 copy="$work/case-$1" out="$work/case-$1.avi" verdict="ok" log="$work/case-$1.log"
  local title_set="" first last subtitle
  rm -rf "$copy"
  mkdir -p "$copy"
  cp -al "$work/$( ((case % 3)) && echo disc || echo menus)/VIDEO_TS" "$copy/VIDEO_TS"
  read -r title_set first last subtitle < <(mutate "$case" "$copy") || true
  if [ -z "$title_set" ]; then
    echo "generator failed|none|exit none|" >"$work/results/$case"
    return
  fi
  local before
  before=$(ls "$reports" | wc -l)
  set +e
  timeout -k 5 "$limit" "$build/bin/mydvd.dll" -y -i "vts://0$title_set*$first*$last*0x80*$subtitle*$copy" \
    -r 25 -b 300000 -ab 64000 -ac 2 -s 160x120 -ar 44100 -t 00:00:03 -vcodec mpeg4 -acodec libmp3lame -f avi \
    -sn "$out" >"$log" 2>&1
  local rip=$?
  timeout -k 5 "$limit" "$build/tools/ifo_read" "$copy"/VIDEO_TS/VTS_0?_0.IFO "$copy"/VIDEO_TS/VTS_0?_0.BUP >>"$log" 2>&1
  local reading=$?
  set -e
  if [ "$rip" -eq 124 ] || [ "$rip" -eq 137 ] || [ "$reading" -eq 124 ] || [ "$reading" -eq 137 ]; then
    verdict="hang (mydvd.dll $rip, ifo_read $reading)"
  elif grep -q "ffmpeg crashed (signal" "$log"; then
    verdict="ffmpeg crash: $(grep -m1 "ffmpeg crashed" "$log")"
  elif [ "$rip" -gt 128 ] || [ "$reading" -gt 128 ]; then
    verdict="crash (mydvd.dll $rip, ifo_read $reading)"
  elif [ "$(ls "$reports" | wc -l)" -ne "$before" ]; then
    verdict="sanitizer report"
  fi
  echo "$verdict|vts://0$title_set*$first*$last*0x80*$subtitle|exit $rip|$(grep -m1 '^mydvd.dll: ' "$log" | cut -c1-160)" \
    >"$work/results/$case"
  [ -n "$only" ] || rm -rf "$copy" "$out"
}

if [ -n "$only" ]; then
  run_case "$only"
  cat "$work/results/$only" "$work/case-$only.log"
  echo "mutate_dvd.sh: the damaged copy is kept in $work/case-$only"
  exit 0
fi

export -f run_case mutate
export work build limit seed reports only
seq 1 "$cases" | xargs -P "$jobs" -I{} bash -c 'run_case {}'

# Sanitizer reports name their process, not the case: any report fails the run, and the cases that
# saw one are listed (with parallel jobs a neighbour's report may be counted too).
declare -A count
failed=0
for n in $(seq 1 "$cases"); do
  IFS='|' read -r verdict address code said <"$work/results/$n"
  kind=${verdict%%:*}
  kind=${kind%% (*}
  count[$kind]=$(( ${count[$kind]:-0} + 1 ))
  if [ "$verdict" != ok ]; then
    failed=1
    echo "case $n ($address, $code): $verdict — repeat with: tools/mutate_dvd.sh -s $seed -c $n"
  fi
done
if compgen -G "$reports/*" >/dev/null; then
  failed=1
  mkdir -p "$build/mutate-reports"
  cp "$reports"/* "$build/mutate-reports/"
  echo "sanitizer reports kept in $build/mutate-reports"
fi
summary="mutate_dvd.sh: $cases cases, seed $seed, build $build:"
for kind in ok hang crash "ffmpeg crash" "sanitizer report" "generator failed"; do
  summary+=" ${count[$kind]:-0} $kind,"
done
echo "${summary%,}"
refused=$(cat "$work"/results/* | awk -F'|' '$3 != "exit 0"' | wc -l)
echo "mutate_dvd.sh: $refused rips ended non-zero with a reason, $(( cases - refused )) went through"
exit "$failed"
