#!/usr/bin/env bash
# MPFR for the Windows build: Debian ships no mingw-w64 build of it, so this
# builds the static library from Debian's own source packages (MPFR, with
# GMP's single-file mini-gmp as its integer layer) into PREFIX, for
# -DQUILL_MPFR_PREFIX=PREFIX. The deep zoom uses MPFR only for its reference
# orbit and view bookkeeping, where mini-gmp's speed is enough. Needs root
# the first time on a machine whose apt lists have no source entries.
# Usage: tools/windows/build-mpfr.sh PREFIX
set -euo pipefail
prefix=$(realpath -m "${1:?usage: build-mpfr.sh PREFIX}")
[[ -f $prefix/lib/libmpfr.a && -f $prefix/include/mpfr.h ]] && exit 0

if ! apt-get source --print-uris gmp >/dev/null 2>&1; then
  # Source entries beside the binary ones of the same archives.
  for list in /etc/apt/sources.list.d/*.sources; do
    [[ -f $list ]] || continue
    grep -q '^Types: deb$' "$list" || continue
    sed 's/^Types: deb$/Types: deb-src/' "$list" >"${list%.sources}-src.sources"
  done
  apt-get update
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source --download-only gmp mpfr4)
tar -C "$work" -xf "$work"/gmp_*.orig.tar.xz
tar -C "$work" -xf "$work"/mpfr4_*.orig.tar.xz
mini_gmp=$(echo "$work"/gmp-*/mini-gmp)
cd "$work"/mpfr-*/
./configure --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix \
  --with-mini-gmp="$mini_gmp" --disable-shared --enable-static --prefix="$prefix" >configure.log
make -j"$(nproc)" >make.log
make install >install.log
# mpfr.h names the random state type that MPFR's own build takes from its
# private mini-gmp header; the installed mini-gmp.h gets the same type.
cat >>"$prefix/include/mini-gmp.h" <<'TYPES'

#ifndef QUILL_MINI_GMP_RANDSTATE
#define QUILL_MINI_GMP_RANDSTATE
typedef long int __gmp_randstate_struct;
typedef __gmp_randstate_struct gmp_randstate_t[1];
#endif
TYPES
