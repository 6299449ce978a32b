#!/usr/bin/env bash
# Tries Beatling as a newcomer would, on a machine that has nothing yet: makes a minimal Debian
# root with debootstrap (git and ca-certificates only), clones this checkout's committed state
# into it, runs the README's two commands in order inside it, and reports each command's exit
# code and time.
#
#   bash tools/check/fresh-root.sh [ROOT]
#
# ROOT is a new folder to make the root in (default: a fresh one under /var/tmp); it is kept
# afterwards, with the two commands' logs beside it, so a failure can be looked into
# (chroot ROOT bash). Needs root (debootstrap and chroot) and takes tens of minutes, most of it
# the tests: it is not part of the test command. The Debian archive is the one this machine's
# apt uses, for the same release.
set -euo pipefail
repo="$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-root: needs root (debootstrap, mount and chroot)" >&2
  exit 2
fi

root="${1:-$(mktemp -d /var/tmp/beatling-fresh-root.XXXXXX)}"
mkdir -p "$root"
if [ -n "$(ls -A "$root")" ]; then
  echo "fresh-root: $root is not empty; give a new folder" >&2
  exit 2
fi
logs="$root.logs"
mkdir -p "$logs"

. /etc/os-release
suite="${VERSION_CODENAME:?this machine names no Debian release}"

# The archive this machine's apt reads: the first URI of its Debian sources.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sources=/etc/apt/sources.list.d/debian.sources
  mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' "$sources" | head -n 1)
else
  sources=/etc/apt/sources.list
  mirror=$(sed -n 's/^deb  *\(\[[^]]*\] *\)\{0,1\}\([^ ]*\) .*/\2/p' "$sources" | head -n 1)
fi
if [ -z "$mirror" ]; then
  echo "fresh-root: no Debian archive found in $sources" >&2
  exit 2
fi

if ! command -v debootstrap >/dev/null; then
  echo "fresh-root: installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
fi

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
}
trap cleanup EXIT

started=$SECONDS
echo "fresh-root: a minimal $suite root in $root"
debootstrap --variant=minbase --include=git,ca-certificates "$suite" "$root" "$mirror" >"$logs/debootstrap.log" 2>&1 || {
  echo "fresh-root: debootstrap failed (see $logs/debootstrap.log)" >&2
  exit 1
}
echo "fresh-root: root made in $((SECONDS - started)) s"
# The same archive (with its updates and security suites) as this machine, in place of the one
# debootstrap wrote.
rm -f "$root/etc/apt/sources.list"
cp "$sources" "$root$sources"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The root trusts the certificate authorities this machine trusts, as any machine on its network
# does (a network that inspects TLS adds its own); node is told of them the same way.
cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/ca-certificates.crt"

for fs in proc sys dev; do
  mkdir -p "$root/$fs"
  case $fs in
    proc) mount -t proc proc "$root/proc" ;;
    sys) mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys" ;;
    dev) mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" ;;
  esac
  mounted+=("$root/$fs")
done

# The checkout as it is committed, cloned the way a newcomer clones it.
git clone -q "$repo" "$root/srv/beatling"
echo "fresh-root: cloned $(git -C "$root/srv/beatling" rev-parse --short HEAD) into /srv/beatling"

results=()
failed=0
for command in "bash tools/run.sh" "bash tools/test.sh"; do
  name=${command##*/}
  name=${name%.sh}
  echo "fresh-root: running '$command' (log: $logs/$name.log)"
  start=$SECONDS
  status=0
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /srv/beatling && $command" </dev/null >"$logs/$name.log" 2>&1 || status=$?
  results+=("$(printf '%-20s exit %3d  %6d s' "$command" "$status" $((SECONDS - start)))")
  tail -n 3 "$logs/$name.log" | sed 's/^/  | /'
  [ "$status" -eq 0 ] || failed=1
done

echo "fresh-root: $suite, libc6 $(chroot "$root" dpkg-query -W -f='${Version}' libc6)"
printf '%s\n' "${results[@]}"
exit $failed
