# Cost per tick against chain length, the engine and Bullet alone, from scripts/bench's summary
# (world,mode,members,engine fastest,engine median,bare fastest,bare median; microseconds).
#   gnuplot -e "summary='FILE'; out='docs/physics-cost.png'" bench/plots/physics.gp
set terminal pngcairo size 1100,460 font ",10"
set output out
set datafile separator ","
set multiplot layout 1,2 title "Physics tick and ground probe, fastest of 7 interleaved rounds"
set xlabel "chain members"
set ylabel "microseconds per tick"
set key top left
set grid
do for [w in "bench level1"] {
  set title (w eq "bench" ? "60 boxes in rows" : "level 1")
  plot summary using ($3):(strcol(1) eq w && strcol(2) eq "grounded" ? $4 : NaN) with linespoints lw 2 pt 7 lc rgb "#1f77b4" title "engine, grounded", \
       summary using ($3):(strcol(1) eq w && strcol(2) eq "grounded" ? $6 : NaN) with linespoints lw 2 pt 6 dt 2 lc rgb "#1f77b4" title "Bullet alone, grounded", \
       summary using ($3):(strcol(1) eq w && strcol(2) eq "airborne" ? $4 : NaN) with linespoints lw 2 pt 5 lc rgb "#d62728" title "engine, airborne", \
       summary using ($3):(strcol(1) eq w && strcol(2) eq "airborne" ? $6 : NaN) with linespoints lw 2 pt 4 dt 2 lc rgb "#d62728" title "Bullet alone, airborne"
}
unset multiplot
