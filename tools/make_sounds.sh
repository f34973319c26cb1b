#!/usr/bin/env bash
# Makes every sound of the game from plain synthesis, with sox alone
# (Debian packages: sox, libsox-fmt-all):
#
#   bash tools/make_sounds.sh
#
# Writes assets/sounds/<Name>.ogg (mono effects, the stereo music loop) and
# assets/sounds/README.md. The game never runs this: the OGG files are
# committed. Effects are 44.1 kHz mono Vorbis at quality 3, peaking at or
# below -2 dBFS, and end in a fade. Music.ogg and Rain.ogg loop without a
# seam: whatever rings past the loop end is folded back onto its start.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
dest=$(cd "$here/.." && pwd)/assets/sounds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$dest"

R=44100
Q=3

# Repeatable mode: the same noise every run, so the files only change when the recipe does.
sox() { command sox -R "$@"; }

# ---------------------------------------------------------------- helpers

w() { printf '%s/%s.wav' "$tmp" "$1"; }          # path of a work file
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }  # float arithmetic
hz() { awk -v n="$1" 'BEGIN { printf "%.3f", 440 * 2 ^ (n / 12) }'; }  # semitones from A4

# quiet EFFECT... -- the same chain with "vol 0.25" put right after synth, so the
# full-scale tones synth makes leave the filters after it room to ring
quiet() {
  local done=0 x
  for x in "$@"; do
    if [ $done -eq 0 ]; then
      case $x in fade|lowpass|highpass|bandpass|tremolo|bend|trim) printf '%s\n' vol 0.25; done=1 ;; esac
    fi
    printf '%s\n' "$x"
  done
  [ $done -eq 1 ] || printf '%s\n' vol 0.25
}

# gen NAME EFFECT...  -- a mono float work file made from nothing (synth ...)
gen() {
  local n=$1; shift; local e; mapfile -t e < <(quiet "$@")
  sox -r $R -c 1 -n -e floating-point -b 32 "$(w "$n")" "${e[@]}"
}

# gen2 NAME EFFECT... -- the same in stereo
gen2() {
  local n=$1; shift; local e; mapfile -t e < <(quiet "$@")
  sox -r $R -c 2 -n -e floating-point -b 32 "$(w "$n")" "${e[@]}"
}

