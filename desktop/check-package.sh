#!/usr/bin/env bash
# Checks Corvane's Debian package the way Debian checks packages: lintian
# with no error and no warning, the AppStream metadata with appstreamcli and
# the menu entry with desktop-file-validate; and that the file manager's
# service menu and the bash completion are in it.
#   bash desktop/check-package.sh <corvane_*.deb>
#   bash desktop/check-package.sh --make <build folder>   makes the package from
#                                                         a build first (cpack)
set -euo pipefail

say() { printf 'check-package: %s\n' "$*"; }
die() { say "$*" >&2; exit 1; }

for tool in lintian appstreamcli desktop-file-validate dpkg-deb; do
  command -v "$tool" >/dev/null || die "$tool not found (Debian packages lintian, appstream, desktop-file-utils, dpkg)"
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

if [ "${1:-}" = --make ]; then
  [ -d "${2:-}" ] || die "usage: check-package.sh --make <build folder>"
  (cd "$2" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) \
    || { cat "$scratch/cpack.log" >&2; die "cpack could not make the package"; }
  deb="$(ls "$scratch"/package/*.deb)"
else
  deb="${1:-}"
  [ -f "$deb" ] || die "usage: check-package.sh <package.deb> | check-package.sh --make <build folder>"
fi

failed=0

# lintian says that it runs as root; that note is no finding.
if ! lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2); then
  say "lintian reports errors or warnings"
  failed=1
fi

dpkg-deb -x "$deb" "$scratch/tree"
shopt -s nullglob
metainfo=("$scratch"/tree/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] || { say "expected one AppStream metainfo file, found ${#metainfo[@]}"; failed=1; }
for file in "${metainfo[@]}"; do
  # Offline: the web addresses in it are not fetched.
  appstreamcli validate --no-net --pedantic "$file" || { say "appstreamcli rejects $(basename "$file")"; failed=1; }
done

entry="$scratch/tree/usr/share/applications/corvane.desktop"
if [ ! -f "$entry" ]; then
  say "no menu entry in the package"
  failed=1
else
  findings="$(desktop-file-validate "$entry" 2>&1)" || failed=1
  [ -z "$findings" ] || { say "desktop-file-validate: $findings"; failed=1; }
fi

for file in usr/share/kio/servicemenus/corvane-servicemenu.desktop usr/share/bash-completion/completions/corvane; do
  [ -f "$scratch/tree/$file" ] || { say "no /$file in the package"; failed=1; }
done
completion="$scratch/tree/usr/share/bash-completion/completions/corvane"
if [ -f "$completion" ] && ! bash -n "$completion"; then
  say "bash cannot read the completion file"
  failed=1
fi

[ $failed -eq 0 ] || die "$(basename "$deb") does not pass"
say "$(basename "$deb"): lintian, appstreamcli and desktop-file-validate find nothing; service menu and completion present"
