# Puts a markdown table beside the same table from an earlier run: after each column named in
# `columns` (names separated by ";") a "last run" column with that row's earlier value, the rows
# matched by their first `keys` cells. The earlier table may have its own "last run" columns,
# which are passed over. A row or a column the earlier run did not have shows "-". No cell may
# hold a "|".
#
#   awk -v keys=1 -v columns="measured" -f bench/beside-last.awk EARLIER NEW
function cells(line, out,    n, i) {
  sub(/^\|/, "", line); sub(/\|[ \t]*$/, "", line)
  n = split(line, out, /\|/)
  for (i = 1; i <= n; i++) { sub(/^ +/, "", out[i]); sub(/ +$/, "", out[i]) }
  return n
}
function key(c,    k, i) {
  k = c[1]
  for (i = 2; i <= keys; i++) k = k SUBSEP c[i]
  return k
}
BEGIN { wanted = split(columns, names, /;/) }
FNR == 1 { file++; header = 0 }
!/^\|/ { if (file == 2) print; next }
{
  n = cells($0, c)
  if (!header) {
    header = 1
    for (i = 1; i <= n; i++) {
      at[file, i] = 0
      for (j = 1; j <= wanted; j++) if (c[i] == names[j]) at[file, i] = j
    }
    if (file == 2) {
      line = "|"
      for (i = 1; i <= n; i++) { line = line " " c[i] " |"; if (at[2, i]) line = line " last run |" }
      print line
    }
    next
  }
  if (c[1] ~ /^-+$/) {
    if (file == 2) {
      line = "|"
      for (i = 1; i <= n; i++) { line = line "---|"; if (at[2, i]) line = line "---|" }
      print line
    }
    next
  }
  if (file == 1) {
    for (i = 1; i <= n; i++) if (at[1, i]) earlier[key(c), at[1, i]] = c[i]
    next
  }
  line = "|"
  for (i = 1; i <= n; i++) {
    line = line " " c[i] " |"
    if (at[2, i]) line = line " " (((key(c), at[2, i]) in earlier) ? earlier[key(c), at[2, i]] : "-") " |"
  }
  print line
}
