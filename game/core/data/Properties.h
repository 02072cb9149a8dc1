#pragma once

#include <string>
#include <vector>

#include "game/core/data/PropertyTables.h"
#include "game/core/data/XmlDataReader.h"

namespace kelvo {

// The properties manager: one data-table reader whose schema every subsystem
// declares when the application is built, and the loading of all property files
// in their fixed order, each handed to the readers of the subsystems whose
// tables it holds. The application holds it.
//
// Load order (paths relative to the current folder):
//   "properties/constants.xml"     the constants registry
//   "properties\config.xml"        element types, campaign, pearl creator, element creator, sun
//   "properties\data.xml"          element types, campaign
//   "properties\level_config.xml"  campaign
//   "properties\offsets.xml"       element types
//   "properties\locations.xml", "properties\trophy.xml", "properties\trophy_room.xml"  campaign
//   "properties\animals.xml"       campaign, animals, bonuses, birds, lightning clouds
//   "properties\gui.xml"           info panel, windows, map
//   "properties\mainmenu.xml"      main-menu images, windows
//   "properties\branches"          main-menu logos, main-menu images, then the constants registry
// config.xml, data.xml and level_config.xml are required; every other file may be
// missing or damaged, and is then skipped.
class CProperties {
public:
    // Declares the tables of every group: through the subsystem's declaration
    // where it registered one, else with the tables' built-in layout.
    explicit CProperties(CApplication* application, PropertyHooks const& hooks = PropertyHooks());
    CProperties(CProperties const&) = delete;
    CProperties& operator=(CProperties const&) = delete;

    // Loads every property file as above. Throws CDataError "config.xml is
    // missing" (and so on for the other two required files, followed by what is
    // wrong with the file and where) when a required file cannot be loaded.
    void LoadAll();

    // Installs the hooks of a group from above the game core (the program's
    // wiring): its tables are declared anew by the hook's declaration.
    void SetHooks(PropertyTables group, PropertyTablesHooks const& hooks);

    CXmlDataReader& GetReader() { return m_Reader; }

private:
    void LoadStep(size_t step);

    CApplication* m_Application = nullptr;
    CXmlDataReader m_Reader;
    PropertyHooks m_Hooks;
};

}
