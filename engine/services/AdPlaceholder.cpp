/*
 * Builds simulated ads out of canvas, image, label and button objects and shows or hides them on
 * request. The full-screen ad and the two strips are built at their first show, then switched
 * active and inactive, and built again if a part they need is gone. Taps leave through the
 * handlers given to the constructor. No code here runs a countdown or hides an ad by itself: the
 * caller passes new seconds to ShowFullScreen and calls the hide methods. The query methods read
 * the live objects, so there is no separate flag to keep in step.
 */
#include "engine/services/AdPlaceholder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {

constexpr glm::vec4 BACKDROP{0.07f, 0.08f, 0.11f, 1.0f};
constexpr glm::vec4 FRAME{0.18f, 0.22f, 0.31f, 1.0f};
constexpr glm::vec4 TEXT{0.95f, 0.95f, 0.95f, 1.0f};
constexpr glm::vec4 CLOSE{0.92f, 0.92f, 0.92f, 1.0f};
constexpr glm::vec4 DARK_TEXT{0.1f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 STRIP{0.0f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 BANNER{0.96f, 0.83f, 0.33f, 1.0f};

// The switch has no default, so a compiler can warn when an enumerator is added; the return after
// it covers values outside the enum.
const char* FormatTitle(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial:
        return "Interstitial";
    case AdFormat::Rewarded:
        return "Rewarded";
    case AdFormat::AppOpen:
        return "App open";
    case AdFormat::Banner:
        return "Banner";
    case AdFormat::MediumRectangle:
        return "Medium rectangle";
    }
    return "";
}

SceneObject& Child(const char* name, SceneObject& parent) {
    return CreateObject(name, &parent.transform());
}

Label& AddLabel(SceneObject& o, float size, glm::vec4 color) {
    auto& label = o.AddComponent<Label>();
    label.fontSize = size;
    label.color = color;
    return label;
}

// Creates the root of one placeholder, without a parent and kept across scene loads. Child hangs
// the other objects below it, and teardown and rebuilding destroy only this root.
SceneObject& KeptCanvas(const char* name, int order) {
    SceneObject& root = CreateObject(name);
    root.AddComponent<Canvas>().sortingOrder = order;
    root.AddComponent<UIRect>();
    DontDestroyOnLoad(root);
    return root;
}

} // namespace

AdPlaceholder::AdPlaceholder(Handlers handlers) : _handlers(std::move(handlers)) {}

AdPlaceholder::~AdPlaceholder() {
    // The objects are destroyed only while an engine is current; otherwise the destructor leaves
    // them alone.
    if (!Engine::HasCurrent()) {
        return;
    }
    // The button callbacks hold a raw this, so a button that outlived the placeholder would call
    // into a dead object. The Ref is empty when the ad was not shown yet or the engine has already
    // destroyed it.
    if (SceneObject* o = _full.root.get()) {
        Destroy(*o);
    }
    for (Strip& s : _strips) {
        if (SceneObject* o = s.root.get()) {
            Destroy(*o);
        }
    }
}

std::string AdPlaceholder::CountdownText(AdFormat format, double secondsLeft) {
    // Rounds up, so 2.3 seconds left reads 3 and the text reaches its end state only when the time
    // is over. The small subtraction absorbs floating-point residue: 3.0000001 still reads 3, not
    // 4.
    const int seconds = static_cast<int>(std::ceil(secondsLeft - 1e-6));
    if (format == AdFormat::Rewarded) {
        return seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned";
    }
    return seconds > 0 ? "Close in " + std::to_string(seconds) : "";
}

