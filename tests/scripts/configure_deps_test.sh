#!/usr/bin/env bash
# Configures the project in a scratch folder (benchmarks included) and checks that every package
# the find calls resolved to comes from a Debian package that scripts/install-deps installs, or
# from one that those packages depend on. A package that is only recommended (so missing on a
# machine installed with --no-install-recommends) or merely happens to be installed here fails.
set -uo pipefail
src="${1:?source folder}"
deps="$src/scripts/install-deps"
if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "no dpkg-query: not a Debian system, nothing to check"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cmake -S "$src" -B "$work/build" -G Ninja -DTORVALA_BENCH=ON >"$work/configure.log" 2>&1; then
  cat "$work/configure.log" >&2
  echo "FAIL: configure does not find everything it needs" >&2
  exit 1
fi

# What the find calls resolved to: the folders of config packages (also those that other
# packages' configurations pull in), the libraries pkg-config found, and the libraries of the
# module-mode finds named in our CMake files.
names=$(grep -rhoE 'find_package\([A-Za-z0-9_]+' --include=CMakeLists.txt --include='*.cmake' "$src" \
  | sed 's/find_package(//' | sort -u | grep -v '^Qt6$' | paste -sd'|')
paths=$(grep -E "^([A-Za-z0-9_]+_DIR:PATH|pkgcfg_lib_[^:]+:FILEPATH|(${names})_LIBRAR(Y|IES)[^:]*:FILEPATH)=/" \
  "$work/build/CMakeCache.txt" | while IFS='=' read -r key value; do
    # A config package's folder may be shared by several packages; its config file is not.
    if [[ $key == *_DIR:PATH ]]; then
      name=${key%_DIR:PATH}
      for f in "$value/${name}Config.cmake" "$value/${name,,}-config.cmake"; do
        [ -f "$f" ] && value=$f && break
      done
    fi
    echo "$value"
  done | sort -u)
[ -n "$paths" ] || { echo "FAIL: no resolved packages found in the cache" >&2; exit 1; }

# Every package that installing the list brings: the list, the packages every Debian system has,
# and the closure over Depends and Pre-Depends (every alternative, virtual names by Provides).
dpkg-query -W -f='${Package}\t${db:Status-Status}\t${Essential}\t${Priority}\t${Depends}, ${Pre-Depends}\t${Provides}\n' \
  >"$work/db"
"$deps" --list >"$work/list"
awk -F'\t' '
  function clean(s) { gsub(/\([^)]*\)/, "", s); gsub(/:[a-z0-9-]+/, "", s); gsub(/[ \t]/, "", s); return s }
  FNR == NR { want[$1] = 1; next }
  $2 != "installed" { next }
  {
    pkg = $1
    have[pkg] = 1
    if ($3 == "yes" || $4 == "required") want[pkg] = 1
    deps[pkg] = deps[pkg] "," $5
    n = split($6, prov, ",")
    for (i = 1; i <= n; i++) { v = clean(prov[i]); if (v != "") providers[v] = providers[v] " " pkg }
  }
  END {
    for (p in want) queue[++tail] = p
    for (head = 1; head <= tail; head++) {
      p = queue[head]
      if (p in done) continue
      done[p] = 1
      print p
      n = split(deps[p], alts, /[,|]/)
      for (i = 1; i <= n; i++) {
        d = clean(alts[i])
        if (d == "") continue
        if (d in have && !(d in done)) queue[++tail] = d
        m = split(providers[d], pv, " ")
        for (j = 1; j <= m; j++) if (!(pv[j] in done)) queue[++tail] = pv[j]
      }
    }
  }' "$work/list" "$work/db" | sort -u >"$work/closure"

# One query for all paths (each call reads the whole package database); links are also
# looked up by their target.
while read -r path; do
  echo "$path"
  readlink -f "$path"
done <<<"$paths" | sort -u >"$work/asked"
xargs -d '\n' dpkg-query -S <"$work/asked" 2>/dev/null | grep -v '^diversion' >"$work/owners"

fails=0
while read -r path; do
  owners=$(grep -F -e ": $path" -e ": $(readlink -f "$path")" "$work/owners" \
    | awk -v a="$path" -v b="$(readlink -f "$path")" '{ i = index($0, ": "); f = substr($0, i + 2); if (f == a || f == b) print substr($0, 1, i - 1) }' \
    | tr ',' '\n' | sed 's/^ *//; s/:.*//' | sort -u)
  if [ -z "$owners" ]; then
    echo "FAIL: $path belongs to no Debian package" >&2
    fails=$((fails + 1))
  elif ! grep -qxFf <(printf '%s\n' $owners) "$work/closure"; then
    echo "FAIL: $path comes from $(echo $owners), which scripts/install-deps does not install" >&2
    fails=$((fails + 1))
  fi
done <<<"$paths"
[ "$fails" -eq 0 ] || exit 1
echo "configure finds all $(wc -l <<<"$paths") packages through the install list"
