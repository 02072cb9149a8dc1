#pragma once

#include "engine/resources/ResourceHost.h"
#include "engine/sound/SoundManager.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {

// What fonts and the resource manager need of an application, without one:
// images are display images of no display loaded from their files (shared
// ones under their name and variant, letter case ignored), the display is
// never on the 3D path, there is no window for a popup, and the sound manager
// is whatever the test puts in m_SoundManager (none at first).
class FakeResourceHost : public ResourceHost {
public:
    FakeResourceHost() = default;
    ~FakeResourceHost() override;
    FakeResourceHost(FakeResourceHost const&) = delete;
    FakeResourceHost& operator=(FakeResourceHost const&) = delete;

    SharedImageHandle GetSharedImage(
        std::string const& path, std::string const& variant = "", bool* createdFlag = nullptr) override;
    bool CanShowPopup() override { return false; }
    void Popup(std::string const& text) override { m_Popups.push_back(text); }
    DDImage* GetImage(std::string const& path, bool commitBits = true) override;
    bool Is3DAccelerated() override { return false; }
    SoundManager* GetSoundManager() override { return m_SoundManager.get(); }

    // Deletes the shared images that no handle holds any more.
    void CleanSharedImages();

    std::unique_ptr<SoundManager> m_SoundManager;
    std::vector<std::string> m_Popups;

private:
    // Shared images are asked for by the loading thread too.
    std::mutex m_Lock;
    std::map<std::pair<std::string, std::string>, SharedImageEntry> m_SharedImages;
};

}
