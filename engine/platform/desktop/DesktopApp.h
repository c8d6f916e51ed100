#pragma once

// The desktop window and its real-time loop. How the app's main uses it:
//
//   engine::SettingsStore store(dataDir / "settings.db");        // the one the game shares
//   std::string error;
//   auto app = engine::DesktopApp::Create("Title", &store, &error); // window + GL 3.3 core context
//   if (!app) { /* log `error`, fall back to the headless run */ }
//   std::unique_ptr<engine::AudioBackend> sound = engine::SdlMixerBackend::Create(&error);
//   engine::AudioSystem audio(std::move(sound));                 // null: silent
//   engine::InputSystem input;
//   engine.AddSystem(input);                                     // first, as always
//   engine.AddSystem(audio);
//   engine::gl::Renderer renderer;                               // after Create: needs the context
//   app->Run(engine, [&](int width, int height) { renderer.Render(width, height); });
//
// The window's settings are read from the store when it opens and saved to it whenever they change.

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/platform/WindowControl.h"
#include "engine/platform/desktop/DesktopInput.h"
#include "engine/platform/desktop/DesktopSettings.h"

namespace engine {

class Engine;
class SettingsStore;

// A resizable window with the game's title and a double-buffered GL 3.3 core context (24-bit depth)
// that stays current on this thread. Each frame: SDL's events go to the current InputSystem (see
// DesktopInput), the engine runs one frame for the measured real time since the last one, the
// render callback draws, the picture is shown. F11 and Alt+Enter toggle fullscreen. One at a time.
// While the app is paused (Engine::HoldPause: the window minimised or without focus, a full-screen
// ad) the loop goes on, the engine runs no game frame and the callback draws the last one again;
// while minimised or without focus the loop waits for events between frames. While open it is the
// WindowControl the game changes its settings through, and it honours AppQuit.
class DesktopApp : public WindowControl {
public:
    // Receives the size of the framebuffer it draws into; that one is bound, with its viewport
    // set. At a resolution scale below 1 it is an offscreen one of the scaled size, stretched
    // (linear) onto the window afterwards; else the window's own. Input and UI coordinates stay in
    // the window's drawable pixels (Input::screenSize()) either way.
    using RenderCallback = std::function<void(int drawableWidth, int drawableHeight)>;

    // Opens the window, titled `title`, with the store's settings (defaults without a store; then
    // nothing is saved). Null with `error` set when there is no video or no GL 3.3 context. The
    // store must outlive the app.
    static std::unique_ptr<DesktopApp> Create(const std::string& title, SettingsStore* store,
                                              std::string* error = nullptr);
    ~DesktopApp() override;
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs frames until the window is closed, Close() is called, AppQuit is requested, or
    // `keepGoing` (asked after each frame) answers false. Returns the frames run.
    long Run(Engine& engine, const RenderCallback& render, const std::function<bool()>& keepGoing = nullptr);
    // Ends Run after the frame in progress.
    void Close() { _closing = true; }

    const DesktopSettings& settings() const { return _settings; }
    bool fullscreen() const override { return _settings.fullscreen; }
    void SetFullscreen(bool fullscreen) override;
    bool vsync() const override { return _settings.vsync; }
    void SetVsync(bool vsync) override;
    float resolutionScale() const override { return _settings.resolutionScale; }
    // Clamped to 0.5..1.
    void SetResolutionScale(float scale) override;
    float minResolutionScale() const override { return DesktopSettings::MIN_RESOLUTION_SCALE; }
    // False when vsync is wanted but the driver refused it.
    bool vsyncActive() const { return _vsyncActive; }

    // The window's pixels, and what the render callback gets (the scaled size).
    glm::ivec2 drawableSize() const { return _drawable; }
    glm::ivec2 renderSize() const;

    DesktopInput& input() { return _input; }
    // The window's title, as the window system has it.
    std::string title() const;

private:
    DesktopApp() = default;

    void ApplyVsync();
    void UpdateSize();
    void Changed();
    // Binds the framebuffer the callback draws into, (re)making the offscreen one as needed.
    void BindTarget(glm::ivec2 size);
    void FreeTarget();

    void* _window = nullptr;  // SDL_Window
    void* _context = nullptr; // SDL_GLContext
    SettingsStore* _store = nullptr;
    DesktopSettings _settings;
    DesktopInput _input;
    glm::ivec2 _drawable{0, 0};
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    unsigned _depth = 0;
    glm::ivec2 _targetSize{0, 0};
    bool _vsyncActive = false;
    bool _closing = false;
    bool _gamepads = false; // SDL's game controller subsystem is ours to shut down
};

} // namespace engine
