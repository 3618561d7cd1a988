#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets: the texts, window contents, command lines, battle
# questions and settings files of the documented examples and the tests' edge cases, one small
# file each. Run it from anywhere; it replaces every folder of corpus/ next to it.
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

arguments="$here/corpus/command_line_fuzzer"
rm -rf "$arguments" && mkdir -p "$arguments"
# name, then the arguments, written with a NUL byte after each but the last.
args() {
    local name="$1"
    shift
    { printf '%s' "$1"; shift; printf '\0%s' "$@"; } >"$arguments/$name"
}
args no-command ''
args unknown-command fight
args help --help
args version --version
args command-help battle --help
args roll roll
args roll-json roll --json
args roll-notation roll --attacker 3d8 --defender 2d6
args roll-dice-lists roll --attacker 1..6,1.5..6 --defender=3x2..7 --troops 1
args roll-amounts roll --attacker-add 1,0 --defender-add=0,0.5
args roll-negative-faces roll --attacker -2..2
args roll-empty-dice roll --attacker= --defender ''
args roll-no-roll roll --attacker 1..6,7..6
args roll-overflow roll --attacker 1..6,1..40000
args roll-past-one-roll-limit roll --json --troops 1 --attacker 1..100,1..100,1..100,1..100 \
    --defender 1..100,1..100,1..100
args roll-five-dice roll --attacker 2d6,3d8
args roll-three-troops roll --troops 3
args battle battle --attackers 10 --defenders 10
args battle-json battle --attackers 10 --defenders 10 --json
args battle-chain battle --attackers 30 --defenders 5,3,2 --stop-at 2
args battle-chain-json battle --attackers=12 --defenders=3,1,2 --json --troops 1
args battle-stop-above battle --attackers 5 --defenders 3 --stop-at 7
args battle-lopsided battle --attackers 200 --defenders 10 --json
args battle-no-attacker-dice battle --attackers 5 --defenders 3 --attacker none
args battle-no-roll battle --attackers 5 --defenders 3 --attacker 1..6,7..6
args battle-overflow battle --attackers 5 --defenders 3 --defender 1..40000
args battle-unknown-option battle --attackers 5 --defenders 3 --fast
args battle-missing-value battle --defenders 3 --attackers
args battle-chain-too-large battle --attackers 5 --defenders 6000,5000
args battle-settings battle --settings setup.json --attackers 4 --defenders 2
args needed-attackers needed --defenders 5,3,2 --chance 0.9
args needed-attackers-json needed --defenders 4 --chance 90% --json
args needed-defenders needed --attackers 6 --chance 0.5 --json
args needed-certain needed --defenders 3 --chance 1
args needed-both needed --defenders 3 --attackers 5 --chance 0.5
args needed-chance-above-one needed --defenders 3 --chance 1.5
args needed-one-die-each needed --defenders 2 --chance 0.75 --attacker d6 --defender d6 --troops 1

questions="$here/corpus/battle_question_fuzzer"
rm -rf "$questions" && mkdir -p "$questions"
# name, then the texts: attackers, defenders, stop at, chance, attacker dice, defender dice,
# attacker add, defender add, troops (those left out keep the opening dice).
question() {
    local name="$1"
    shift
    { printf '%s' "$1"; shift; printf '|%s' "$@"; } >"$questions/$name"
}
question opening 10 10 1 90%
question every-box 10 '5, 3, 2' 1 0.9 3d6 2d6 0,0 0,0 2
question blanks-around ' 12 ' ' 9 ' ' 1 ' ' 50 % '
question chain-stop-at 30 '6,4,3' 2 0.75
question chain-of-singles 20 '1,1,1,1,1,1,1,1' 1 0.5
question stop-above-attackers 5 3 7 0.5
question chain-out-of-reach 2 '1,1' 1 0.5
question one-troop 12 9 1 0.95 3d6 2d6 0,0 0,0 1
question amounts 12 9 1 0.99 3d6 2d6 1,0 0,2 2
question fractional-defender 25 20 4 0.5 3d6 1..6,1.5..6
question four-against-three 12 9 1 0.5 4d8 3d8
question one-die-each 8 6 1 0.5 d6 d6 0 0 1
question no-attacker-dice 5 3 1 0.5 none
question no-defender-dice 5 3 1 0.5 3d6 ''
question no-roll 5 3 1 0.5 1..6,7..6
question overflow 5 3 1 0.5 3d6 1..40000
question certainty 4 2 1 1 3d6 2d6
question chance-zero 4 2 1 0
question lopsided 300 10 1 0.99
question attackers-zero 0 3 1 0.5
question attackers-too-many 10001 3 1 0.5
question attackers-signed +5 3 1 0.5
question chain-with-a-gap 5 '5,,2' 1 0.5
question chain-too-large 5 '6000,5000' 1 0.5
question chance-above-one 5 3 1 1.5
question chance-percent-too-large 5 3 1 101%
question five-dice 5 3 1 0.5 2d6,3d8
question three-amounts 5 3 1 0.5 3d6 2d6 0,0 1,2,3
question three-troops 5 3 1 0.5 3d6 2d6 0,0 0,0 3
question wide-dice 40 30 1 0.5 3x1..200 2x1..200

