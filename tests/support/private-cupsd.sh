#!/usr/bin/env bash
# A private CUPS server for the printer tests.
#
#   private-cupsd.sh start DIR    start it (stopping one left over in DIR first)
#   private-cupsd.sh stop DIR     stop it by its PID file and wait until it has gone
#
# Everything lives under DIR: configuration (DIR/etc), state, cache, logs (DIR/log), spool
# and temporary files. The server listens only on the Unix socket
#
#   DIR/cups.sock        (point CUPS_SERVER, or lp/lpadmin -h, at it)
#
# with no network port, no browsing and no sharing. It offers two queues, both enabled and
# accepting jobs, both with the small PPD of a PostScript printer (tests/data/resident-fonts.ppd:
# US Letter by default and A4, the 35 standard resident fonts; the queues take PDF, see below),
# listed by the server in this order:
#
#   Typeshelf_Office     device file:///dev/null
#   Typeshelf_Proof      device file://DIR/out/Typeshelf_Proof.prn (each job replaces it)
#
# Typeshelf_Office is the server's default destination. Tests may add and remove queues of
# their own (lpadmin -h DIR/cups.sock ...). Runs as root (as CI does) or as an ordinary user.
# Nothing outside DIR is changed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ppd="$here/../data/resident-fonts.ppd"

die() { echo "private-cupsd: $*" >&2; exit 1; }

[[ $# -eq 2 ]] || die "usage: $0 start|stop DIR"
action=$1
dir=$2
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
sock="$dir/cups.sock"
pidfile="$dir/cupsd.pid"

stop_server() {
  [[ -f "$pidfile" ]] || return 0
  local pid
  pid=$(cat "$pidfile")
  # Only our own server: a stale PID file may name a process that reused the number.
  if [[ "$pid" =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null \
     && tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$dir/etc/cupsd.conf"; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null || true
      sleep 0.2
    fi
  fi
  rm -f "$pidfile"
}

case "$action" in
  stop)
    stop_server
    rm -f "$sock"
    exit 0
    ;;
  start) ;;
  *) die "unknown action '$action' (start or stop)" ;;
esac

# The server and its admin tools live in /usr/sbin, which is not on an ordinary user's PATH.
export PATH="$PATH:/usr/sbin:/sbin"
cupsd=$(command -v cupsd) || die "cupsd not found (Debian package cups-daemon)"
command -v lpadmin >/dev/null || die "lpadmin not found (cups-client)"
[[ -r "$ppd" ]] || die "missing $ppd"
# The socket path must fit a sockaddr_un.
(( ${#sock} < 100 )) || die "socket path too long: $sock"

stop_server
rm -rf "$dir/etc" "$dir/state" "$dir/cache" "$dir/log" "$dir/spool" "$dir/tmp" "$dir/out"
mkdir -p "$dir/etc/ppd" "$dir/etc/ssl" "$dir/state/certs" "$dir/cache" "$dir/log" \
         "$dir/spool/tmp" "$dir/tmp" "$dir/out"
rm -f "$sock"

if [[ $(id -u) -eq 0 ]]; then
  user=lp
  group=lp
  # Filters and backends run as lp: they must reach the spool and the output folder.
  chmod 0755 "$dir"
  chmod 1777 "$dir/tmp" "$dir/out"
else
  user=$(id -un)
  group=$(id -gn)
fi

cat > "$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/tmp
ServerKeychain $dir/etc/ssl
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
User $user
Group $group
SystemGroup root
FileDevice Yes
Sandboxing Relaxed
EOF

cat > "$dir/etc/cupsd.conf" <<EOF
Listen $sock
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel warn
MaxLogSize 0
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF

# -f: stay in the foreground of our own background job, so $! is the server.
"$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
  >"$dir/log/cupsd.out" 2>&1 </dev/null &
echo $! > "$pidfile"

ready=0
for _ in $(seq 100); do
  if ! kill -0 "$(cat "$pidfile")" 2>/dev/null; then
    echo "private-cupsd: cupsd exited at start; its output and log:" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    rm -f "$pidfile"
    exit 1
  fi
  if [[ -S "$sock" ]] && lpstat -h "$sock" -r >/dev/null 2>&1; then
    ready=1
    break
  fi
  sleep 0.1
done
if [[ $ready -ne 1 ]]; then
  echo "private-cupsd: cupsd did not answer on $sock within 10 seconds" >&2
  cat "$dir/log/error_log" >&2 2>/dev/null || true
  stop_server
  exit 1
fi

# A PostScript PPD sends PostScript through pstops, which only Debian's full "cups"
# package has; a filter line of our own makes the queues take the PDF that pdftopdf
# (cups-filters) writes, so jobs complete and the Proof file holds the printed PDF.
queue_ppd="$dir/etc/typeshelf-generic.ppd"
sed '/^\*PCFileName:/a *cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"' "$ppd" > "$queue_ppd"
grep -q '^\*cupsFilter2:' "$queue_ppd" || die "could not prepare $queue_ppd"

add_queue() {
  local name=$1 uri=$2
  if ! lpadmin -h "$sock" -p "$name" -E -v "$uri" -P "$queue_ppd" 2>"$dir/log/lpadmin.err" \
     || ! cupsenable -h "$sock" "$name" 2>>"$dir/log/lpadmin.err" \
     || ! cupsaccept -h "$sock" "$name" 2>>"$dir/log/lpadmin.err"; then
    echo "private-cupsd: could not create queue $name:" >&2
    cat "$dir/log/lpadmin.err" >&2
    stop_server
    exit 1
  fi
}
add_queue Typeshelf_Office "file:///dev/null"
add_queue Typeshelf_Proof "file://$dir/out/Typeshelf_Proof.prn"
lpadmin -h "$sock" -d Typeshelf_Office >/dev/null 2>&1 || true

echo "private-cupsd: running (pid $(cat "$pidfile")) on $sock"
