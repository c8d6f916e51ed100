#pragma once

namespace engine {

// The window's display settings as the game may change them (a settings screen), without
// knowing the window library. The desktop window registers itself while it is open; headless
// runs and phones have none. Each change takes effect at once and is kept by the window.
class WindowControl {
public:
    virtual ~WindowControl() = default;

    virtual bool fullscreen() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool vsync() const = 0;
    virtual void SetVsync(bool vsync) = 0;
    // Share of the window's pixels the picture is drawn at. [minResolutionScale..1]
    virtual float resolutionScale() const = 0;
    virtual void SetResolutionScale(float scale) = 0;
    virtual float minResolutionScale() const = 0;

    // The open window's, or nullptr.
    static WindowControl* Current() { return _current; }
    // The window registers itself when it opens and clears this when it closes.
    static void SetCurrent(WindowControl* control) { _current = control; }

private:
    static inline WindowControl* _current = nullptr;
};

} // namespace engine
