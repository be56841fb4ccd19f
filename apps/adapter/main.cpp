// The engine adapter: runs nec2c on a deck and rewrites its listing into the
// standard NEC-2 listing layout that the output reader reads.
int main() { return 1; }
