// Local probe, not committed: instructions of K frames with N nextbots under callgrind.
#include <valgrind/callgrind.h>
#include <cstdlib>
#include "bench/BackDoorChase.h"
int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 100;
    const int k = argc > 2 ? std::atoi(argv[2]) : 60;
    BackDoorChase chase(n, n < 100 ? 4 : 0);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < k; ++i) {
        chase.engine.Frame(BackDoorChase::FRAME);
    }
    CALLGRIND_TOGGLE_COLLECT;
    return 0;
}
