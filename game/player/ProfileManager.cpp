/*
 * Holds the list of profiles, the choice of the current one and the file they are stored in. The
 * current profile is a plain pointer into a std::list, whose elements do not move when others are
 * added or erased; it has to be reset when its own element goes or the list is replaced. The
 * constructor loads the file, so the first call of Instance reads it. There may be no current
 * profile, and the calls passed on to it then do nothing or return false.
 */
#include "game/player/ProfileManager.h"

#include <iterator>
#include <set>

#include <loki/Singleton.h>

#include "engine/support/DebugPrint.h"
#include "engine/support/PathHelpers.h"
#include "game/core/data/Base64.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveFile.h"
#include "game/core/save/SaveLists.h"
#include "platform/AtomicFile.h"

namespace kelvo {

namespace {

    constexpr char const* kElement = "profiles";
    constexpr char const* kAttributes[] = { "all_profiles", "current" };

}

CProfileManager& CProfileManager::Instance()
{
    return Loki::SingletonHolder<CProfileManager>::Instance();
}

CProfileManager::CProfileManager()
{
    Load(0);
}

CProfile* CProfileManager::GetProfile(int32_t index)
{
    // The cast makes a negative index very large, so one comparison turns away both ends: -1
    // becomes 4294967295.
    if (static_cast<uint32_t>(index) >= m_Profiles.size())
        return nullptr;
    return &*std::next(m_Profiles.begin(), index);
}

void CProfileManager::SetCurrentIndex(int32_t index)
{
    // An index outside the list keeps the present choice.
    if (CProfile* profile = GetProfile(index))
        m_CurrentProfile = profile;
}

CProfile* CProfileManager::FindProfile(std::string const& name)
{
    // The comparison is exact, and of two profiles with the same name the earlier one is found.
    for (CProfile& profile : m_Profiles) {
        if (profile.m_Name == name)
            return &profile;
    }
    return nullptr;
}

void CProfileManager::SelectProfile(std::string const& name)
{
    if (CProfile* profile = FindProfile(name))
        m_CurrentProfile = profile;
}

void CProfileManager::AddProfile(std::string const& name, bool select)
{
    // Load stops at the same limit, so a profile added beyond it would be lost at the next start.
    if (m_Profiles.size() >= CProfile::kMaxProfiles) {
        Engine::DebugPrint("No profile is added past %zu profiles\n", CProfile::kMaxProfiles);
        return;
    }
    m_Profiles.emplace_back(name);
    // The pointer stays valid while later profiles are added, which a vector would not grant.
    if (select)
        m_CurrentProfile = &m_Profiles.back();
}

void CProfileManager::DeleteProfile(std::string const& name)
{
    for (auto found = m_Profiles.begin(); found != m_Profiles.end(); ++found) {
        if (found->m_Name != name)
            continue;
        // Cleared before the erase below, which would leave the pointer dangling. No other profile
        // is chosen in its place, so the caller has to select one.
        if (m_CurrentProfile && m_CurrentProfile->m_Name == found->m_Name)
            m_CurrentProfile = nullptr;
        // Must come before the erase, because the number that names the saved game's file is
        // stored in the profile.
        found->ResetSavedGame();
        m_Profiles.erase(found);
        return;
    }
}

void CProfileManager::UpdateMaxLevel(int32_t n)
{
    if (m_CurrentProfile)
        m_CurrentProfile->UpdateMaxLevel(n);
}

void CProfileManager::SaveCurrentGame(save::CSaveObject& game)
{
    if (m_CurrentProfile)
        m_CurrentProfile->SaveGame(game);
}

bool CProfileManager::LoadCurrentGame(save::CSaveObject& game)
{
    return m_CurrentProfile && m_CurrentProfile->LoadGame(game);
}

int32_t CProfileManager::GetFreeSaveFileNumber() const
{
    // Profiles without a saved game put -1 into the set, which does no harm as the search starts
    // at 0. With 0, 1 and 3 taken the result is 2, if CanReadFile accepts that number.
    std::set<int32_t> taken;
    for (CProfile const& profile : m_Profiles)
        taken.insert(profile.m_SaveFileNum);
    // A saved game that cannot be read may be a player's all the same: its
    // number is not given to another.
    std::string const folder = Engine::GetAppDataFolder() + "saves/";
    std::string reason;
    int32_t number = 0;
    while (taken.count(number) != 0 || !plat::CanReadFile(folder + std::to_string(number), reason))
        ++number;
    return number;
}

int32_t CProfileManager::Save()
{
    // Stays -1 until the callback writes the list row, and is returned only when the whole file
    // was written.
    int32_t row = -1;
    bool const written = save::WriteSaveFile(GetFilePath(), [this, &row] {
        std::vector<int32_t> profiles;
        // Each profile writes its own row first and returns the number, which the list row then
        // names.
        for (CProfile& profile : m_Profiles)
            profiles.push_back(profile.Save());
        std::string current;
        // Without a current profile the text stays empty, and Load then selects nobody.
        if (m_CurrentProfile)
            EncodeBase64(current, m_CurrentProfile->m_Name);
        row = save::g_Writer->WriteRow(kElement, profiles, current);
    });
    return written ? row : -1;
}

void CProfileManager::Load(int32_t)
{
    std::list<CProfile> loaded;
    std::string current;
    std::string error;
    bool missing = false;
    bool const found = save::LoadSaveFile(
        GetFilePath(),
        [&] {
            // Both results are emptied at the start of the callback, so a second run, as for a
            // backup, does not add to what a first one read.
            loaded.clear();
            current.clear();
            size_t count = 0;
            std::string const* cells = save::g_Reader->FindRow(kElement, 0, count);
            if (cells && count >= std::size(kAttributes)) {
                std::vector<int32_t> rows;
                save::ReadRowListField(cells[0], rows);
                for (int32_t const row : rows) {
                    if (loaded.size() >= CProfile::kMaxProfiles)
                        break;
                    // A row the file does not hold would make a profile without
                    // a name or records, which would be written back and sent.
                    size_t profileCells = 0;
                    if (!save::g_Reader->FindRow(CProfile::kSaveElement, row, profileCells)) {
                        Engine::LogPrint("%s names profile row %d, which it does not hold; it is left out\n",
                            GetFilePath().c_str(), static_cast<int>(row));
                        continue;
                    }
                    loaded.emplace_back();
                    loaded.back().Load(row);
                }
                // A copy, so it outlasts the Clear of the reader below.
                current = cells[1];
            }
            save::g_Reader->Clear();
        },
        error, &missing);
    // A file that is there but neither it nor its backup could be read: the
    // player's profiles are not shown this run.
    if (!found && !missing)
        save::TellPlayer(save::kProfilesDroppedDialog);
    // A saved-game number outside the files the game names, or one an earlier
    // profile holds, is no saved game: nothing is opened or deleted for it.
    std::set<int32_t> taken;
    for (CProfile& profile : loaded) {
        bool const valid = profile.m_SaveFileNum >= 0 && profile.m_SaveFileNum <= CProfile::kMaxSaveFileNum;
        // The first profile in the list keeps a shared number: 4, 4 and 1200 become 4, -1 and -1.
        // Otherwise two players would overwrite or delete each other's game.
        if (valid && taken.insert(profile.m_SaveFileNum).second)
            continue;
        // -1 is the ordinary mark of no saved game and is not worth a message.
        if (profile.m_SaveFileNum != -1)
            Engine::DebugPrint("Profile %s: saved-game number %d ignored\n", profile.m_Name.c_str(),
                static_cast<int>(profile.m_SaveFileNum));
        profile.m_SaveFileNum = -1;
        profile.m_IsSaved = false;
        profile.m_SavePath.clear();
    }
    // The old elements go here, so the pointer into them is reset right after. If nothing could be
    // read, the list ends up empty.
    m_Profiles = std::move(loaded);
    m_CurrentProfile = nullptr;
    if (!current.empty()) {
        std::string name;
        DecodeBase64(name, current.c_str());
        // Searches m_Profiles, so it has to follow the move above. A name that no loaded profile
        // bears leaves no current profile.
        SelectProfile(name);
    }
}

void CProfileManager::RegisterSaveType()
{
    save::RegisterType(
        kTypeId, nullptr, [](CXmlDataReader& reader) { save::DeclareColumns(reader, kElement, kAttributes); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kElement, kAttributes); });
    // The manager's row refers to profile rows by number, so both types are registered together.
    CProfile::RegisterSaveType();
}

std::string CProfileManager::GetFilePath()
{
    return Engine::GetAppDataFolder() + "saves/profiles.xml";
}

}
