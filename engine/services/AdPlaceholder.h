#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/services/AdNetwork.h"

namespace engine {

class Button;
class Label;
class SceneObject;

// What the simulated ad network puts on the screen, as UI objects kept across scene loads (so the
// window draws them and the UI system routes their touches like any other UI): a full-screen
// placeholder over everything with its title, its countdown and a close button, and the strips of
// banners and medium rectangles. Built on first use; rebuilt if the engine destroyed them.
class AdPlaceholder {
public:
    // Over every game canvas.
    static constexpr int BANNER_SORTING_ORDER = 30000;
    static constexpr int FULL_SCREEN_SORTING_ORDER = 30001;
    static constexpr float BANNER_HEIGHT = 50.0f;
    static constexpr float BANNER_WIDTH = 320.0f;
    static constexpr float MEDIUM_RECTANGLE_WIDTH = 300.0f;
    static constexpr float MEDIUM_RECTANGLE_HEIGHT = 250.0f;

    struct Handlers {
        std::function<void()> close; // the close button
        std::function<void()> click; // the ad itself (full-screen or a banner)
    };

    explicit AdPlaceholder(Handlers handlers);
    ~AdPlaceholder();
    AdPlaceholder(const AdPlaceholder&) = delete;
    AdPlaceholder& operator=(const AdPlaceholder&) = delete;

    // The full-screen placeholder of a format with `secondsLeft` of its countdown (0: over), and its
    // close button when `closable`.
    void ShowFullScreen(AdFormat format, double secondsLeft, bool closable);
    void HideFullScreen();
    bool fullScreenShown() const;
    bool closeButtonShown() const;
    // "Close in 3", "Reward in 3", "Reward earned", "" once an interstitial's countdown is over.
    std::string countdownText() const;
    // The close button's caption: "Close", or "Skip" while a rewarded ad has not paid yet.
    std::string closeText() const;

    // A banner or medium rectangle at its place, `width` wide (0: the format's own width), or none.
    void ShowBanner(AdFormat format, AdPosition position, float width);
    void HideBanner(AdFormat format);
    bool bannerShown(AdFormat format) const;

    static std::string CountdownText(AdFormat format, double secondsLeft);

private:
    struct FullScreen {
        Ref<SceneObject> root;
        Ref<Label> title;
        Ref<Label> countdown;
        Ref<SceneObject> closeButton;
        Ref<Label> closeCaption;
    };
    struct Strip {
        Ref<SceneObject> root;
        Ref<SceneObject> back;
        Ref<SceneObject> box;
    };

    void BuildFullScreen();
    Strip& BuildStrip(AdFormat format);

    Handlers _handlers;
    FullScreen _full;
    std::array<Strip, 2> _strips; // banner, medium rectangle
};

} // namespace engine
