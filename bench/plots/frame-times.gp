# The distribution of window frame times from scripts/bench's render runs (one time a line, in
# milliseconds): each curve sorted, so the height at 90 % is the time nine frames in ten beat.
#   gnuplot -e "big='FILE'; small='FILE'; out='docs/frame-times.png'" bench/plots/frame-times.gp
set terminal pngcairo size 900,460 font ",10"
set output out
set title "Frame times of the uncapped game loop, software GL (llvmpipe)"
set xlabel "share of frames (%)"
set ylabel "frame time (ms)"
set key top left
set grid
set yrange [0:*]
stats big nooutput
nbig = STATS_records
stats small nooutput
nsmall = STATS_records
plot "< sort -g ".big using (100.0 * $0 / nbig):1 with lines lw 2 lc rgb "#1f77b4" title "1080x1920, all cores", \
     "< sort -g ".small using (100.0 * $0 / nsmall):1 with lines lw 2 lc rgb "#d62728" title "540x960, two cores (taskset -c 0,1)", \
     1000.0 / 120 with lines dt 2 lc rgb "#1f77b4" title "120 fps", \
     1000.0 / 60 with lines dt 2 lc rgb "#d62728" title "60 fps"
