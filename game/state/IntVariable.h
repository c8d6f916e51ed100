#pragma once

// A value shared by the objects that read and write it during a round.
struct IntVariable {
    int value = 0;
};
