#pragma once

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"

struct ComfortSettings;
class RunCamera;
class SC_FPSController;

// Puts the stored comfort settings on the player of its object when the round starts, and every
// change at once: the look sensitivity (and the in-round slider that shows it), the first-person
// camera's field of view (the run's zoom kept on top) and its head bob.
class ComfortSettingsApplier : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

    static void ApplyTo(SC_FPSController& player, const ComfortSettings& settings);
    static void ApplyTo(RunCamera& camera, const ComfortSettings& settings);

private:
    void Apply(const ComfortSettings& settings);

    engine::Callbacks<const ComfortSettings&>::Id _changed = 0;
    bool _subscribed = false;
};
