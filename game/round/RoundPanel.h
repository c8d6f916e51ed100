#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/state/TimeFreeze.h"

namespace engine {
class Button;
} // namespace engine

// What the round's panels share: while the panel's object is active it holds a freeze of its own
// (released on closing or when the scene goes), and each opening and closing is traced as "panel"
// ("name", "open").
class RoundPanel : public engine::Component {
public:
    explicit RoundPanel(std::string name) : _name(std::move(name)) {}

    void OnEnable() override;
    void OnDisable() override;

    const std::string& panelName() const { return _name; }
    bool shownOnce() const { return _shownOnce; }

protected:
    // Runs once, at the first opening, after the freeze is held.
    virtual void OnFirstShow() {}
    // Runs at every opening, after OnFirstShow.
    virtual void OnShow() {}
    virtual void OnHide() {}

    // The panel's leaving buttons: all stop taking taps at once, so one tap loads one scene; then
    // an interstitial for `placement`, and after it the button sound and the scene at `buildIndex`.
    void LeaveThroughInterstitial(const std::vector<engine::Ref<engine::Button>>& buttons, std::string_view placement,
                                  int buildIndex);

private:
    std::string _name;
    TimeFreeze _freeze;
    bool _shownOnce = false;
};
