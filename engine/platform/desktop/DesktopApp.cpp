/*
 * Opens an SDL window with an OpenGL 3.3 core context and runs the game's frame loop in it:
 * events, input, engine frame, drawing, buffer swap. Create builds the parts in order and the
 * destructor takes them down in reverse, also for an app that was only half built. The setters
 * apply a change, record it in _settings and save it through Changed. When the render size differs
 * from the window's drawable size, BindTarget supplies an offscreen framebuffer, which Run
 * stretches onto the window.
 */
#include "engine/platform/desktop/DesktopApp.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AppQuit.h"
#include "engine/store/SettingsStore.h"

namespace engine {
namespace {

constexpr int DEFAULT_WIDTH = 1280;
constexpr int DEFAULT_HEIGHT = 720;
// The delta of the first frame, which has no earlier timestamp to measure from.
constexpr float FIRST_FRAME = 1.0f / 60.0f;
// While minimised nothing is seen: wait for events instead of spinning the loop.
constexpr int MINIMIZED_WAIT_MS = 50;

SDL_Window* Window(void* w) {
    return static_cast<SDL_Window*>(w);
}

} // namespace

std::unique_ptr<DesktopApp> DesktopApp::Create(const std::string& title, SettingsStore* store, std::string* error) {
    // Reads the SDL error at once, so on a return from Create the text is taken before the app's
    // destructor makes further SDL calls.
    auto fail = [&](const std::string& why) -> std::unique_ptr<DesktopApp> {
        if (error) {
            *error = why + ": " + SDL_GetError();
        }
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return fail("no video");
    }
    // Without a display SDL falls back to drivers nobody can see; take those only when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL also fills this hint from the environment variable SDL_VIDEODRIVER, so a driver chosen
    // that way counts as asked for.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
        !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (error) {
            *error = "no display";
        }
        return nullptr;
    }
    std::unique_ptr<DesktopApp> app(new DesktopApp());
    app->_store = store;
    // Loaded before the window exists, because fullscreen decides its flags and ApplyVsync reads
    // the vsync setting.
    if (store) {
        app->_settings = DesktopSettings::Load(*store);
    }

    // SDL applies these attributes only to windows and contexts created afterwards.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (app->_settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DEFAULT_WIDTH,
                                          DEFAULT_HEIGHT, flags);
    if (!window) {
        // The destructor quits the video subsystem only when _window is set, so it is done by hand
        // here. From the assignment below on, the destructor takes care of it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail("no window");
    }
    app->_window = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        return fail("no GL 3.3 core context");
    }
    app->_context = context;
    // Needs a current context, which SDL_GL_CreateContext has just made this one.
    app->ApplyVsync();
    app->UpdateSize();
    // Pads are a bonus: without them the game plays with the mouse, touch and keys. The pads
    // present now arrive as plug-in events on the first frame.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        app->_gamepads = true;
    } else {
        Log::Info(std::string("no gamepads: ") + SDL_GetError());
    }
    // Done last, so a Create that fails never leaves a dead app installed.
    WindowControl::SetCurrent(app.get());
    AppQuit::SetAvailable(true);
    return app;
}

std::string DesktopApp::title() const {
    return _window ? SDL_GetWindowTitle(Window(_window)) : "";
}

