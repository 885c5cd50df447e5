# Reads the rounds of bench_physics and bench_bare_bullet (CSV: program,world,mode,members,ns,rays;
# in each round every case runs on the engine, then at once on Bullet alone) and prints per case:
# world,mode,members,engine fastest,engine median,bare fastest,bare median (microseconds per tick),
# and the median of the rounds' engine / bare ratios (each pair ran side by side, so a drift of
# the machine's speed between rounds cancels), in the order the cases first appear. Bullet alone
# may come in two ray styles, "bare" then "bare-broadphase" in each round: the round's figure is
# the faster of the two.
function median(n, v,    i, j, t) {
  for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
  return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
$1 == "program" { next }
{
  c = $2 "," $3 "," $4
  if (!(c in seen)) { seen[c] = 1; order[++cases] = c }
  if ($1 == "bare-broadphase") {
    key = "bare" SUBSEP c
    if (count[key] > 0 && $5 < ns[key, count[key]]) ns[key, count[key]] = $5
    next
  }
  key = $1 SUBSEP c
  ns[key, ++count[key]] = $5
}
END {
  for (i = 1; i <= cases; i++) {
    c = order[i]; e = "engine" SUBSEP c; b = "bare" SUBSEP c
    n = count[e] < count[b] ? count[e] : count[b]
    if (n == 0) continue
    split("", ve); split("", vb); split("", vr)
    for (k = 1; k <= n; k++) { ve[k] = ns[e, k]; vb[k] = ns[b, k]; vr[k] = ns[e, k] / ns[b, k] }
    emin = ve[1]; bmin = vb[1]
    for (k = 2; k <= n; k++) { if (ve[k] < emin) emin = ve[k]; if (vb[k] < bmin) bmin = vb[k] }
    printf "%s,%.2f,%.2f,%.2f,%.2f,%.3f\n", c, emin / 1000, median(n, ve) / 1000, bmin / 1000, median(n, vb) / 1000, median(n, vr)
  }
}
