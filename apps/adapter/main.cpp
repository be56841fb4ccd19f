// The engine adapter: runs nec2c on a deck and rewrites its listing into the
// standard NEC-2 listing layout that the output reader reads. The command
// line is described in run/adapter/EngineAdapter.h.
#include <malloc.h>

#include <string>
#include <vector>

#include "run/adapter/EngineAdapter.h"

int main(int argc, char** argv) {
    // Freed memory stays with the process: handing the heap's top back to
    // the system when the listing's buffers go at the end would unmap it
    // page by page just before the exit unmaps everything anyway.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    std::vector<std::string> args(argv + 1, argv + argc);
    return adapter::AdapterMain(args, adapter::ProgramDir(argv[0]));
}