setups="$here/corpus/settings_file_fuzzer"
rm -rf "$setups" && mkdir -p "$setups"
setup() { printf '%s' "$2" >"$setups/$1"; } # name, bytes
setup defaults '{
  "format": "quarn-odds-settings",
  "version": 1,
  "dice": {
    "attacker": "1..6,1..6,1..6",
    "defender": "1..6,1..6",
    "attacker-add": "0,0",
    "defender-add": "0,0",
    "troops": 2
  },
  "battle": {
    "attackers": "10",
    "defenders": "10",
    "stop-at": "1"
  }
}
'
setup every-value-changed '{"format": "quarn-odds-settings", "version": 1, "dice": {"attacker": "2..8,1..8,1..8,1..8", "defender": "1.5..6", "attacker-add": "1,0", "defender-add": "0,2", "troops": "1"}, "battle": {"attackers": "25", "defenders": "5, 3, 2", "stop-at": "3"}}'
setup no-dice '{"format": "quarn-odds-settings", "version": 1, "dice": {"attacker": "none", "defender": "none"}}'
setup dice-notation '{"format": "quarn-odds-settings", "version": 1, "dice": {"attacker": "3d8", "defender": "2x1..6", "troops": " 2"}}'
setup partial '{"format": "quarn-odds-settings", "version": 1, "colour": "red", "dice": {"defender": "1..8,1..8", "troops": "1", "sound": true}, "battle": {"stop-at": "4"}}'
setup bare '{"format":"quarn-odds-settings","version":1}'
setup escapes '{"format": "quarn-odds-settings", "version": 1, "battle": {"attackers": "\t12 ", "defenders": " 5 , 3 ,2 "}, "dice": {"attacker": "1e0..6\u0020"}}'
setup odd-texts '{"format": "quarn-odds-settings", "version": 1, "dice": {"attacker": "-2..2,1..6", "defender": "0.5..6,1..6,1.5..6", "attacker-add": "1e400", "defender-add": "-0.5"}}'
setup empty ''
setup cut-short '{"format": "quarn-odds-settings", "ver'
setup an-array '[1, 2]'
setup other-format '{"format": "spreadsheet", "version": 1}'
setup newer-version '{"format": "quarn-odds-settings", "version": 2}'
setup version-zero '{"format": "quarn-odds-settings", "version": 0}'
setup version-text '{"format": "quarn-odds-settings", "version": "1"}'
setup dice-not-an-object '{"format": "quarn-odds-settings", "version": 1, "dice": [1]}'
setup value-not-text '{"format": "quarn-odds-settings", "version": 1, "battle": {"attackers": 10}}'
setup troops-three '{"format": "quarn-odds-settings", "version": 1, "dice": {"troops": 3}}'
setup attackers-zero '{"format": "quarn-odds-settings", "version": 1, "battle": {"attackers": "0"}}'
setup five-dice '{"format": "quarn-odds-settings", "version": 1, "dice": {"attacker": "2d6,3d8"}}'
setup number-beyond-a-double '{"format": "quarn-odds-settings", "version": 1, "size": -1e400}'
args luck luck --attackers 10 --defenders 10 --attacker-left 5
args luck-chain-json luck --attackers 12 --defenders 5,3 --attacker-left 1 --defender-left 2 \
    --conquered 1 --stop-at 1 --json
args luck-impossible luck --attackers 5 --defenders 3 --attacker-left 9
args table table --attackers 1..4,30 --defenders 2,9 --stop-at 2
args table-json table --json --attackers 5,10 --defenders 1..3
args table-csv table --csv --attackers 1,60,200 --defenders 1,200
args table-too-many table --attackers 1..300 --defenders 1
args table-json-and-csv table --json --csv --attackers 1 --defenders 1
args battle-csv battle --attackers 8 --defenders 3,2 --csv
args preset roll --preset attacker-d8
args preset-unknown battle --preset nothing --attackers 5 --defenders 3
args preset-overridden battle --preset extra-die --attacker 2d6 --attackers 9 --defenders 4
args options-before-command --preset one-troop needed --defenders 4 --chance 0.5
args settings-before-command --settings setup.json table --attackers 1..3 --defenders 2

sentences="$here/corpus/sentence_language_fuzzer"
rm -rf "$sentences" && mkdir -p "$sentences"
sentence() { printf '%s' "$2" >"$sentences/$1"; } # name, text
sentence caption 'Chance of conquest'
sentence hold 'The defender holds: > 99.99 % (the attacker conquers: 1.9e-6)'
sentence dice 'Dice: 3 attacker dice against 1 defender die, one troop a roll.'
sentence refusal 'The attacking troops must be a whole number from 1 to 10000, not "2.5".'
sentence steps 'Gate from North, Crown from Gate, Marsh from Crown'
sentence advice 'after taking Vale with t troops in East, move in t - 14, keeping 14 for Hill (with fewer, move in as few as the rule allows); once nothing else is left to take from East, move in all but one'
sentence lines 'Chance of conquest
No such sentence. Every attack ends this way: the attacker was neither lucky nor unlucky.'
sentence figure '2,147,483,647.25'
sentence placement 'Harbour +2, Mill +1'
