/*
 * Gives the tests two small records whose Fields() tables tie a key in the text to a member and
 * its limits. Generic code walks the table to read, check and write a record, so a member without
 * an entry is invisible to it. TestSettings contains TestWaypoint both singly and in a list, which
 * takes that code through nested tables.
 */
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "game/services/RecordField.h"

// Records holding every kind of field the remote configuration knows, for the parser and export tests.
struct TestWaypoint {
    std::string label = "start";
    float x = 0.0f;
    std::int32_t order = 0;

    static const std::array<RecordField<TestWaypoint>, 3>& Fields() {
        // Built on the first call and shared afterwards, so references to its entries stay valid.
        static const std::array<RecordField<TestWaypoint>, 3> fields = {
            TextField<&TestWaypoint::label>("label"),
            FloatField<&TestWaypoint::x>("x"),
            Int32Field<&TestWaypoint::order>("order", {.min = 0, .max = 100}),
        };
        return fields;
    }
};

struct TestSettings {
    std::string title = "hello";
    float speed = 2.5f;
    std::int32_t count = 3;
    bool enabled = false;
    glm::vec4 tint{1.0f, 0.0f, 0.0f, 1.0f};
    TestWaypoint home;
    std::vector<TestWaypoint> route;
    bool enableRemoteSync = true;

    static const std::array<RecordField<TestSettings>, 8>& Fields() {
        // The size is written by hand: a new member needs its own entry and a larger count here
        // and in the return type.
        static const std::array<RecordField<TestSettings>, 8> fields = {
            TextField<&TestSettings::title>("title", {.maxLength = 400}),
            FloatField<&TestSettings::speed>("speed", {.min = 0, .max = 100, .minOpen = true}),
            Int32Field<&TestSettings::count>("count", {.min = 0, .max = 10}),
            BoolField<&TestSettings::enabled>("enabled"),
            ColourField<&TestSettings::tint>("tint"),
            NestedField<&TestSettings::home>("home"),
            ListField<&TestSettings::route>("route", {.maxItems = 4}),
            BoolField<&TestSettings::enableRemoteSync>("enableRemoteSync"),
        };
        return fields;
    }
};