// Fills every Ref of _full. It does not look for an older root, so ShowFullScreen destroys that
// one first.
void AdPlaceholder::BuildFullScreen() {
    SceneObject& root = KeptCanvas("Ad Placeholder", FULL_SCREEN_SORTING_ORDER);
    _full.root = root;

    // The ad itself: a tap anywhere on it is a click.
    SceneObject& backdrop = Child("Ad", root);
    backdrop.AddComponent<UIRect>();
    backdrop.AddComponent<Image>().color = BACKDROP;
    backdrop.AddComponent<Button>().onClick.Subscribe([this] {
        // A handler may be left empty; calling an empty std::function would throw.
        if (_handlers.click) {
            _handlers.click();
        }
    });
    SceneObject& frame = Child("Frame", backdrop);
    auto& frameRect = frame.AddComponent<UIRect>();
    // The anchors run from 0.15 to 0.85 across and from 0.2 to 0.8 upwards, which is 70 by 60
    // percent of the backdrop.
    frameRect.anchorMin = {0.15f, 0.2f};
    frameRect.anchorMax = {0.85f, 0.8f};
    // Off here and on the title, so that a tap on either goes to the backdrop's button.
    frameRect.raycastTarget = false;
    frame.AddComponent<Image>().color = FRAME;
    SceneObject& title = Child("Title", frame);
    title.AddComponent<UIRect>().raycastTarget = false;
    _full.title = AddLabel(title, 44.0f, TEXT);

    SceneObject& countdown = Child("Countdown", root);
    // Countdown and close button are pinned to the same top right corner. The countdown covers x
    // from -470 to -150 and the button from -130 to -20, which leaves a gap of 20; widening one
    // means moving the other.
    UIRect::AddPinned(countdown, {1.0f, 1.0f}, {-470.0f, -80.0f}, {-150.0f, -20.0f}).raycastTarget = false;
    auto& countdownLabel = AddLabel(countdown, 28.0f, TEXT);
    countdownLabel.align = TextAlign::Right;
    _full.countdown = countdownLabel;

    SceneObject& close = Child("Close Button", root);
    UIRect::AddPinned(close, {1.0f, 1.0f}, {-130.0f, -80.0f}, {-20.0f, -20.0f});
    close.AddComponent<Image>().color = CLOSE;
    close.AddComponent<Button>().onClick.Subscribe([this] {
        if (_handlers.close) {
            _handlers.close();
        }
    });
    SceneObject& caption = Child("Caption", close);
    caption.AddComponent<UIRect>().raycastTarget = false;
    _full.closeCaption = AddLabel(caption, 26.0f, DARK_TEXT);
    _full.closeButton = close;
}

void AdPlaceholder::ShowFullScreen(AdFormat format, double secondsLeft, bool closable) {
    // One missing part is enough to rebuild everything, because the lines below use all five
    // without further checks. The old root goes first, or two placeholders would be on screen.
    if (!_full.root || !_full.title || !_full.countdown || !_full.closeButton || !_full.closeCaption) {
        if (SceneObject* old = _full.root.get()) {
            Destroy(*old);
        }
        BuildFullScreen();
    }
    _full.title->text = std::string("Advertisement\n") + FormatTitle(format);
    _full.countdown->text = CountdownText(format, secondsLeft);
    // A rewarded ad with 2.3 seconds left shows "Reward in 3" and "Skip"; at 0 it shows "Reward
    // earned" and "Close". The other formats have "Close" throughout.
    _full.closeCaption->text = format == AdFormat::Rewarded && secondsLeft > 0.0 ? "Skip" : "Close";
    // The texts are set at every call but the active state only when it differs, so the method can
    // be called repeatedly while a countdown runs.
    if (_full.closeButton->activeSelf() != closable) {
        _full.closeButton->SetActive(closable);
    }
    // Comes last, so a root reused from an earlier ad appears with its new texts and button state.
    if (!_full.root->activeSelf()) {
        _full.root->SetActive(true);
    }
}

// Keeps the objects for the next show; does nothing if none were built.
void AdPlaceholder::HideFullScreen() {
    if (SceneObject* root = _full.root.get()) {
        root->SetActive(false);
    }
}

bool AdPlaceholder::fullScreenShown() const {
    const SceneObject* root = _full.root.get();
    return root && root->activeSelf();
}

// Hiding switches off only the root, and the button keeps its own active flag. Both are checked,
// or a hidden ad could still report a close button.
bool AdPlaceholder::closeButtonShown() const {
    const SceneObject* close = _full.closeButton.get();
    return fullScreenShown() && close && close->activeSelf();
}

std::string AdPlaceholder::countdownText() const {
    const Label* label = _full.countdown.get();
    return fullScreenShown() && label ? label->text : std::string();
}

