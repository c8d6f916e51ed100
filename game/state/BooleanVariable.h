#pragma once

// A value shared by the objects that read and write it during a round.
struct BooleanVariable {
    bool value = false;
};
