// The least a program standing between a starter and nec2c can do: start its
// arguments as a program and wait for it, linked as the engine adapter is.
// The adapter benchmark runs nec2c through it to show what one more process
// costs on the machine, apart from anything the adapter does.
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) return 127;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
