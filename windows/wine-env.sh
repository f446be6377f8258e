# Sourced: sets up wine to run the Windows programs of this build.
#   source windows/wine-env.sh CACHE PREFIX
# wine keeps its own Windows folder in the cache, never asks to install its
# .NET or browser parts, and finds the mingw runtime and Qt's DLLs on WINEPATH.
corvane_wine_cache="$1"
corvane_wine_prefix="$2"
export WINEPREFIX="$corvane_wine_cache/wine"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
# The folders of the mingw runtime DLLs, as the compiler itself reports them.
corvane_runtime_dirs() {
  local dll
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")"
  done | awk '!seen[$0]++'
}
corvane_wine_path() {
  local d out=""
  for d in $(corvane_runtime_dirs) "$corvane_wine_prefix/bin"; do
    out="$out${out:+;}Z:${d//\//\\}"
  done
  printf '%s' "$out"
}
export WINEPATH="$(corvane_wine_path)"
