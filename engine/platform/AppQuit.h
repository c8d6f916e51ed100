#pragma once

namespace engine {

// The game asking the app to end, as a desktop program's Quit does (a phone app never quits
// itself: there available() stays false and the game shows no Quit). The loop that runs the
// frames honours a request after the frame in progress.
class AppQuit {
public:
    // The running app can end itself when asked; set by the loop that honours Request.
    static bool available() { return _available; }
    static void SetAvailable(bool available) { _available = available; }

    // Logs "quit requested" once; the loop ends after the current frame.
    static void Request();
    static bool requested() { return _requested; }
    // For a loop that starts again (tests, a second run).
    static void Clear() { _requested = false; }

private:
    static inline bool _available = false;
    static inline bool _requested = false;
};

} // namespace engine
