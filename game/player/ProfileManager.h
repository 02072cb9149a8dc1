#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "game/core/save/SaveObject.h"
#include "game/player/Profile.h"

namespace kelvo {

// Every player profile and the current one, kept in saves/profiles.xml in the
// per-user data folder. The first use reads the file; nothing is saved at exit
// (the screens save when they close).
class CProfileManager : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 1998;

    static CProfileManager& Instance();

    CProfileManager();
    CProfileManager(CProfileManager const&) = delete;
    CProfileManager& operator=(CProfileManager const&) = delete;

    // The profile at the list position; null outside the list.
    CProfile* GetProfile(int32_t index);
    int32_t GetProfileCount() const { return static_cast<int32_t>(m_Profiles.size()); }
    // Makes the profile at the position current; no change outside the list.
    void SetCurrentIndex(int32_t index);
    // The first profile with exactly that name (case counts), or null.
    CProfile* FindProfile(std::string const& name);
    // Makes the first profile with exactly that name current; no change without one.
    void SelectProfile(std::string const& name);
    // Appends a new profile (a new game started on it), current when select is
    // set. The dialogs keep names non-empty and unique. Nothing is added once
    // the list holds CProfile::kMaxProfiles.
    void AddProfile(std::string const& name, bool select);
    // Removes the first profile with that name and deletes its saved game; the
    // current profile is none afterwards when it was that one.
    void DeleteProfile(std::string const& name);
    // The current profile's furthest level, raised to n.
    void UpdateMaxLevel(int32_t n);
    // The current profile's saved game; nothing without a current profile.
    void SaveCurrentGame(save::CSaveObject& game);
    // False without a current profile or when its saved game does not load.
    bool LoadCurrentGame(save::CSaveObject& game);
    // The smallest saved-game number no profile holds.
    int32_t GetFreeSaveFileNumber() const;

    // Writes saves/profiles.xml; the "profiles" row's index (0), or -1 when the
    // file was not written (the old file stays).
    int32_t Save() override;
    // Reads saves/profiles.xml, replacing the list. A damaged file is kept as
    // ".bad" and its backup read; without either the list is empty.
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void RegisterSaveType();

    // The profiles file in the per-user data folder.
    static std::string GetFilePath();

    // Every profile in the order they were made or read; a list, so that the
    // current profile's address stays while others come and go.
    std::list<CProfile> m_Profiles;
    CProfile* m_CurrentProfile = nullptr;
};

}
