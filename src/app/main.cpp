#include <cstring>

#include "app/main_loop.h"

// The game takes no options but the launcher's: --cannot-start TEXT shows TEXT in a box and
// ends.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--cannot-start") == 0)
        return TellStartProblem(argv[2]);
    return RunGame();
}
