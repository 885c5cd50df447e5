# Reads the rounds of bench_physics and bench_bare_bullet (CSV: program,world,mode,members,ns,rays)
# and prints per case: world,mode,members,engine fastest,engine median,bare fastest,bare median
# (microseconds per tick), in the order the cases first appear.
function median(key,    n, i, j, t, v) {
  n = count[key]
  for (i = 1; i <= n; i++) v[i] = ns[key, i]
  for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
  return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
$1 == "program" { next }
{
  c = $2 "," $3 "," $4
  if (!(c in seen)) { seen[c] = 1; order[++cases] = c }
  key = $1 SUBSEP c
  ns[key, ++count[key]] = $5
  if (!(key in best) || $5 < best[key]) best[key] = $5
}
END {
  for (i = 1; i <= cases; i++) {
    c = order[i]; e = "engine" SUBSEP c; b = "bare" SUBSEP c
    if (!(e in best) || !(b in best)) continue
    printf "%s,%.2f,%.2f,%.2f,%.2f\n", c, best[e] / 1000, median(e) / 1000, best[b] / 1000, median(b) / 1000
  }
}
