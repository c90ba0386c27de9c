#!/usr/bin/env bash
# Screenshots of fixed spots in the mansion and the cellar, torch on and off, and their luma:
#   scripts/lighting-spots.sh [BUILD_DIR] [OUT_DIR]
# Needs a display (run it under xvfb-run -a -s "-screen 0 1280x720x24" on a headless machine).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
out="$(mkdir -p "${2:-$PWD/lighting-spots}" && cd "${2:-$PWD/lighting-spots}" && pwd)"
game="$build/app/grimhalde"
luma="$build/tools/luma/grimhalde_luma"

# A game under way (tutorial done) that resumes in the given scene: the torch is on at the start.
write_save() {
    local scene="$1" visited="$2"
    printf '{"HasProgress":true,"ControlsTutrialCompleted":true,"ViewingSensivitySliderValue":400.0,"CurrentPlayerScene":"%s","IsCellarVisited":%s,"IsCellarTrapdoorOpened":false,"IsPuzzleDoorOpened":false,"IsRadioInteractionCompleted":false,"IsTrapdoorKeyPickuped":false,"IsTrapdoorKeyUsed":false,"HasTrapdoorKey":false,"HasGrimhaldeRoomKey":false,"IsGrimhaldeRoomKeyPickuped":false,"IsGrimhaldeRoomKeyUsed":false,"IsGrimhaldeRoomDoorOpened":false,"IsBearAppearedOnFloor":true,"IsBearAppearedOnRadio":true,"IsBearAppearedOnBed":true,"IsBearAppearedInCellar":true,"PuzzlePiece4State":"","PuzzlePiece5State":"","PuzzlePiece6State":"","PuzzlePiece7State":"","PuzzlePiece8State":"","JewerlyBoxPositionIndex":99,"PuzzlePiece4PosIndex":99,"PuzzlePiece5PosIndex":99,"PuzzlePiece6PosIndex":99,"PuzzlePiece7PosIndex":99,"PuzzlePiece8PosIndex":99}' \
        "$scene" "$visited" > "$3/save.json"
}

for scene in mansion cellar; do
    data="$(mktemp -d)"
    if [[ $scene == mansion ]]; then write_save Mansion false "$data"; else write_save Cellar true "$data"; fi
    # The ghost stays away: her noise overlay would cover the pictures.
    (cd "$out" && "$game" --fixed-dt 0.0166667 --data-dir "$data" \
        --set GrimhaldeConfig._minAppearanceTime=1000 --set GrimhaldeConfig._maxAppearanceTime=1000 \
        --set ConnectivityCheckConfig._address=http://127.0.0.1:9/ \
        --script "$root/scripts/lighting/$scene.txt" > "$out/$scene.log" 2>&1) ||
        echo "the $scene run failed; see $out/$scene.log" >&2
    rm -rf "$data"
done
"$luma" "$out"/*_torch_on.png "$out"/*_torch_off.png
