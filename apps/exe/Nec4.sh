#!/bin/sh
# Stands where the NEC-4 engine's batch file stands. That engine (Nec4D) is
# not available on this system, so no engine runs.
echo "Nec4.sh: the NEC-4 engine (Nec4D) is not installed; no engine ran." >&2
exit 127
