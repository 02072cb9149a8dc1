/*
 * Drives the loading of the property files from a fixed list of steps. Each step loads one file
 * into the shared reader, passes the reader to the hooks of the step's groups and then empties it
 * for the next file. The tables must therefore be declared before loading starts, which the
 * constructor and SetHooks do. Required files turn a load failure into an error for the caller,
 * while optional ones only leave a debug message. The groups' checks run last, when all the files
 * have been handled.
 */
#include "game/core/data/Properties.h"

#include <exception>

#include "engine/support/DebugPrint.h"
#include "game/core/data/Constants.h"
#include "game/core/data/DataError.h"

namespace kelvo {

namespace {

    // One property file: its path, the error raised when a required file fails (null
    // for optional files), the groups whose readers take its rows in this order, and
    // whether the constants registry loads it too.
    struct LoadStepInfo {
        char const* m_Path;
        char const* m_MissingError;
        std::vector<PropertyTables> m_Readers;
        bool m_AlsoConstants;
    };

    // The list is built on the first call and kept. LoadAll and LoadStep both index it, so a step
    // number means the same file in both. The order of the entries is the load order, and the
    // order of the groups within an entry is the order in which their readers run.
    std::vector<LoadStepInfo> const& LoadSteps()
    {
        using T = PropertyTables;
        static std::vector<LoadStepInfo> const steps = {
            { "properties\\config.xml", "config.xml is missing",
                { T::ElementTypes, T::Campaign, T::PearlCreator, T::ElementCreator, T::Sun }, false },
            { "properties\\data.xml", "data.xml is missing", { T::ElementTypes, T::Campaign }, false },
            { "properties\\level_config.xml", "level_config.xml is missing", { T::Campaign }, false },
            { "properties\\offsets.xml", nullptr, { T::ElementTypes }, false },
            { "properties\\locations.xml", nullptr, { T::Campaign }, false },
            { "properties\\trophy.xml", nullptr, { T::Campaign }, false },
            { "properties\\trophy_room.xml", nullptr, { T::Campaign }, false },
            { "properties\\animals.xml", nullptr, { T::Campaign, T::Animals, T::Bonuses, T::Birds, T::LightningClouds },
                false },
            { "properties\\gui.xml", nullptr, { T::InfoPanel, T::Windows, T::Map }, false },
            { "properties\\mainmenu.xml", nullptr, { T::MainMenuImages, T::Windows }, false },
            { "properties\\branches", nullptr, { T::MainMenuLogos, T::MainMenuImages }, true },
        };
        return steps;
    }

    char const kConstantsFile[] = "properties/constants.xml";

}

// m_Hooks is indexed by the enum's value, so the groups are declared in enum order. A group with
// neither a declaration hook nor a built-in layout declares nothing here.
CProperties::CProperties(CApplication* application, PropertyHooks const& hooks)
    : m_Application(application)
    , m_Hooks(hooks)
{
    for (size_t group = 0; group < kPropertyTablesCount; ++group) {
        if (m_Hooks[group].m_Declare)
            m_Hooks[group].m_Declare(m_Reader);
        else
            DeclareBuiltInTables(static_cast<PropertyTables>(group), m_Reader);
    }
}

void CProperties::LoadAll()
{
    // The constants are loaded ahead of every property file, so they are already in the registry
    // when the first reader hook runs.
    CConstants::Instance().Load(kConstantsFile);
    auto const& steps = LoadSteps();
    for (size_t step = 0; step < steps.size(); ++step) {
        if (steps[step].m_MissingError) {
            try {
                m_Reader.LoadFile(steps[step].m_Path);
            } catch (CDataError const& error) {
                // The prefix comes from the step and the detail from the parser, giving "data.xml
                // is missing: ..." even when the file exists but is damaged.
                throw CDataError(std::string(steps[step].m_MissingError) + ": " + error.what());
            }
            // This call stands outside the try block, so an exception from a reader hook of a
            // required file reaches the caller with its own text.
            LoadStep(step);
            continue;
        }
        try {
            m_Reader.LoadFile(steps[step].m_Path);
            // For an optional file the reader hooks are covered by the try block too, so their
            // exceptions also end in the debug message. What earlier groups had already taken from
            // the file is kept.
            LoadStep(step);
        } catch (std::exception const& error) {
            Engine::DebugPrint("Property file skipped: %s\n", error.what());
        }
    }
    m_Reader.Clear();
    // Checks wait until here because a group's rows may come from several files; the campaign's,
    // for one, are spread over seven or more. An exception from a check leaves LoadAll.
    for (PropertyTablesHooks const& hooks : m_Hooks) {
        if (hooks.m_Check)
            hooks.m_Check();
    }
}

void CProperties::SetHooks(PropertyTables group, PropertyTablesHooks const& hooks)
{
    // The hooks are stored even when there is no declaration among them; the group then keeps the
    // table layout it already has and only its reader and check change.
    m_Hooks[static_cast<size_t>(group)] = hooks;
    if (!hooks.m_Declare)
        return;
    // The built-in layout declared at construction gives way to the hook's.
    for (std::string const& table : BuiltInTableNames(group))
        m_Reader.DefineTable(table).m_Columns.clear();
    hooks.m_Declare(m_Reader);
}

void CProperties::LoadStep(size_t step)
{
    LoadStepInfo const& info = LoadSteps()[step];
    // A group without a reader takes nothing of the file.
    for (PropertyTables const group : info.m_Readers) {
        PropertyTablesHooks const& hooks = m_Hooks[static_cast<size_t>(group)];
        // Every group of the step sees the same loaded rows, so a table such as "animal" can be
        // read by the campaign first and by the animals after it.
        if (hooks.m_Read)
            hooks.m_Read(m_Reader, m_Application);
    }
    // The rows go only after the last group has read them. The constants registry does not use
    // this reader; it loads the file again by its path.
    m_Reader.Clear();
    if (info.m_AlsoConstants)
        CConstants::Instance().Load(info.m_Path);
}

}
