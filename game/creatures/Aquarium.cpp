/*
 * Keeps the animals of a level in a list ordered by age, passes time and mouse moves on to them,
 * and saves and restores them as one row of quoted text. New animals arrive through the factory,
 * which fills the aquarium in s_Current, so that pointer must name the right aquarium whenever an
 * animal is created. The list order matters beyond saving: trimming and hit testing both rely on
 * the oldest animal coming first.
 */
#include "game/creatures/Aquarium.h"

#include <algorithm>
#include <map>
#include <string>

#include "game/campaign/Campaign.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/creatures/Environment.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    // Save, Load and RegisterSaveType share this name, so the row is written and read under the
    // element that was declared.
    constexpr char const* kElement = "aquarium";
    constexpr char const* kAttributes[] = { "animals" };

    // How many animals of each limited kind stay in the water.
    std::map<std::string, size_t> const kMaxima = { { "snail", 4 }, { "crab", 3 }, { "goldy_1", 5 }, { "goldy_2", 5 },
        { "goldy_3", 5 }, { "goldy_4", 5 }, { "octopus", 3 }, { "pufferfish", 3 }, { "shark", 2 } };

}

CAquarium* CAquarium::s_Current = nullptr;

CAquarium::CAquarium(CEnvironment* environment)
    : m_Environment(environment)
{
    s_Current = this;
}

CAquarium::~CAquarium()
{
    Clear();
    // A newer aquarium may have become current meanwhile, and it must stay so when this one goes.
    if (s_Current == this)
        s_Current = nullptr;
}

void CAquarium::Clear()
{
    m_Animals.clear();
}

void CAquarium::AddAnimal(CAnimal* animal)
{
    if (!animal)
        return;
    // Taking the same pointer twice would give it two owners and delete the animal twice.
    auto const held = std::find_if(m_Animals.begin(), m_Animals.end(),
        [animal](std::unique_ptr<CAnimal> const& entry) { return entry.get() == animal; });
    if (held == m_Animals.end())
        m_Animals.emplace_back(animal);
}

void CAquarium::Update(float elapsed)
{
    // An animal must not have itself removed from the list during its update, since the loop still
    // stands on its entry.
    for (std::unique_ptr<CAnimal> const& animal : m_Animals)
        animal->Update(elapsed);
}

CAnimal* CAquarium::GetAnimalAt(int32_t x, int32_t y) const
{
    CAnimal* best = nullptr;
    for (std::unique_ptr<CAnimal> const& animal : m_Animals) {
        // The strict comparison lets a later animal win only from a higher layer, so the older one
        // keeps a tie.
        if (animal->HitTest(x, y) && (!best || animal->m_Layer > best->m_Layer))
            best = animal.get();
    }
    return best;
}

void CAquarium::MouseMove(float x, float y)
{
    for (std::unique_ptr<CAnimal> const& animal : m_Animals)
        animal->MouseMove(x, y);
}

void CAquarium::Trim()
{
    // Counting comes first, so the walk from the oldest end knows how many are surplus. With five
    // crabs and a limit of three, the counts 5 and 4 each delete one; at 3 the remaining crabs
    // stay.
    std::map<std::string, size_t> counts;
    for (std::unique_ptr<CAnimal> const& animal : m_Animals)
        ++counts[animal->m_Id];
    // The oldest animals of a kind over its limit go first.
    for (auto entry = m_Animals.begin(); entry != m_Animals.end();) {
        auto const limit = kMaxima.find((*entry)->m_Id);
        size_t& count = counts[(*entry)->m_Id];
        if (limit != kMaxima.end() && count > limit->second) {
            --count;
            entry = m_Animals.erase(entry);
        } else {
            ++entry;
        }
    }
}

std::vector<CAnimal::AnimalInfoT> CAquarium::GetAnimalInfos()
{
    std::vector<CAnimal::AnimalInfoT> infos;
    if (!s_Current)
        return infos;
    infos.reserve(s_Current->m_Animals.size());
    for (std::unique_ptr<CAnimal> const& animal : s_Current->m_Animals)
        infos.push_back(animal->GetInfo());
    return infos;
}

int32_t CAquarium::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    std::string text;
    for (std::unique_ptr<CAnimal> const& animal : m_Animals) {
        // The animal is saved first because the text needs its row index. An animal "crab" saved
        // as row 4 adds 'crab' '4' and a blank.
        int32_t const row = animal->Save();
        text += '\'' + animal->m_Id + "' '" + std::to_string(row) + "' ";
    }
    text += ' ';
    return save::g_Writer->WriteRow(kElement, text);
}

void CAquarium::Load(int32_t row)
{
    // A saved game replaces the animals: those of a level set up before stay out.
    Clear();
    if (m_Environment) {
        int32_t const number = m_Environment->m_LevelNumber;
        // Level numbers are one ahead of the info index: level 1 asks for info 0. Without an info
        // the factory keeps its present setup.
        if (CCampaign::CLevelInfo* level = CCampaign::GetLevelInfo(number - 1))
            CAnimal::SetupLevel(*level);
    }
    std::string text;
    if (!save::g_Reader || save::g_Reader->GetRow(kElement, row, text) == 0)
        return;
    bool const bonus = CPlayerInfo::Instance().m_IsBonusLevel;
    // Created animals go to the current aquarium, which need not be this one; the scope redirects
    // them here until Load returns.
    CCurrentScope const filling(*this);
    // The text alternates quoted ids and quoted rows; an id no prototype has
    // makes no animal, and the next quoted item is then taken as an id. Once
    // the aquarium is full, the rest of the animals are skipped, rows and all.
    std::string token;
    CAnimal* pending = nullptr;
    bool skipRow = false;
    for (char const c : text) {
        if (c == ' ' && token.empty())
            continue;
        // A quote with nothing collected opens an item, and one after some text closes it. For
        // 'crab' '4' the second quote creates the crab and the fourth makes it load row 4. Blanks
        // are dropped only between items, so an id may contain them.
        if (c != '\'') {
            token += c;
            continue;
        }
        if (token.empty())
            continue;
        // The pending animal already belongs to the aquarium; this pointer only remembers who gets
        // the next row.
        if (pending) {
            int32_t animalRow = -1;
            StringToInt(token, animalRow);
            pending->Load(animalRow);
            pending = nullptr;
        } else if (skipRow) {
            // The row of a skipped animal is dropped here, so that it isn't taken for an id.
            skipRow = false;
        } else if (IsFull()) {
            skipRow = true;
        } else {
            pending = bonus ? CAnimal::CreateBonusByName(token) : CAnimal::CreateByName(token);
        }
        token.clear();
    }
}

void CAquarium::RegisterSaveType()
{
    save::RegisterType(
        kTypeId, nullptr, [](CXmlDataReader& reader) { save::DeclareColumns(reader, kElement, kAttributes); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kElement, kAttributes); });
}

}