DesktopApp::~DesktopApp() {
    // A later app may have taken over; its registration and quit state are left alone.
    if (WindowControl::Current() == this) {
        WindowControl::SetCurrent(nullptr);
        AppQuit::SetAvailable(false);
    }
    // Pads must be closed before their subsystem shuts down.
    _input.CloseGamepads();
    if (_gamepads) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (_context) {
        // GL deletes act on the current context, so this one is made current before its
        // framebuffer is freed.
        SDL_GL_MakeCurrent(Window(_window), static_cast<SDL_GLContext>(_context));
        FreeTarget();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    }
    if (_window) {
        SDL_DestroyWindow(Window(_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

// _settings.vsync holds what was asked for and _vsyncActive what the driver granted. They differ
// when swap interval 1 is refused.
void DesktopApp::ApplyVsync() {
    _vsyncActive = false;
    if (!_settings.vsync) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    if (SDL_GL_SetSwapInterval(1) == 0) {
        _vsyncActive = true;
        return;
    }
    Log::Info(std::string("vsync is not available, frames run free: ") + SDL_GetError());
    SDL_GL_SetSwapInterval(0);
}

// The window size is in screen units and the drawable in pixels: on a 2x display a 1280x720 window
// may have a 2560x1440 drawable. Input gets both.
void DesktopApp::UpdateSize() {
    glm::ivec2 window{0, 0};
    SDL_GetWindowSize(Window(_window), &window.x, &window.y);
    SDL_GL_GetDrawableSize(Window(_window), &_drawable.x, &_drawable.y);
    _input.SetWindowSize(window, _drawable);
}

// Rounds to the nearest pixel and never goes below 1: a 1281x721 drawable at scale 0.5 gives
// 641x361, and a 0x0 one gives 1x1.
glm::ivec2 DesktopApp::renderSize() const {
    const float scale = _settings.resolutionScale;
    return {std::max(1, static_cast<int>(std::lround(_drawable.x * scale))),
            std::max(1, static_cast<int>(std::lround(_drawable.y * scale)))};
}

void DesktopApp::Changed() {
    if (_store) {
        _settings.Save(*_store);
    }
}

void DesktopApp::SetFullscreen(bool fullscreen) {
    if (fullscreen == _settings.fullscreen) {
        return;
    }
    // The setting is recorded and saved only after SDL accepts the change, so a refusal leaves it
    // as it was.
    if (SDL_SetWindowFullscreen(Window(_window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot change fullscreen: ") + SDL_GetError());
        return;
    }
    _settings.fullscreen = fullscreen;
    UpdateSize();
    Changed();
}

void DesktopApp::SetVsync(bool vsync) {
    if (vsync == _settings.vsync) {
        return;
    }
    // Kept and saved even if the driver refuses, unlike fullscreen.
    _settings.vsync = vsync;
    ApplyVsync();
    Changed();
}

void DesktopApp::SetResolutionScale(float scale) {
    // NaN is caught first because std::clamp would pass it through, and as it never equals itself
    // the check below would not stop it either.
    scale = std::isnan(scale)
                ? DesktopSettings::MAX_RESOLUTION_SCALE
                : std::clamp(scale, DesktopSettings::MIN_RESOLUTION_SCALE, DesktopSettings::MAX_RESOLUTION_SCALE);
    if (scale == _settings.resolutionScale) {
        return;
    }
    // No GL work is needed here: the next frame computes its size from this and BindTarget
    // rebuilds the target.
    _settings.resolutionScale = scale;
    Changed();
}

// Also clears _targetSize, so the next scaled frame builds a new target. The context must be
// current.
void DesktopApp::FreeTarget() {
    if (_framebuffer) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_color);
        glDeleteRenderbuffers(1, &_depth);
        _framebuffer = _color = _depth = 0;
        _targetSize = {0, 0};
    }
}

void DesktopApp::BindTarget(glm::ivec2 size) {
    // At full size the frame goes straight to the window. Freeing the target leaves _framebuffer
    // at 0, which tells Run to skip the blit.
    if (size == _drawable) {
        FreeTarget();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        return;
    }
    // Storage is rebuilt only when the size changes; otherwise the target of the last frame is
    // bound again.
    if (size != _targetSize) {
        FreeTarget();
        glGenFramebuffers(1, &_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glGenRenderbuffers(1, &_color);
        glBindRenderbuffer(GL_RENDERBUFFER, _color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
        _targetSize = size;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("the scaled framebuffer is incomplete; drawing at full size");
            FreeTarget();
            _settings.resolutionScale = DesktopSettings::MAX_RESOLUTION_SCALE;
            // Recurses once at most, since a size equal to _drawable takes the first branch.
            BindTarget(_drawable);
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, size.x, size.y);
}

// Returns the number of frames run. keepGoing is asked after each swap, so the frame that ends the
// loop is counted, while a quit event ends it before another frame starts.
long DesktopApp::Run(Engine& engine, const RenderCallback& render, const std::function<bool()>& keepGoing) {
    _closing = false;
    long frames = 0;
    Uint64 last = 0;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    _input.SyncPause();
    while (!_closing) {
        if (_input.paused()) {
            // With a null event SDL leaves what arrived in the queue, for the poll loop below to
            // handle.
            SDL_WaitEventTimeout(nullptr, MINIMIZED_WAIT_MS);
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (_input.Handle(event)) {
            case DesktopInput::Request::Quit:
                // This break leaves only the switch, so the remaining queued events are still
                // handled before the loop ends.
                _closing = true;
                break;
            case DesktopInput::Request::ToggleFullscreen:
                SetFullscreen(!_settings.fullscreen);
                break;
            case DesktopInput::Request::Resized:
                UpdateSize();
                break;
            case DesktopInput::Request::None:
                break;
            }
        }
        if (_closing) {
            break;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // Ticks divided by ticks per second: 16,667 ticks at 1,000,000 per second give about
        // 0.0167 s.
        const float delta = last == 0 ? FIRST_FRAME : static_cast<float>((now - last) / ticksPerSecond);
        last = now;
        _input.ApplyKeyboard();
        _input.ApplyGamepad(delta);
        // While the app is paused this runs no game frame, and the drawing below shows the last
        // one again (with whatever is drawn over it, such as a full-screen ad).
        engine.Frame(delta); // the engine caps a long frame itself

        // Someone else's context (a screenshot, a test) may have been made current meanwhile.
        SDL_GL_MakeCurrent(Window(_window), static_cast<SDL_GLContext>(_context));
        const glm::ivec2 size = renderSize();
        // Tests the drawable and not `size`, which is at least 1x1 even for an empty window.
        const bool visible = _drawable.x > 0 && _drawable.y > 0;
        if (visible) {
            BindTarget(size);
        }
        if (visible && render) {
            render(size.x, size.y);
        }
        if (visible && _framebuffer) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // Stretches, for example, 640x360 onto 1280x720. Only colour is copied, as GL allows
            // linear filtering for colour alone.
            glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, _drawable.x, _drawable.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        SDL_GL_SwapWindow(Window(_window));
        ++frames;
        if (AppQuit::requested() || (keepGoing && !keepGoing())) {
            break;
        }
    }
    return frames;
}

} // namespace engine
