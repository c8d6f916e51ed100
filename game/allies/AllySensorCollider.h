#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AllyController;

// The ally's nextbot sensor (a trigger sphere on its own layer, which pairs with nextbot bodies
// only): a nextbot coming in sets the ally fleeing. A dead ally's sensor does nothing.
class AllySensorCollider : public engine::Component {
public:
    engine::Ref<AllyController> allyController;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
