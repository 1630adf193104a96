#!/usr/bin/env bash
# Fails when an include goes against the layering of src/: a subsystem includes only itself and
# the subsystems below it, the core tree includes nothing of Qt or of the UI tree, and the
# launcher shares nothing with the monitor but common/. The run library's store (src/store, no Qt)
# sits between the core and the windows: it includes the core and itself, the windows include it.
# So does the desktop notifier (src/notify, Qt DBus only): the one adapter to the notification
# service.
set -euo pipefail
cd "$(dirname "$0")/.."
order="common appearance graph files compare library alerts link monitor"  # bottom to top
git ls-files 'src/core/*.h' 'src/core/*.cpp' 'src/store/*.h' 'src/store/*.cpp' 'src/notify/*.h' 'src/notify/*.cpp' 'src/ui/*.h' 'src/ui/*.cpp' | xargs grep -nE '^\s*#\s*include' |
awk -v order="$order" '
  BEGIN { n = split(order, o, " "); for (i = 1; i <= n; i++) rank[o[i]] = i; rank["setup"] = n + 1 }
  function allowed(from, to) {
    if (from == "setup") return to == "setup" || to == "common"
    return (to in rank) && to != "setup" && rank[to] <= rank[from]
  }
  {
    split($0, where, ":"); split(where[1], path, "/"); tree = path[2]; sub_ = path[3]
    line = $0; sub(/^[^:]*:[^:]*:/, "", line)
    bad = ""
    if (match(line, /"[^"]*"/)) {
      inc = substr(line, RSTART + 1, RLENGTH - 2); split(inc, part, "/")
      if (tree == "core") {
        if (!allowed(sub_, part[1])) bad = "core " sub_ " may not include " inc
      } else if (tree == "store") {
        if (part[1] != "store" && !allowed("monitor", part[1])) bad = "store may not include " inc
      } else if (tree == "notify") {
        if (part[1] != "notify" && !allowed("monitor", part[1])) bad = "notify may not include " inc
      } else if (part[1] == "store" || part[1] == "notify") {
        if (sub_ == "setup") bad = "ui setup may not include " inc
      } else if (part[1] == "ui") {
        if (!allowed(sub_, part[2])) bad = "ui " sub_ " may not include " inc
      } else if (!allowed(sub_, part[1])) bad = "ui " sub_ " may not include " inc
    } else if ((tree == "core" || tree == "store") && line ~ /<Q/) bad = tree " file includes Qt"
    if (bad != "") { print where[1] ":" where[2] ": " bad; failed = 1 }
  }
  END { exit failed }'
