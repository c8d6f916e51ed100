#pragma once

#include <string>

// A hold on the level's clock. The time scale is 0 while any freeze is held and back to 1 when
// the last one is released, so one holder letting go never wakes a round another still holds.
//
// Move-only; a freeze held by a component member goes with the component.
class TimeFreeze {
public:
    TimeFreeze() = default;
    ~TimeFreeze() { Release(); }
    TimeFreeze(TimeFreeze&& other) noexcept;
    TimeFreeze& operator=(TimeFreeze&& other) noexcept;
    TimeFreeze(const TimeFreeze&) = delete;
    TimeFreeze& operator=(const TimeFreeze&) = delete;

    // Holding twice is one hold. `reason` names the holder ("ad", "pause", ...) for a debugger.
    void Hold(std::string reason);
    // Releases this freeze only; nothing when it is not held.
    void Release();
    bool held() const { return _held; }

    // Freezes held across the game.
    static int heldCount() { return _count; }

private:
    static void Apply(float scale);

    static inline int _count = 0;
    bool _held = false;
    std::string _reason;
};