# mix NAME [GAIN PART OFFSET]... -- sums work files, each delayed by OFFSET s
mix() {
  local n=$1; shift
  local args=() ch sum=0 a
  ch=$(soxi -c "$(w "$2")")
  for ((a = 1; a <= $#; a += 3)); do sum=$(calc "$sum + ${!a}"); done
  # Gains are relative: they are scaled to add up to 1, so a sum never clips.
  while [ $# -gt 0 ]; do
    args+=(-v "$(calc "$1 / $sum")" "|sox $(w "$2") -p pad $3")
    shift 3
  done
  # sox -m wants two inputs at least; a silent sample of the same layout pads it.
  sox -r $R -c "$ch" -n -e floating-point -b 32 "$(w "_nil$ch")" trim 0 1s
  sox -m "${args[@]}" -v 0 "$(w "_nil$ch")" -e floating-point -b 32 "$(w "$n")"
}

# cat NAME PART... -- plays work files one after the other
cat_() { local n=$1; shift; local p=(); for x in "$@"; do p+=("$(w "$x")"); done
  sox "${p[@]}" -e floating-point -b 32 "$(w "$n")"; }

# bell NAME HZ DECAY -- a struck chime: inharmonic partials, higher ones die sooner
bell() {
  local n=$1 f=$2 d=$3 parts=() i=0 partial
  for partial in "1 1.0 1.0" "2.0 0.20 0.55" "2.76 0.30 0.40" "5.40 0.10 0.22" "8.93 0.04 0.12"; do
    local ratio level life pf pd
    read -r ratio level life <<< "$partial"
    pf=$(calc "$f * $ratio"); pd=$(calc "$d * $life")
    awk -v x="$pf" 'BEGIN { exit !(x < 16000) }' || continue
    gen "${n}_p$i" synth "$pd" sine "$pf" fade h 0.003 fade l 0 0 "$pd"
    parts+=("$level" "${n}_p$i" 0)
    i=$((i + 1))
  done
  mix "$n" "${parts[@]}"
}

# clink NAME HZ DECAY -- a small metal disc (coins): shorter and less tuned than a bell
clink() {
  local n=$1 f=$2 d=$3
  gen "${n}_a" synth "$d" sine "$f" fade h 0.002 fade l 0 0 "$d"
  gen "${n}_b" synth "$(calc "$d*0.7")" sine "$(calc "$f*1.47")" fade h 0.002 fade l 0 0 "$(calc "$d*0.7")"
  gen "${n}_c" synth "$(calc "$d*0.5")" sine "$(calc "$f*2.09")" fade h 0.002 fade l 0 0 "$(calc "$d*0.5")"
  gen "${n}_n" synth 0.012 whitenoise highpass 5000 fade h 0.001 fade l 0 0 0.012
  mix "$n" 1.0 "${n}_a" 0 0.6 "${n}_b" 0 0.35 "${n}_c" 0 0.25 "${n}_n" 0
}

# pluck NAME SEMITONES DECAY [LOWPASS] -- a soft plucked string
pluck() {
  gen "$1" synth "$3" pluck "%$2" lowpass "${4:-3200}" highpass 40 fade h 0.004 fade l 0 0 "$3"
}

# grain NAME LENGTH FILTER... -- a burst of noise through sox filters, dying away
grain() {
  local n=$1 d=$2; shift 2
  gen "$n" synth "$d" whitenoise "$@" fade h 0.002 fade l 0 0 "$d"
}

# finish NAME PEAK_DB -- cleans a work file and writes NAME.ogg (mono effect)
finish() {
  sox "$(w "$1")" -r $R -c 1 -C $Q "$dest/$1.ogg" \
    highpass 25 norm "$2" fade t 0.002 0 0.015
}

# ---------------------------------------------------------------- interface

# Button: a soft wooden tick.
gen btn_t synth 0.06 sine 1500/900 fade h 0.002 fade l 0 0 0.06
gen btn_b synth 0.05 sine 520/380 fade h 0.002 fade l 0 0 0.05
grain btn_n 0.015 bandpass 3000 1500h
mix Button 0.8 btn_t 0 0.5 btn_b 0 0.25 btn_n 0
finish Button -9

# PopupOpen / PopupClose: a breathy whoosh rising or falling.
gen po_raw synth 0.45 pinknoise bandpass 700 1.1q bend 0.0,1900,0.35 lowpass 5000 trim 0.05 \
  fade q 0.17 0 0.2
gen po_air synth 0.32 sine 280/760 lowpass 1200 fade h 0.12 0 0.2
mix PopupOpen 1.0 po_raw 0 0.18 po_air 0.02
finish PopupOpen -10
gen pc_raw synth 0.4 pinknoise bandpass 1800 1.1q bend 0.0,-1700,0.3 lowpass 5000 trim 0.05 \
  fade q 0.08 0 0.22
gen pc_air synth 0.28 sine 700/260 lowpass 1200 fade h 0.05 0 0.22
mix PopupClose 1.0 pc_raw 0 0.18 pc_air 0.01
finish PopupClose -10

# CoinsPopButton: a handful of coins jingling.
i=0; parts=()
for c in "2650 0.00 1.0" "3150 0.045 0.8" "2900 0.085 0.9" "3400 0.15 0.6" \
         "2750 0.21 0.55" "3250 0.29 0.35" "3000 0.37 0.2"; do
  read -r f at g <<< "$c"
  clink "coin$i" "$f" 0.2
  parts+=("$g" "coin$i" "$at")
  i=$((i + 1))
done
mix CoinsPopButton "${parts[@]}"
finish CoinsPopButton -5

# BuyPopButton: lives refilled, a warm "ta-da".
pluck buy1 -2 0.3 2500
pluck buy2 3 0.3 2500
for n in 3 7 10 15; do pluck "buy_c$n" "$n" 0.8 3000; done
bell buy_top "$(hz 27)" 0.7
mix BuyPopButton 0.6 buy1 0 0.6 buy2 0 \
  0.5 buy_c3 0.14 0.5 buy_c7 0.145 0.5 buy_c10 0.15 0.5 buy_c15 0.155 0.3 buy_top 0.18
finish BuyPopButton -3

# ComplimentText: a quick happy arpeggio up a major chord.
parts=(); t=0
for n in 3 7 10 15; do
  pluck "cmp$n" "$n" 0.5 3000
  parts+=(0.6 "cmp$n" "$t"); t=$(calc "$t + 0.07")
done
bell cmp_sp "$(hz 31)" 0.4
mix ComplimentText "${parts[@]}" 0.25 cmp_sp 0.28
finish ComplimentText -4

# ReachedGoal: a rising chime of three bells.
bell rg1 "$(hz 10)" 0.6
bell rg2 "$(hz 15)" 0.6
bell rg3 "$(hz 19)" 0.9
mix ReachedGoal 0.7 rg1 0 0.75 rg2 0.12 0.9 rg3 0.24
finish ReachedGoal -3

# StarProgressBar: a shimmering upward glide landing on two bright bells.
gen st_gl synth 0.3 sine 700/2100 tremolo 24 50 fade h 0.03 0 0.2
bell st1 "$(hz 19)" 0.5
bell st2 "$(hz 26)" 0.7
mix StarProgressBar 0.25 st_gl 0 0.7 st1 0.16 0.8 st2 0.27
finish StarProgressBar -4

# Win: a little brass fanfare over a bell shower.
brass() {  # NAME SEMITONES LENGTH
  gen "$1" synth "$3" sawtooth "%$2" synth "$3" sawtooth mix "%$(calc "$2 + 0.08")" \
    lowpass 2200 lowpass 3000 fade t 0.015 0 "$(calc "$3 * 0.6")"
}
brass win1 -2 0.14; brass win2 3 0.14; brass win3 7 0.14
brass win4 10 0.95; brass win5 7 0.95; brass win6 3 0.95
bell win_b1 "$(hz 27)" 0.6; bell win_b2 "$(hz 31)" 0.6; bell win_b3 "$(hz 34)" 0.7
mix Win 0.5 win1 0 0.5 win2 0.13 0.5 win3 0.26 \
  0.55 win4 0.39 0.35 win5 0.39 0.35 win6 0.39 \
  0.2 win_b1 0.45 0.2 win_b2 0.55 0.2 win_b3 0.65
finish Win -2

# Lose: a gentle falling line, soft and rounded. Its long tones carry: it peaks
# lower than the fanfare, so that both sound about as loud.
soft() {  # NAME SEMITONES LENGTH
  gen "$1" synth "$3" triangle "%$2" synth "$3" sine mix "%$2" \
    tremolo 5 12 lowpass 1400 fade h 0.02 0 "$(calc "$3 * 0.7")"
}
soft lo1 7 0.38; soft lo2 3 0.38; soft lo3 0 0.38; soft lo4 -4 0.62
mix Lose 0.6 lo1 0 0.6 lo2 0.28 0.6 lo3 0.56 0.7 lo4 0.84
finish Lose -9

# ---------------------------------------------------------------- board

# CandyMatch: a soft bubble pop.
gen cm_a synth 0.12 sine 380/1100 fade h 0.004 fade l 0 0 0.12
gen cm_b synth 0.1 sine 190/520 fade h 0.004 fade l 0 0 0.1
grain cm_n 0.01 lowpass 3000
mix CandyMatch 0.8 cm_a 0 0.3 cm_b 0 0.15 cm_n 0
finish CandyMatch -8

# CandyFalling: links landing, two soft plops.
gen cf_a synth 0.1 sine 300/140 lowpass 1500 fade h 0.004 fade l 0 0 0.1
gen cf_b synth 0.12 sine 260/120 lowpass 1500 fade h 0.004 fade l 0 0 0.12
mix CandyFalling 0.8 cf_a 0 0.6 cf_b 0.075
finish CandyFalling -9

# LineVerticalHorizontal (striped link): a shimmering zip across the board.
gen lv_zip synth 0.38 sine 600/3200 tremolo 30 60 fade t 0.02 0 0.3
gen lv_air synth 0.5 whitenoise highpass 3500 highpass 3500 lowpass 8000 lowpass 8000 fade q 0.12 0 0.36
parts=(); t=0.14
for n in 27 34 31 39; do
  bell "lv$n" "$(hz "$n")" 0.25
  parts+=(0.3 "lv$n" "$t"); t=$(calc "$t + 0.07")
done
mix LineVerticalHorizontal 0.55 lv_zip 0 0.035 lv_air 0 "${parts[@]}"
finish LineVerticalHorizontal -4

# CandyWrap (wrapped link): a round thump with a burst of chord sparkle.
gen cw_th synth 0.35 sine 160/55 fade h 0.004 fade l 0 0 0.35
grain cw_n 0.15 lowpass 500
bell cw1 "$(hz 15)" 0.6; bell cw2 "$(hz 19)" 0.55; bell cw3 "$(hz 22)" 0.5
mix cw_sp 1 cw1 0 1 cw2 0.015 1 cw3 0.03
sox "$(w cw_sp)" -e floating-point -b 32 "$(w cw_sp2)" tremolo 13 40
mix CandyWrap 0.9 cw_th 0 0.2 cw_n 0 0.45 cw_sp2 0.04
finish CandyWrap -4

# ColorBomb: a rainbow glissando of bells over a low whoomp.
parts=(); t=0.02
for n in 15 17 19 22 24 27 29 31; do
  bell "cb$n" "$(hz "$n")" 0.5
  parts+=(0.22 "cb$n" "$t"); t=$(calc "$t + 0.05")
done
gen cb_lo synth 0.55 sine 95/42 fade h 0.005 fade l 0 0 0.55
gen cb_sw synth 0.45 triangle 200/1200 lowpass 1800 fade h 0.05 0 0.35
gen cb_air synth 1.1 whitenoise highpass 6000 highpass 6000 lowpass 12000 fade q 0.25 0 0.8
mix ColorBomb "${parts[@]}" 0.8 cb_lo 0 0.25 cb_sw 0 0.012 cb_air 0
finish ColorBomb -3

# Honey: a sticky, wobbly bloop.
gen hn_a synth 0.3 sine 180/360 tremolo 17 45 lowpass 1200 fade h 0.01 0 0.22
gen hn_b synth 0.12 sine 420/300 lowpass 1200 fade h 0.004 fade l 0 0 0.12
mix Honey 0.8 hn_a 0 0.35 hn_b 0.16
finish Honey -6

# Syrup: a droplet falling into syrup, then a smaller one.
gen sy_a synth 0.16 sine 500/1600 fade h 0.004 fade l 0 0 0.16
gen sy_b synth 0.12 sine 700/2000 fade h 0.004 fade l 0 0 0.12
mix Syrup 0.8 sy_a 0 0.45 sy_b 0.09
finish Syrup -7

# Ice: a crisp crack and a glassy tinkle.
grain ic_cr 0.045 highpass 2500
grain ic_cr2 0.03 bandpass 4500 2000h
bell ic1 "$(hz 31)" 0.4; bell ic2 "$(hz 36)" 0.35; bell ic3 "$(hz 34)" 0.3
mix Ice 0.5 ic_cr 0 0.35 ic_cr2 0.03 0.35 ic1 0.01 0.3 ic2 0.07 0.25 ic3 0.13
finish Ice -5

# Marshmallow: a soft squishy puff.
gen mm_n synth 0.26 pinknoise lowpass 900 fade p 0.03 0 0.22
gen mm_t synth 0.16 sine 240/140 fade h 0.005 fade l 0 0 0.16
mix Marshmallow 0.8 mm_n 0 0.5 mm_t 0
finish Marshmallow -8

# Collectable: a bright two-note pick-up.
bell co1 "$(hz 22)" 0.45
bell co2 "$(hz 27)" 0.6
mix Collectable 0.7 co1 0 0.9 co2 0.09
finish Collectable -4

# Chocolate (a padlock breaks): a crunch of small cracks and a metal clink.
i=0; parts=()
for g in "0.000 1300 1.0" "0.032 2600 0.8" "0.058 1800 0.9" "0.095 3300 0.6" \
         "0.125 1500 0.6" "0.175 2900 0.4" "0.225 2100 0.25"; do
  read -r at f gain <<< "$g"
  grain "ch$i" 0.035 bandpass "$f" "$(calc "$f * 0.8")h"
  parts+=("$gain" "ch$i" "$at")
  i=$((i + 1))
done
gen ch_th synth 0.15 sine 130/60 fade h 0.004 fade l 0 0 0.15
clink ch_cl 1850 0.22
mix Chocolate "${parts[@]}" 0.6 ch_th 0 0.3 ch_cl 0.01
finish Chocolate -4

# ChocolateExpand (a padlock spreads): a lock snapping shut, then a soft "uh-oh".
grain ce_c1 0.015 bandpass 2200 1500h
gen ce_t1 synth 0.03 sine 1200 fade h 0.002 fade l 0 0 0.03
grain ce_c2 0.02 bandpass 3200 2000h
gen ce_body synth 0.15 sine 190/90 fade h 0.004 fade l 0 0 0.15
soft ce_u1 -2 0.2; soft ce_u2 -5 0.3
mix ChocolateExpand 0.6 ce_c1 0 0.3 ce_t1 0 0.9 ce_c2 0.085 0.6 ce_body 0.085 \
  0.3 ce_u1 0.17 0.3 ce_u2 0.3
finish ChocolateExpand -6

# BoosterAward (a left-over move becomes a special): a quick upward bling.
gen ba_up synth 0.12 sine 600/1800 fade h 0.005 0 0.1
bell ba_b "$(hz 31)" 0.25
mix BoosterAward 0.45 ba_up 0 0.6 ba_b 0.06
finish BoosterAward -6

# Rain (looped on the lose popup): steady soft rain with a few drops.
rain_len=3.0
gen rn_bed synth 3.6 pinknoise highpass 250 lowpass 2600
gen rn_hi synth 3.6 whitenoise highpass 4000 lowpass 7000 tremolo 1 30
parts=(0.55 rn_bed 0 0.08 rn_hi 0); i=0
for d in "0.31 2400" "0.77 3100" "1.18 2700" "1.62 3500" "2.05 2250" "2.49 2950" "2.83 3300"; do
  read -r at f <<< "$d"
  gen "rd$i" synth 0.06 sine "$f/$(calc "$f * 1.6")" fade h 0.002 fade l 0 0 0.06
  parts+=(0.07 "rd$i" "$at")
  i=$((i + 1))
done
mix rn_long "${parts[@]}"
# Fold the last 0.6 s over the first 0.6 s with an equal-power crossfade: the
# loop end then runs straight into its start.
sox "$(w rn_long)" "$(w rn_head)" trim 0 "$rain_len" fade q 0.6
sox "$(w rn_long)" "$(w rn_tail)" trim "$rain_len" 0.6 fade q 0 0.6 0.6
mix rn_loop 1 rn_head 0 1 rn_tail 0
sox "$(w rn_loop)" -r $R -c 1 -C $Q "$dest/Rain.ogg" trim 0 "$rain_len" norm -12

# ---------------------------------------------------------------- music
#
# 100 bpm in C major, 16 bars of 2.4 s (38.4 s): C Am F G four times. A soft
# stereo pad, a round bass, a plucked tune, a quiet marimba in the second half,
# and a light kick, shaker and rim.

E8=13230                 # samples in an eighth note
BAR=$((E8 * 8))
LOOP=$((BAR * 16))

chords=(C Am F G)
declare -A pad=( [C]="-14 -9 -5" [Am]="-12 -9 -5" [F]="-12 -9 -4" [G]="-14 -10 -7" )
declare -A root=( [C]=-21 [Am]=-24 [F]=-28 [G]=-26 )
declare -A fifth=( [C]=-14 [Am]=-17 [F]=-21 [G]=-19 )
declare -A arp=( [C]="3 7 10 15" [Am]="0 3 7 12" [F]="0 3 8 12" [G]="-2 2 5 10" )

# Tune: semitones from A4 and length in eighths (eight to a bar), r for a rest.
tune="7:2 10:2 15:2 10:2  12:3 10:1 7:2 3:2  8:2 12:2 15:2 12:2  10:4 5:2 2:2
      7:2 10:2 15:2 19:2  17:2 15:2 12:2 7:2  8:2 10:2 12:2 15:2  14:4 17:2 14:2
      3:2 7:2 r:2 10:2    12:2 r:2 7:2 12:2   15:3 12:1 8:2 12:2  10:2 8:2 7:2 5:2
      7:2 10:2 15:2 10:2  12:3 10:1 7:2 3:2   8:2 12:2 15:2 12:2  10:3 8:1 7:2 5:2"

# Tune: plucks, each ending in a short fade inside its own slot.
parts=(); i=0; total=0
for ev in $tune; do
  n=${ev%%:*}; d=${ev##*:}; len=$((d * E8))
  if [ "$n" = r ]; then
    gen "m$i" trim 0 "${len}s"
  else
    gen "m${i}_p" synth "${len}s" pluck "%$n" lowpass 2800 highpass 60 fade p 0.004 0 "${len}s"
    gen "m${i}_s" synth "${len}s" sine "%$n" fade h 0.01 fade l 0 0 "${len}s"
    mix "m${i}_x" 1 "m${i}_p" 0 0.25 "m${i}_s" 0
    sox "$(w "m${i}_x")" -e floating-point -b 32 "$(w "m$i")" trim 0 "${len}s" fade t 0 0 0.03
  fi
  parts+=("m$i"); i=$((i + 1)); total=$((total + len))
done
[ "$total" -eq "$LOOP" ] || { echo "tune is $total samples, loop is $LOOP" >&2; exit 1; }
cat_ mel "${parts[@]}"

# Bass: root, root, fifth, root in every bar.
parts=(); i=0
for b in $(seq 0 15); do
  c=${chords[$((b % 4))]}
  for ev in "${root[$c]}:3" "${root[$c]}:1" "${fifth[$c]}:2" "${root[$c]}:2"; do
    n=${ev%%:*}; d=${ev##*:}; len=$((d * E8))
    long=$((len * 8 / 5))
    gen "b$i" synth "${long}s" triangle "%$n" synth "${long}s" sine mix "%$n" \
      lowpass 700 fade h 0.008 fade l 0 0 "${long}s" trim 0 "${len}s" fade t 0 0 0.03
    parts+=("b$i"); i=$((i + 1))
  done
done
cat_ bass "${parts[@]}"

# Marimba: chord tones up and down in eighths, bars 9 to 16 only.
gen rest_bar trim 0 "${BAR}s"
parts=()
for b in $(seq 0 7); do parts+=(rest_bar); done
i=0
for b in $(seq 8 15); do
  read -r -a t <<< "${arp[${chords[$((b % 4))]}]}"
  for k in 0 1 2 3 2 1 0 1; do
    f=$(hz "${t[$k]}")
    gen "a${i}_1" synth 0.35 sine "$f" fade h 0.004 fade l 0 0 0.35 trim 0 "${E8}s"
    gen "a${i}_2" synth 0.06 sine "$(calc "$f * 4")" fade h 0.002 fade l 0 0 0.06
    mix "a${i}_x" 1 "a${i}_1" 0 0.12 "a${i}_2" 0
    sox "$(w "a${i}_x")" -e floating-point -b 32 "$(w "a$i")" trim 0 "${E8}s" fade t 0 0 0.02
    parts+=("a$i"); i=$((i + 1))
  done
done
cat_ marimba "${parts[@]}"

# Pad: one chord a bar, each ringing 0.5 s into the next; two lanes take turns
# so the overlaps can be laid end to end. Slightly detuned left and right.
X=$((R / 2))
gen2 gap_lane2 trim 0 "$((BAR - X))s"
gen2 bar_lane2 trim 0 "${BAR}s"
laneA=(); laneB=(bar_lane2)
for b in $(seq 0 15); do
  c=${chords[$((b % 4))]}
  read -r -a t <<< "${pad[$c]}"
  len=$((BAR + X))
  gen2 "pad$b" synth "${len}s" triangle "%$(calc "${t[0]} - 0.06")" triangle "%$(calc "${t[0]} + 0.06")" \
    synth "${len}s" triangle mix "%$(calc "${t[1]} + 0.05")" triangle mix "%$(calc "${t[1]} - 0.05")" \
    synth "${len}s" triangle mix "%$(calc "${t[2]} - 0.04")" triangle mix "%$(calc "${t[2]} + 0.04")" \
    lowpass 1100 tremolo 0.4 15 fade q "${X}s" 0 "${X}s"
  if [ $((b % 2)) -eq 0 ]; then laneA+=("pad$b" gap_lane2); else laneB+=("pad$b" gap_lane2); fi
done
unset 'laneA[-1]' 'laneB[-1]'
cat_ padA "${laneA[@]}"
cat_ padB "${laneB[@]}"

# Drums: one bar of eighth slots, repeated.
grain sh 0.05 highpass 6500
gen kick_s synth 0.22 sine 110/45 fade h 0.004 fade l 0 0 0.22
grain rim_n 0.05 bandpass 1900 900h
mix kick_x 1 kick_s 0 0.35 sh 0
mix rim_x 0.6 rim_n 0 0.35 sh 0
gen quiet_slot trim 0 "${E8}s"
for s in kick_x sh rim_x; do mix "${s}_slot" 1 "$s" 0 0 quiet_slot 0; done
cat_ drumbar kick_x_slot quiet_slot sh_slot quiet_slot rim_x_slot sh_slot kick_x_slot sh_slot
sox "$(w drumbar)" -e floating-point -b 32 "$(w drums)" repeat 15

# Mix to stereo: tune a little right, marimba a little left, shaker off centre.
st() { sox "$(w "$1")" -e floating-point -b 32 "$(w "$1_st")" remix "1v$2" "1v$3"; }
st mel 0.8 1.0
st bass 1.0 1.0
st marimba 1.0 0.7
st drums 1.0 0.9
mix song 0.50 mel_st 0 0.55 bass_st 0 0.30 marimba_st 0 0.30 padA 0 0.30 padB 0 0.33 drums_st 0
# A little room, then fold everything that rings past the loop end onto its start.
sox "$(w song)" -e floating-point -b 32 "$(w song_rev)" pad 0 3 reverb 35 50 70 100 10
sox "$(w song_rev)" -e floating-point -b 32 "$(w song_head)" trim 0 "${LOOP}s"
sox "$(w song_rev)" -e floating-point -b 32 "$(w song_tail)" trim "${LOOP}s"
mix song_loop 1 song_head 0 1 song_tail 0
sox "$(w song_loop)" -r $R -c 2 -C $Q "$dest/Music.ogg" trim 0 "${LOOP}s" norm -3

# ---------------------------------------------------------------- README

describe() {
  case $1 in
    Button) echo "soft click for buttons in shops and popups" ;;
    BuyPopButton) echo "lives refill bought" ;;
    CoinsPopButton) echo "coins credited or spent (coin jingle)" ;;
    ComplimentText) echo "compliment shown (quick happy arpeggio)" ;;
    ReachedGoal) echo "a level goal completed (rising chime)" ;;
    StarProgressBar) echo "a score star reached (shimmer and bells)" ;;
    Rain) echo "soft rain, seamless loop, for the lose popup" ;;
    CandyMatch) echo "a link explodes (soft pop)" ;;
    ColorBomb) echo "colour bomb fires (bell glissando and low whoomp)" ;;
    LineVerticalHorizontal) echo "striped link fires (shimmering zip)" ;;
    CandyWrap) echo "wrapped link fires (thump and chord sparkle)" ;;
    Honey) echo "honey layer cleared (sticky bloop)" ;;
    Syrup) echo "a syrup coat cleared (droplets)" ;;
    Ice) echo "ice layer cleared (crack and tinkle)" ;;
    Marshmallow) echo "marshmallow block cleared (soft puff)" ;;
    Collectable) echo "collectable brought down (two-note pick-up)" ;;
    Chocolate) echo "padlock destroyed (crunch and clink)" ;;
    ChocolateExpand) echo "padlock spreads (lock snap and soft uh-oh)" ;;
    CandyFalling) echo "links land after falling (two soft plops)" ;;
    BoosterAward) echo "a left-over move turns into a special (quick bling)" ;;
    PopupOpen) echo "popup opens (rising whoosh), for popup open events" ;;
    PopupClose) echo "popup closes (falling whoosh), for popup close events" ;;
    Win) echo "level won (short fanfare), for the win popup" ;;
    Lose) echo "level lost (gentle falling line), for the lose popup" ;;
    Music) echo "background music, seamless stereo loop (C major, 100 bpm)" ;;
    *) echo "" ;;
  esac
}
{
  echo "# Sounds"
  echo
  echo "Made by \`tools/make_sounds.sh\` (sox only); do not edit the OGG files by hand."
  echo "Effects are 44.1 kHz mono Ogg Vorbis; Music is stereo. Rain and Music loop seamlessly."
  echo
  echo "PopupOpen and PopupClose are not asked for by name in code; they are there to be"
  echo "hooked to the popups' open and close events. Every name the code asks for is"
  echo "registered with the sound switchboard (the interface's list or the board's)."
  echo
  echo "| Name | What for | Length |"
  echo "|---|---|---|"
  for f in "$dest"/*.ogg; do
    n=$(basename "$f" .ogg)
    printf '| %s | %s | %.2f s |\n' "$n" "$(describe "$n")" "$(soxi -D "$f")"
  done
} > "$dest/README.md"

made=("$dest"/*.ogg)
echo "wrote ${#made[@]} sounds to assets/sounds"
