#!/bin/sh
# Stands in for the propagation package's programs in the tests: installed
# as bin_win/voacapW, icepacW, rec533W and pointwin.exe of a package folder.
# Records its name, arguments and working folder in <package>/calls.log and
# writes what the real programs leave behind; the plot program also lists
# the package's database folder as it finds it in <package>/pointwin.seen.
name=$(basename "$0")
case "$name" in
  pointwin.exe) pkg=$(dirname "$PWD") ;;
  *) pkg=$1 ;;
esac
printf '%s|%s|%s\n' "$name" "$*" "$PWD" >> "$pkg/calls.log"
case "$name" in
  pointwin.exe) ls "$pkg/database" > "$pkg/pointwin.seen"; exit 0 ;;
esac
letter=$(printf '%s' "$name" | cut -c1)
if [ "$2" = area ]; then
  deck=$4
  if [ "$3" = calculate ]; then
    echo "plot data" > "$pkg/areadata/${deck%.*}.${letter}g1"
    exit 0
  fi
  # One map per month of the deck; with more than one, each map's marker
  # must be taken away before the next one is drawn (at most 5 s each).
  maps=$(grep '^Months   ' "$pkg/areadata/$deck" | tr -d '\r' | cut -c11- | wc -w)
  [ "$maps" -gt 1 ] || exit 0
  i=0
  while [ "$i" -lt "$maps" ]; do
    : > "$pkg/run/mapdone"
    n=0
    while [ -e "$pkg/run/mapdone" ] && [ "$n" -lt 50 ]; do sleep 0.1; n=$((n + 1)); done
    i=$((i + 1))
  done
  exit 0
fi
# A point-to-point calculation: the input in run/, the output and index beside it.
[ -r "$pkg/run/$2" ] || exit 2
cp "$pkg/run/$2" "$pkg/run/$3"
case "$3" in *G.out) ;; *) echo index > "$pkg/run/${3%.out}.idx" ;; esac
exit 0
