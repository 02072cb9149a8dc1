#pragma once

#include <cstdint>

#include "engine/support/Vector2.h"

namespace kelvo {

class CApplication;
class CXmlDataReader;

// The element creator's process-wide settings, row 0 of the properties table
// "element_creator"; all 0 until the property files are read. A boost pair
// (b0, b1) gives the first and the second entry of a chance table the
// fractions b0 and b1 of its total.
struct ElementCreatorSettings {
    // Grid fill (0..1) and stream fill (0..1) from which the critical table serves.
    float grid_full_percents = 0.0f;
    float pipeline_full_percents = 0.0f;
    // The critical table's boost when the level lost last is retried after one loss.
    Engine::Vector2 chance_boost;
    // Both tables' boost when it is retried after two or more losses in a row.
    Engine::Vector2 chance_boost_2;
    // Levels lost one after another from which the lose boost applies.
    int32_t must_lose_levels = 0;
    Engine::Vector2 lose_chance_boost;

    static ElementCreatorSettings s_Current;
};

// Declares "element_creator" with its six columns, each defaulting to the empty text.
void DeclareElementCreatorSchema(CXmlDataReader& reader);
// Reads row 0 of "element_creator" when the file holds one.
void ReadElementCreatorSettings(CXmlDataReader& reader, CApplication* application);
// Once every property file is loaded: one warning when none held the table,
// since every setting then stays 0 (the critical table always serves, no boost).
void CheckElementCreatorSettings();

}
