#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs make targets of this checkout inside a clean root of another Debian release, as a new user
# on that release would: the root is made with debootstrap from the Debian mirror this machine
# uses, the committed tree is cloned into it, and `make` there installs what that release needs.
#   release-root.sh SUITE [TARGET...]      (default targets: test package-check)
# The root, with the packages installed in it, is kept in $QUORIX_ROOT_CACHE (by default
# /var/cache/quorix/roots) so that the next run starts at the build; delete its folder to start
# from nothing. Needs root (or sudo) for debootstrap, mount and chroot.
set -euo pipefail

suite=${1:?Debian suite, such as trixie}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(test package-check)

repo=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=QUORIX_ROOT_CACHE,QUORIX_WERROR,QUORIX_ORCA_REQUIRED,QUORIX_WAYLAND_REQUIRED,CI \
        bash "$0" "$suite" "${targets[@]}"
fi

cache=${QUORIX_ROOT_CACHE:-/var/cache/quorix/roots}
root=$cache/$suite
mkdir -p "$cache"

if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap \
        </dev/null || { apt-get update && DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends debootstrap </dev/null; }
fi

# The mirror this machine's own packages come from, so that a machine behind a local mirror
# uses it for the root too; debootstrap's default otherwise.
mirror=$(sed -n 's/^URIs: *\([^ ]*\/debian\)\/\?$/\1/p' /etc/apt/sources.list.d/*.sources \
             2>/dev/null | head -n 1)
[ -n "$mirror" ] || mirror=$(sed -n 's/^deb \(\[[^]]*\] \)\?\([^ ]*\/debian\)\/\? .*/\2/p' \
                                 /etc/apt/sources.list 2>/dev/null | head -n 1)

# A root whose making was cut short is made again: only a finished one carries the mark.
if [ ! -e "$root/.quorix-root-ready" ]; then
    echo "== making a $suite root in $root"
    rm -rf --one-file-system "$root.partial"
    # make is all that `make test` needs before its set-up installs the rest.
    debootstrap --variant=minbase --include=make "$suite" "$root.partial" ${mirror:+"$mirror"}
    rm -rf --one-file-system "$root"
    mv "$root.partial" "$root"
    touch "$root/.quorix-root-ready"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# The committed tree, as CI sees it, never the build folders of this checkout.
rm -rf --one-file-system "$root/root/quorix"
git -C "$repo" rev-parse --verify -q HEAD >/dev/null
git clone -q --no-hardlinks "$repo" "$root/root/quorix"

echo "== make ${targets[*]} on $suite"
# A mount namespace of its own: the root's /proc, /sys and /dev go away with it, whatever way
# the run ends, and none of them is ever seen by the machine's other processes.
unshare --mount --propagation private -- bash -s "$root" "${targets[@]}" <<'INSIDE'
set -euo pipefail
root=$1
shift
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    CI="${CI:-}" QUORIX_WERROR="${QUORIX_WERROR:-ON}" QT_QPA_PLATFORM=offscreen \
    QUORIX_ORCA_REQUIRED="${QUORIX_ORCA_REQUIRED:-}" \
    QUORIX_WAYLAND_REQUIRED="${QUORIX_WAYLAND_REQUIRED:-}" \
    make -C /root/quorix "$@" </dev/null
INSIDE