std::string AdPlaceholder::closeText() const {
    const Label* label = _full.closeCaption.get();
    return closeButtonShown() && label ? label->text : std::string();
}

// Returns the format's strip, building it if a part is missing. The medium rectangle has slot 1
// and any other format slot 0, so a banner and a medium rectangle can be shown together.
AdPlaceholder::Strip& AdPlaceholder::BuildStrip(AdFormat format) {
    Strip& strip = _strips[format == AdFormat::MediumRectangle ? 1 : 0];
    if (strip.root && strip.back && strip.box) {
        return strip;
    }
    if (SceneObject* old = strip.root.get()) {
        Destroy(*old);
    }
    SceneObject& root =
        KeptCanvas(format == AdFormat::MediumRectangle ? "Ad Medium Rectangle" : "Ad Banner", BANNER_SORTING_ORDER);
    strip.root = root;
    // The strip behind the ad spans the screen but lets touches through; only the ad takes them.
    SceneObject& back = Child("Strip", root);
    back.AddComponent<UIRect>().raycastTarget = false;
    back.AddComponent<Image>().color = STRIP;
    SceneObject& box = Child("Ad", back);
    box.AddComponent<UIRect>();
    box.AddComponent<Image>().color = BANNER;
    box.AddComponent<Button>().onClick.Subscribe([this] {
        if (_handlers.click) {
            _handlers.click();
        }
    });
    SceneObject& caption = Child("Caption", box);
    caption.AddComponent<UIRect>().raycastTarget = false;
    // Set once, at building, since each strip keeps to its own slot.
    AddLabel(caption, 22.0f, DARK_TEXT).text = std::string("Advertisement: ") + FormatTitle(format);
    strip.back = back;
    strip.box = box;
    return strip;
}

// Lays the strip out anew at each call, so calling it again moves or resizes a banner already on
// screen. BuildStrip guarantees that back and box exist and carry a UIRect.
void AdPlaceholder::ShowBanner(AdFormat format, AdPosition position, float width) {
    Strip& strip = BuildStrip(format);
    const bool rectangle = format == AdFormat::MediumRectangle;
    const float height = rectangle ? MEDIUM_RECTANGLE_HEIGHT : BANNER_HEIGHT;
    if (width <= 0.0f) {
        width = rectangle ? MEDIUM_RECTANGLE_WIDTH : BANNER_WIDTH;
    }
    // The strip is anchored to one screen edge and grows inwards. A banner 50 high has offsets 0
    // to 50 at the bottom (edge 0, toward 1) and -50 to 0 at the top (edge 1, toward -1); min and
    // max keep the lower offset first in both cases.
    const float edge = position == AdPosition::TopCenter ? 1.0f : 0.0f;
    const float toward = position == AdPosition::TopCenter ? -1.0f : 1.0f;
    auto* backRect = strip.back->GetComponent<UIRect>();
    backRect->anchorMin = {0.0f, edge};
    backRect->anchorMax = {1.0f, edge};
    backRect->offsetMin = {0.0f, std::min(0.0f, toward * height)};
    backRect->offsetMax = {0.0f, std::max(0.0f, toward * height)};
    // The box is as high as the strip and centred across it: a width of 320 gives offsets of -160
    // and 160.
    auto* boxRect = strip.box->GetComponent<UIRect>();
    boxRect->anchorMin = {0.5f, 0.0f};
    boxRect->anchorMax = {0.5f, 1.0f};
    boxRect->offsetMin = {-width / 2.0f, 0.0f};
    boxRect->offsetMax = {width / 2.0f, 0.0f};
    if (!strip.root->activeSelf()) {
        strip.root->SetActive(true);
    }
}

void AdPlaceholder::HideBanner(AdFormat format) {
    if (SceneObject* root = _strips[format == AdFormat::MediumRectangle ? 1 : 0].root.get()) {
        root->SetActive(false);
    }
}

bool AdPlaceholder::bannerShown(AdFormat format) const {
    const SceneObject* root = _strips[format == AdFormat::MediumRectangle ? 1 : 0].root.get();
    return root && root->activeSelf();
}

} // namespace engine
