#!/usr/bin/env bash
# Runs scripts/install-deps against stand-ins of dpkg-query, apt-get, sudo and id that record
# how they were called. PATH holds nothing else, so a real sudo or apt-get cannot be reached.
set -uo pipefail
script="${1:?path of install-deps}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0

fail() {
  echo "FAIL [$case]: $*" >&2
  fails=$((fails + 1))
}

# stubs/  the stand-ins; INSTALLED lists what the fake package database holds ("*" = everything,
# "name=state" for a package in another state), FAKE_UID is what `id -u` says.
mkstubs() {
  local with_sudo=$1 bin="$work/bin"
  rm -rf "$bin" "$work/log"
  mkdir -p "$bin" "$work/log"
  # The everyday tools a script may use; nothing that installs or changes users.
  for tool in bash env awk sed grep cat tr head tail sort cut; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
  done
  cat >"$bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
set -f
[ "$1" = -W ] || exit 2
format=${2#-f=}
shift 2
printf '%s\n' "$@" >>"$LOG/dpkg-query"
rc=0
for p in "$@"; do
  state=
  for e in $INSTALLED; do
    case "$e" in
      '*' | "$p") state=installed ;;
      "$p="*) state=${e#*=} ;;
    esac
  done
  if [ -n "$state" ]; then
    line=${format//'${Package}'/$p}
    line=${line//'${db:Status-Status}'/$state}
    line=${line//'${Status}'/install ok $state}
    printf "${line//%/%%}"
  else
    echo "dpkg-query: no packages found matching $p" >&2
    rc=1
  fi
done
exit $rc
EOF
  cat >"$bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "$DEBIAN_FRONTEND $*" >>"$LOG/apt-get"
EOF
  cat >"$bin/id" <<'EOF'
#!/usr/bin/env bash
[ "$1" = -u ] && echo "$FAKE_UID"
EOF
  if [ "$with_sudo" = yes ]; then
    cat >"$bin/sudo" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$LOG/sudo"
exec "$@"
EOF
  fi
  chmod +x "$bin"/*
}

# run <installed> <uid> <sudo yes|no>: runs the script, output in $work/out, status in $rc.
run() {
  mkstubs "$3"
  env -i PATH="$work/bin" LOG="$work/log" INSTALLED="$1" FAKE_UID="$2" \
    "$work/bin/bash" "$script" >"$work/out" 2>&1
  rc=$?
}

asked() { cat "$work/log/dpkg-query"; }
installs() { sed -n 's/^noninteractive install -y -q --no-install-recommends //p' "$work/log/apt-get" 2>/dev/null | tr ' ' '\n'; }

case="nothing installed"
run "" 1000 yes
[ "$rc" -eq 0 ] || fail "exit $rc: $(cat "$work/out")"
[ "$(asked | wc -l)" -gt 10 ] || fail "asked for too few packages: $(asked | tr '\n' ' ')"
[ "$(installs)" = "$(asked)" ] || fail "installs '$(installs | tr '\n' ' ')', expected every package asked for"
[ "$(head -1 "$work/log/apt-get")" = "noninteractive update -qq" ] || fail "no apt-get update first"
[ "$(wc -l <"$work/log/sudo")" -eq 2 ] || fail "apt-get not run through sudo twice"
grep -q '^env DEBIAN_FRONTEND=noninteractive apt-get install' "$work/log/sudo" || fail "sudo not asked to install"

case="everything installed"
run "*" 1000 yes
[ "$rc" -eq 0 ] || fail "exit $rc"
[ ! -e "$work/log/apt-get" ] || fail "apt-get ran: $(cat "$work/log/apt-get")"
[ ! -e "$work/log/sudo" ] || fail "sudo ran"
[ ! -s "$work/out" ] || fail "not silent: $(cat "$work/out")"

# The same database for the next cases: everything but one package, and one removed package whose
# configuration files are left, which counts as missing too.
run "*" 1000 yes
all=$(asked)
one=$(sed -n 3p <<<"$all")
removed=$(sed -n 5p <<<"$all")
partial=""
for p in $all; do
  if [ "$p" = "$removed" ]; then partial+=" $p=config-files"; elif [ "$p" != "$one" ]; then partial+=" $p"; fi
done

case="two missing, user with sudo"
run "$partial" 1000 yes
[ "$rc" -eq 0 ] || fail "exit $rc: $(cat "$work/out")"
[ "$(installs | sort)" = "$(printf '%s\n' "$one" "$removed" | sort)" ] || fail "installs '$(installs | tr '\n' ' ')'"
[ "$(wc -l <"$work/log/sudo")" -eq 2 ] || fail "sudo not used for update and install"

case="two missing, root"
run "$partial" 0 yes
[ "$rc" -eq 0 ] || fail "exit $rc: $(cat "$work/out")"
[ "$(installs | sort)" = "$(printf '%s\n' "$one" "$removed" | sort)" ] || fail "installs '$(installs | tr '\n' ' ')'"
[ ! -e "$work/log/sudo" ] || fail "root used sudo"

case="two missing, user without sudo"
run "$partial" 1000 no
[ "$rc" -ne 0 ] || fail "exit 0 although nothing could be installed"
[ ! -e "$work/log/apt-get" ] || fail "apt-get ran without root"
grep -q "apt-get install -y --no-install-recommends .*$one" "$work/out" || fail "does not say what to run: $(cat "$work/out")"
grep -q "$removed" "$work/out" || fail "does not name $removed"
grep -qi "root" "$work/out" || fail "does not say that root is needed"

if [ "$fails" -ne 0 ]; then
  echo "$fails check(s) failed" >&2
  exit 1
fi
echo "install-deps: all cases passed"
