# Cost per level over a 300-level soak, from scripts/bench: the game's instructions per physics
# tick in the counted levels (by layout), its processor time per tick in every level, and the
# resident memory at each level's end.
#   gnuplot -e "levels='soak.csv'; counts='soak-counts.csv'; out='docs/soak-cost.png'" bench/plots/soak.gp
set terminal pngcairo size 1100,460 font ",10"
set output out
set datafile separator ","
set multiplot layout 1,2 title "One 300-level soak: the game's own work per physics tick (the built-in player's left out)"
set xlabel "level"
set grid
set key bottom right
set title "instructions per tick (callgrind), counted levels"
set ylabel "thousand instructions per tick"
set yrange [0:*]
plot counts using 1:($2 == 1 ? $5 / 1000 : NaN) with linespoints lw 2 pt 7 lc rgb "#1f77b4" title "layout 1 (levels 1, 16, ... 286)", \
     counts using 1:($2 == 15 ? $5 / 1000 : NaN) with linespoints lw 2 pt 5 lc rgb "#d62728" title "layout 15 (levels 15, 30, ... 300)", \
     counts using 1:($2 != 1 && $2 != 15 ? $5 / 1000 : NaN) with points pt 9 ps 1.5 lc rgb "#2ca02c" title "level 100 (layout 10)"
set title "processor time per tick, every level; resident memory"
set ylabel "microseconds per tick"
set y2label "resident MiB"
set ytics nomirror
set y2tics
set y2range [0:*]
plot levels every ::1 using 1:5 with points pt 7 ps 0.4 lc rgb "#7f7f7f" title "processor time per tick", \
     levels every ::1 using 1:($7 / 1024) axes x1y2 with lines lw 2 lc rgb "#9467bd" title "resident memory"
unset multiplot
