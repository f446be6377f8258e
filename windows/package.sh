#!/usr/bin/env bash
# Makes BUILD/corvane-<version>-windows-x64.zip: corvane.exe and its console
# twin corvane-cli.exe (the commands, for the console it is started from)
# with every DLL they load (Qt, QScintilla, the mingw runtime), Qt's windows
# platform and style plugins and the help pages, in one folder that runs
# where it is unpacked.
#   bash windows/package.sh BUILD PREFIX     (from the top of the source tree)
set -euo pipefail
build_dir="$1"
prefix="$2"

say() { printf 'corvane: %s\n' "$*"; }
die() { say "$*" >&2; exit 1; }

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")"
[ -n "$version" ] || die "no project version in $build_dir/CMakeCache.txt"
name="corvane-$version-windows-x64"
stage="$build_dir/$name"
rm -rf "$stage" "$build_dir/$name.zip"
mkdir -p "$stage/platforms" "$stage/styles"

# Where the DLLs that are not the system's own come from.
dll_dirs=("$prefix/bin")
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  dll_dirs+=("$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")")")
done

# Copies the DLLs a program or library imports, and theirs in turn; the
# system's own (KERNEL32.dll and the like) are in none of dll_dirs.
copy_imports() {
  local dll dir
  for dll in $(x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ { print $3 }'); do
    [ -e "$stage/$dll" ] && continue
    for dir in "${dll_dirs[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$stage/"
        copy_imports "$stage/$dll"
        break
      fi
    done
  done
}

cp "$build_dir/corvane.exe" "$build_dir/corvane-cli.exe" "$stage/"
cp "$prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp -r help/pages "$stage/help"
for program in "$stage/corvane.exe" "$stage/corvane-cli.exe" "$stage"/platforms/*.dll "$stage"/styles/*.dll; do
  copy_imports "$program"
done
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll

(cd "$build_dir" && zip -qr9 "$name.zip" "$name")
say "wrote $build_dir/$name.zip ($(du -h "$build_dir/$name.zip" | cut -f1); $(du -sh "$stage" | cut -f1) unpacked)"
