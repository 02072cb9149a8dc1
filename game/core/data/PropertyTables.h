#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kelvo {

class CApplication;
class CXmlDataReader;

// The groups of property tables that the game's subsystems declare and read,
// in the order in which the properties manager declares them.
enum class PropertyTables {
    ElementTypes, // "element", "element_offset"
    Campaign, // "fire" (the fireplace) and the campaign's tables, all declared by the game
    Animals, // "animal" (shared with the campaign)
    Bonuses, // "bonus"
    InfoPanel, // "info_panel_button", "info_panel_label", ...
    MainMenuImages, // "mainmenu_image"
    MainMenuLogos, // "mainmenu_logo"
    Map, // "map_window_image", "map_window_dot", "config_map"
    PearlCreator, // "pearl_creator"
    Birds, // "bird"
    LightningClouds, // "lightning_cloud"
    ElementCreator, // "element_creator"
    Sun, // "sun"
    Windows, // "window", "label", "image", "widget", "dialog"
    Count,
};
constexpr size_t kPropertyTablesCount = static_cast<size_t>(PropertyTables::Count);

using SchemaDeclaration = void (*)(CXmlDataReader& reader);
using PropertyReader = void (*)(CXmlDataReader& reader, CApplication* application);
using PropertyCheck = void (*)();

// What a subsystem registers for its group: the declaration of its tables, the
// reader that takes their rows after each property file that holds them, and a
// check run once every property file is loaded (it throws CDataError when what
// was read cannot run the game).
struct PropertyTablesHooks {
    SchemaDeclaration m_Declare = nullptr;
    PropertyReader m_Read = nullptr;
    PropertyCheck m_Check = nullptr;
};

// The hooks of every group. A group without a declaration has its tables
// declared as the data files lay them out; a group without a reader has its
// rows kept by the properties manager.
using PropertyHooks = std::array<PropertyTablesHooks, kPropertyTablesCount>;

// The layout of the group's tables, for the groups whose subsystem has not
// registered its own declaration.
void DeclareBuiltInTables(PropertyTables group, CXmlDataReader& reader);
std::vector<std::string> BuiltInTableNames(PropertyTables group);
// The same for the group's tables that have no columns yet: the campaign and
// the animals declare the one "animal" table this way, whichever comes first.
void DeclareBuiltInTablesOnce(PropertyTables group, CXmlDataReader& reader);

}
