# Sourced by the scripts that play the game through saves again and again: a game folder
# "game" whose scenes end at once and whose title, slot list and day greeting ask nothing,
# with a creature in slot 0 (kind 1, a date, level 3, hp 150, points 20, marks 110 and 90,
# hidden 7, alignment 5000, indoors, a girl) and a system.dat with ten dated notes and both
# switches on.

# 32-bit little-endian values as printf escapes.
le32() {
    local v
    for v in "$@"; do
        printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) \
            $((v >> 24 & 255))
    done
}

make_saving_game() {
    mkdir -p game/save
    local kind scene i note
    for kind in pafu popuru nuiru; do
        mkdir -p game/KEMU/par "game/KEMU/event_$kind"
        printf 'scene,hp,points,black,white,hidden,alignment,\n-,,,,,,,\n' \
            >"game/KEMU/par/par_$kind.csv"
        printf 'scene,command,level,,black,,white,,hidden,,alignment,,weight,,,,,\n-,,,,,,,,,,,,,,,,,\n' \
            >"game/KEMU/par/ev_$kind.csv"
        for scene in 910 911 912 914 915 916 917 923 924 940 941 942 965 970; do
            printf '@@ee' >"game/KEMU/event_$kind/ev_$scene.txt"
        done
    done
    printf "$(le32 1 2025 6 7 8 9 10 3 150 20 110 90 7 5000 0 1)" >game/save/save_0.dat
    {
        printf "$(le32 1)"
        for i in 0 1 2 3 4 5 6 7 8 9; do
            note="note $i"
            printf '%s' "$note"
            head -c $((101 - ${#note})) /dev/zero
            printf "$(le32 2026 $((i + 1)) 3 0 0 0 0 0)"
        done
    } >game/system.dat
}
