#!/bin/sh
# Stands where the engine batch file stands: the program starts it with the
# mode word, the engine name and "NOW", and it hands them to the engine
# adapter beside it. The adapter runs nec2c from PATH, or the program named
# by the environment variable ZEMIO_NEC2C. Uses no outside command, so it
# works with any PATH.
case "$0" in
*/*) here="${0%/*}" ;;
*) here=. ;;
esac
exec "$here/ZemioNec" "$@"
