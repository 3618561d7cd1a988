#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets: the texts and window contents of the calculator's
# documented examples and edge cases, one small file each. Run it from anywhere; it replaces
# corpus/read_number_fuzzer and corpus/run_command_fuzzer next to it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

numbers="$here/corpus/read_number_fuzzer"
rm -rf "$numbers" && mkdir -p "$numbers"
text() { printf '%b' "$2" >"$numbers/$1"; } # name, text (backslash escapes allowed)
text empty ''
text blanks '   '
text letters 'abc'
text whole '6'
text leading-blank ' 2'
text trailing-blank '2 '
text leading-tab '\t7'
text line-breaks '\r\n3\r\n'
text fraction '2.7'
text negative-half '-2.5'
text plus-sign '+3'
text trailing-point '5.'
text leading-point '.5'
text lone-point '.'
text lone-sign '-'
text blank-after-sign '- 5'
text letters-after '12abc'
text group-separator '1,500'
text second-point '1.2.3'
text hex-prefix '0x10'
text exponent '1e3'
text negative-exponent '25E-1'
text bare-e '1e'
text e-sign-without-digits '4e+'
text infinity 'inf'
text not-a-number 'nan'
text too-large '1e400'
text too-large-negative '-1e400'
text too-small '1e-400'
text subnormal '4.9e-324'
text largest '1.7976931348623157e308'
text just-past-largest '1.7976931348623159e308'
text huge-exponent '1e99999999999999999999'
text many-digits "$(printf '9%.0s' {1..400})"
text defender-top '32767'
text defender-bottom '-32768'
text defender-past-top '32767.5'
text forty-thousand '40000'
text non-ascii-after '3\xc3\xa9'

contents="$here/corpus/run_command_fuzzer"
rm -rf "$contents" && mkdir -p "$contents"
# name, header (seven Use states and the troop choice), then the eighteen texts: attacker Low
# and High of dice 1 to 4, defender Low and High of dice 1 to 3, the four amounts.
content() {
    local name="$1" header="$2"
    shift 2
    { printf '%s' "$header"; printf '|%s' "$@"; } >"$contents/$name"
}
dice=(1 6 1 6 1 6 1 6 1 6 1 6 1 6)
none=(0 0 0 0)
content defaults 11101102 "${dice[@]}" "${none[@]}"
content one-troop 11101101 "${dice[@]}" "${none[@]}"
content four-attacker-dice 11111102 "${dice[@]}" "${none[@]}"
content all-seven-dice-one-troop 11111111 1 6 1 6 1 6 1 6 1 6 1 6 1 2 "${none[@]}"
content eight-sided-defender 11101102 1 6 1 6 1 6 1 6 1 8 1 8 1 6 "${none[@]}"
content eight-sided-attacker 11101102 1 8 1 8 1 8 1 6 1 6 1 6 1 6 "${none[@]}"
content attacker-adds-one 11101102 "${dice[@]}" 1 0 0 0
content defender-adds-one 11101101 "${dice[@]}" 0 0 1 0
content defender-adds-half 11101101 "${dice[@]}" 0 0 0.5 0
content defender-second-half 11101102 "${dice[@]}" 0 0 0 0.5
content defender-second-minus-half 11101102 "${dice[@]}" 0 0 0 -0.5
content attacker-second-half 11101102 "${dice[@]}" 0 0.5 0 0
content attacker-low-above-high 11101102 6 1 1 6 1 6 1 6 1 6 1 6 1 6 "${none[@]}"
content defender-low-above-high 11101102 1 6 1 6 1 6 1 6 6 1 1 6 1 6 "${none[@]}"
content attacker-die-one-alone 10001102 "${dice[@]}" "${none[@]}"
content defender-die-one-alone 11101002 "${dice[@]}" "${none[@]}"
content no-die-two-troops 00000002 "${dice[@]}" "${none[@]}"
content no-die-one-troop 00000001 "${dice[@]}" "${none[@]}"
content no-attacker-die 00001102 "${dice[@]}" "${none[@]}"
content no-defender-die 11100002 "${dice[@]}" "${none[@]}"
content negative-attacker-faces 10001001 -2 2 1 6 1 6 1 6 1 1 1 6 1 6 "${none[@]}"
content defender-low-half 10001001 1 6 1 6 1 6 1 6 0.5 6 1 6 1 6 "${none[@]}"
content defender-low-one-and-half 10001001 1 6 1 6 1 6 1 6 1.5 6 1 6 1 6 "${none[@]}"
content third-defender-low-half 10000011 1 6 1 6 1 6 1 6 1 6 1 6 0.5 6 "${none[@]}"
content third-defender-low-one-and-half 10000011 1 6 1 6 1 6 1 6 1 6 1 6 1.5 6 "${none[@]}"
content attacker-at-the-top 10001001 32767 32767 1 6 1 6 1 6 1 6 1 6 1 6 "${none[@]}"
content attacker-past-the-top 10001001 32767 32768 1 6 1 6 1 6 1 6 1 6 1 6 "${none[@]}"
content defender-at-the-top 10001001 1 6 1 6 1 6 1 6 32767 32767 1 6 1 6 "${none[@]}"
content third-defender-at-the-top 10000011 1 6 1 6 1 6 1 6 1 6 1 6 32767 32767 "${none[@]}"
content defender-second-too-large 11101101 "${dice[@]}" 0 0 0 40000
content third-defender-low-too-large 11101112 1 6 1 6 1 6 1 6 1 6 1 6 40000 6 "${none[@]}"
content third-defender-low-too-large-no-roll 11101112 6 1 1 6 1 6 1 6 1 6 1 6 40000 6 "${none[@]}"
content defender-high-too-large 11101102 1 6 1 6 1 6 1 6 1 40000 1 6 1 6 "${none[@]}"
content defender-high-too-small 11101102 1 6 1 6 1 6 1 6 1 -40000 1 6 1 6 "${none[@]}"
content defender-high-half-past-top 11101102 1 6 1 6 1 6 1 6 1 32767.5 1 6 1 6 "${none[@]}"
content unused-defender-high-too-large 11101002 1 6 1 6 1 6 1 6 1 6 1 6 1 40000 "${none[@]}"
content greyed-use-box 21101102 "${dice[@]}" "${none[@]}"
content odd-use-states '/1:1-192' "${dice[@]}" "${none[@]}"
content blank-texts 11101102 '' 6 1 '' 1 6 1 6 '' 6 1 6 1 6 '' '' '' ''
content read-texts 11101102 ' 2' 2.7 -2.5 '6 ' $'\t1' 5. 1 6 .5 6e0 +1 6abc 1 6 \
    abc 1e400 '1,5' -1e-400
content huge-amounts 11101102 "${dice[@]}" 1e308 -1e308 1e400 -1e400
