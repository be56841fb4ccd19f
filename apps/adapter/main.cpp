// The engine adapter: runs nec2c on a deck and rewrites its listing into the
// standard NEC-2 listing layout that the output reader reads. The command
// line is described in run/adapter/EngineAdapter.h.
#include <string>
#include <vector>

#include "run/adapter/EngineAdapter.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return adapter::AdapterMain(args, adapter::ProgramDir(argv[0]));
}
