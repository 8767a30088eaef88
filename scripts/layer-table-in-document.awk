# SPDX-License-Identifier: MIT
# Reads the layer table of docs/ARCHITECTURE.md and the graph drawn beside
# it, and prints them as the lines scripts/check-layers.sh makes of its own
# table, so that the two can be compared:
#   row R                 a row of the table (a layer, a room or a source)
#   include R W           R may include the layer or header W
#   never R H             R may never include the header H
#   qt-beyond-core R      R may use Qt beyond Qt Core
#   arrow A -> B          an arrow of the graph (a ```mermaid block)
# The table is the one whose header row begins "| from | may include"; its
# cells name folders and files in backticks, several split by commas, "—"
# for none. In the graph, a node is a name or id["name"].
# Usage: awk -f layer-table-in-document.awk DOCUMENT
function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
function name(s) { s = trim(s); gsub(/`/, "", s); sub(/\/$/, "", s); return s }
function words(cell, kind, row,    n, i, parts, w) {
    n = split(cell, parts, ",")
    for (i = 1; i <= n; ++i) {
        w = name(parts[i])
        if (w != "" && w != "—" && w != "-") print kind " " row " " w
    }
}
# A node of the graph: its name, from a label in quotes or else the id.
function node(s,    id) {
    s = trim(s)
    if (match(s, /\["[^"]*"\]$/)) {
        id = substr(s, 1, RSTART - 1)
        label[id] = name(substr(s, RSTART + 2, RLENGTH - 4))
        return label[id]
    }
    return (s in label) ? label[s] : s
}

in_graph && /^```/ { in_graph = 0; next }
in_graph {
    line = $0
    sub(/%%.*/, "", line)
    if (index(line, "-->")) {
        split(line, ends, "-->")
        from = node(ends[1]); to = node(ends[2])
        print "arrow " from " -> " to
    } else if (match(trim(line), /^[A-Za-z0-9_]+\["[^"]*"\]$/)) {
        node(line)
    }
    next
}
/^```mermaid/ { in_graph = 1; next }

in_table && !/^\|/ { in_table = 0; done = 1 }
in_table && /^\|[-|: ]*$/ { next }
in_table {
    n = split($0, cells, "|")
    row = name(cells[2])
    print "row " row
    words(cells[include_col], "include", row)
    if (never_col) words(cells[never_col], "never", row)
    if (qt_col && trim(cells[qt_col]) == "yes") print "qt-beyond-core " row
    next
}
!done && /^\|[ \t]*from[ \t]*\|[ \t]*may include/ {
    n = split($0, cells, "|")
    for (i = 2; i < n; ++i) {
        h = trim(cells[i])
        if (h ~ /^may include/) include_col = i
        else if (h == "never") never_col = i
        else if (h == "Qt beyond Core") qt_col = i
    }
    in_table = 1
    found = 1
}
END {
    if (!found) {
        print "no layer table (a table whose header row begins \"| from | may include\")"
        exit 1
    }
}
