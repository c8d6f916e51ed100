#pragma once

// A value shared by the objects that read and write it during a round.
struct FloatVariable {
    float value = 0.0f;
};
