# SPDX-License-Identifier: MIT
# Reads Microsoft's table of code page 932 (data/cp932/bestfit932.txt)
# and writes its best fits, the characters Windows writes in the code page
# although no byte sequence stands for them: their UTF-8 text to the file
# named by -v text=..., the bytes Windows writes for them to -v bytes=...,
# and their count to standard output. Run in the C locale (bytes, not
# characters). Each section announces how many lines it holds; the lines in
# between (CPINFO, DBCSRANGE and its ranges, ENDCODEPAGE) carry no mapping.
function hex(s,   i, n) {
  s = tolower(s)
  sub(/^0x/, "", s)
  n = 0
  for (i = 1; i <= length(s); i++) n = n * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
  return n
}
function utf8(u) {
  if (u < 128) return sprintf("%c", u)
  if (u < 2048) return sprintf("%c%c", 192 + int(u / 64), 128 + u % 64)
  return sprintf("%c%c%c", 224 + int(u / 4096), 128 + int(u / 64) % 64, 128 + u % 64)
}
function cp932(b) {
  return b < 256 ? sprintf("%c", b) : sprintf("%c%c", int(b / 256), b % 256)
}
{
  sub(/\r$/, "")
  sub(/;.*/, "")
  if (NF == 0) next
}
left == 0 {
  if ($1 == "MBTABLE" || $1 == "DBCSTABLE" || $1 == "WCTABLE") { section = $1; left = $2 + 0 }
  next
}
{
  left--
  if (section == "WCTABLE") { n++; ch[n] = hex($1); written[n] = hex($2) }
  else decoded[hex($2)] = 1
}
END {
  count = 0
  for (i = 1; i <= n; i++) {
    if (ch[i] in decoded) continue
    count++
    printf "%s", utf8(ch[i]) > text
    printf "%s", cp932(written[i]) > bytes
  }
  print count
}
