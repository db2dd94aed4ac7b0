#!/usr/bin/env bash
# GMP and MPFR for the Windows build: Debian ships no mingw-w64 build of
# either, so this builds both static libraries from Debian's own source
# packages into PREFIX, for -DQUILL_MPFR_PREFIX=PREFIX. The full GMP, not
# its one-file mini-gmp: the deep zoom's reference orbit multiplies numbers
# of thousands of bits, where mini-gmp's schoolbook multiplication and
# generic C made a deep run several times slower than on Linux. GMP is
# built "fat" (its assembly for every x86-64 kind, chosen as it starts), as
# a shipped file meets processors of every age. Needs root the first time
# on a machine whose apt lists have no source entries.
# Usage: tools/windows/build-mpfr.sh PREFIX
set -euo pipefail
prefix=$(realpath -m "${1:?usage: build-mpfr.sh PREFIX}")
[[ -f $prefix/lib/libmpfr.a && -f $prefix/lib/libgmp.a && -f $prefix/include/gmp.h ]] && exit 0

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
# With Debian's patches applied: its fixes, and a GMP build without the
# manual that Debian's source leaves out.
(cd "$work" && dpkg-source -x gmp_*.dsc gmp >unpack.log 2>&1 &&
  dpkg-source -x mpfr4_*.dsc mpfr >>unpack.log 2>&1)
host=(--host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix --disable-shared --enable-static
      --prefix="$prefix")
# Debian's patch takes GMP's manual out of Makefile.am and configure.ac;
# the same out of the files made from them spares autoreconf.
sed -i 's/^\(SUBDIRS = .*\) doc$/\1/' "$work"/gmp/Makefile.in
sed -i 's| doc/Makefile||' "$work"/gmp/configure
(cd "$work"/gmp &&
  ./configure "${host[@]}" --enable-fat >configure.log &&
  make -j"$(nproc)" >make.log && make install >install.log)
(cd "$work"/mpfr &&
  ./configure "${host[@]}" --with-gmp="$prefix" >configure.log &&
  make -j"$(nproc)" >make.log && make install >install.log)
