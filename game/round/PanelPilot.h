#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Button;
class ScriptedInput;
} // namespace engine

// Answers the round's panels for headless runs and tests with the taps a person would make: at the
// revival offer it revives (paying through the rewarded ad) or waits for the refusal button and
// refuses; at an end panel it stays, retries or goes to the menu. It reads the panels through
// GameUIController and never calls their operations itself.
class PanelPilot : public engine::Component {
public:
    enum class OnDeath { Refuse, Revive };
    enum class OnEnd { Stay, Retry, Menu };
    static constexpr int FIRST_FINGER = 1000;

    OnDeath onDeath = OnDeath::Refuse;
    OnEnd onEnd = OnEnd::Stay;
    // Real seconds a person takes to read a panel before tapping.
    float readSeconds = 0.5f;
    // Real seconds before the revive button is tapped again when no reward came (no ad was ready).
    float retapSeconds = 10.0f;

    PanelPilot();
    ~PanelPilot() override;

    void Update() override;

    // "refuse" / "revive" and "stay" / "retry" / "menu"; false for anything else.
    static bool ParseOnDeath(std::string_view name, OnDeath& value);
    static bool ParseOnEnd(std::string_view name, OnEnd& value);

private:
    // Taps the button's middle once the panel has been read; true when a tap went out.
    bool TapWhenRead(engine::Button* button);

    std::unique_ptr<engine::ScriptedInput> _input;
    // The panel last seen on top and since when, in real seconds.
    std::string _panel;
    double _panelSince = 0.0;
    double _lastTap = -1.0;
    bool _endTapped = false;
};
