/*
 * A small object tree for testing the save system from end to end. Save writes an object as one
 * row of its table and returns the row number, which is how a parent refers to its children; Load
 * reads the row with that number back. The rows carry values without names, so the order in Save,
 * Load and the two Declare methods of a type has to stay the same. RegisterSaveTypes must run
 * before the types are saved or loaded.
 */
#pragma once

// Small saved types shaped like the game's: a game root that references its
// current screen, a map screen the factory creates, and records with a list field.
#include <memory>
#include <string>
#include <vector>

#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveLists.h"
#include "game/core/save/SaveObject.h"

namespace savetest {

using kelvo::save::g_Reader;
using kelvo::save::g_Writer;

class CMapScreen : public kelvo::save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 2;
    int32_t Save() override
    {
        // A closed writer takes no row, and -1 tells the caller that there is none to refer to.
        if (!g_Writer->IsOpen())
            return -1;
        return g_Writer->WriteRow("map", m_LightDot, m_NewGame);
    }
    void Load(int32_t row) override { g_Reader->GetRow("map", row, m_LightDot, m_NewGame); }
    int32_t GetTypeId() const override { return kTypeId; }
    // The new object belongs to the caller, which has to take ownership of the bare pointer.
    static kelvo::save::CSaveObject* Create() { return new CMapScreen; }
    static void DeclareReader(kelvo::CXmlDataReader& reader)
    {
        reader.DefineColumn("map", "light_dot", "");
        reader.DefineColumn("map", "new_game", "");
    }
    static void DeclareWriter(kelvo::CXmlDataWriter& writer)
    {
        writer.DefineAttribute("map", "light_dot");
        writer.DefineAttribute("map", "new_game");
    }

    int32_t m_LightDot = -1;
    bool m_NewGame = true;
};

class CRecord : public kelvo::save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 2001;
    int32_t Save() override
    {
        if (!g_Writer->IsOpen())
            return -1;
        return g_Writer->WriteRow("record", m_Name, m_Score, m_Levels);
    }
    void Load(int32_t row) override
    {
        std::string levels;
        // The writer takes the level list as it is, but the reader hands it back as text, so it is
        // parsed in a second step.
        g_Reader->GetRow("record", row, m_Name, m_Score, levels);
        kelvo::save::ReadIntListField(levels, m_Levels);
    }
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareReader(kelvo::CXmlDataReader& reader)
    {
        for (char const* column : { "name", "score", "levels" })
            reader.DefineColumn("record", column, "");
    }
    static void DeclareWriter(kelvo::CXmlDataWriter& writer)
    {
        for (char const* attribute : { "name", "score", "levels" })
            writer.DefineAttribute("record", attribute);
    }

    std::string m_Name;
    int32_t m_Score = 0;
    std::vector<int32_t> m_Levels;
};

// The root: its current screen by reference, and the records it owns.
class CGameRoot : public kelvo::save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 0;
    int32_t Save() override
    {
        if (!g_Writer->IsOpen())
            return -1;
        // Stays empty when there is no current screen; the row is written all the same.
        std::string screen;
        if (m_Screen)
            kelvo::save::FormatObjectReference(screen, *m_Screen);
        // The records are saved before the root's own row, because that row lists their row
        // numbers. Three records in rows 0, 1 and 2 are listed as those three numbers, in the
        // order of m_Records.
        std::vector<int32_t> records;
        for (CRecord& record : m_Records)
            records.push_back(record.Save());
        return g_Writer->WriteRow("game", screen, records);
    }
    void Load(int32_t row) override
    {
        std::string screen;
        std::string records;
        g_Reader->GetRow("game", row, screen, records);
        kelvo::save::LoadObjectReference(screen, m_Screen);
        std::vector<int32_t> rows;
        kelvo::save::ReadIntListField(records, rows);
        // Fresh records replace whatever the root held before, so loading twice does not add to
        // the list.
        m_Records.assign(rows.size(), CRecord());
        for (size_t index = 0; index < rows.size(); ++index)
            m_Records[index].Load(rows[index]);
    }
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareReader(kelvo::CXmlDataReader& reader)
    {
        reader.DefineColumn("game", "screen", "");
        reader.DefineColumn("game", "records", "");
    }
    static void DeclareWriter(kelvo::CXmlDataWriter& writer)
    {
        writer.DefineAttribute("game", "screen");
        writer.DefineAttribute("game", "records");
    }

    // Held through the base class, since the type of the screen is known only from the saved
    // reference.
    std::unique_ptr<kelvo::save::CSaveObject> m_Screen;
    std::vector<CRecord> m_Records;
};

// Registers the three types once per process, as the program start does.
inline void RegisterSaveTypes()
{
    // A static local is initialised on the first call only, so later calls register nothing twice.
    static bool const registered = [] {
        // The root and the records have no factory function: the root is made by the test and the
        // records by the root, so neither is created from a reference. Only the map screen needs
        // one.
        kelvo::save::RegisterType(CGameRoot::kTypeId, nullptr, &CGameRoot::DeclareReader, &CGameRoot::DeclareWriter);
        kelvo::save::RegisterType(
            CMapScreen::kTypeId, &CMapScreen::Create, &CMapScreen::DeclareReader, &CMapScreen::DeclareWriter);
        kelvo::save::RegisterType(CRecord::kTypeId, nullptr, &CRecord::DeclareReader, &CRecord::DeclareWriter);
        return true;
    }();
    (void)registered;
}

}
