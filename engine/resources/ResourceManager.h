#pragma once

#include "engine/graphics/CelAnimation.h"
#include "engine/graphics/SharedImageHandle.h"
#include "engine/support/CriticalSection.h"
#include "engine/support/StringHelpers.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

class ResourceHost;
class Font;
class Image;
class XMLParser;
struct XMLElement;

// Knows every image, sound and font of the program by identifier and by group,
// as the resource manifests define them, loads a group at once or one resource
// at a time (so a loading thread can report progress), hands the loaded objects
// out and frees a group's objects again while keeping the definitions. Images,
// sounds and fonts have separate identifier spaces; identifiers compare without
// regard to letter case.
//
// The loading thread and the main thread share the records: every access to
// them holds the manager's lock, and an image loaded off the main thread keeps
// its pixels until the main thread has made its texture.
class ResourceManager {
public:
    // The record of one definition.
    class BaseRes {
    public:
        enum Kind : int32_t { KIND_IMAGE = 0, KIND_SOUND = 1, KIND_FONT = 2 };

        explicit BaseRes(Kind kind)
            : m_Kind(kind)
        {
        }
        virtual ~BaseRes() = default;
        // Frees what was loaded; the definition stays.
        virtual void ReleaseLoaded(ResourceHost* host) { }

        int32_t m_Kind = KIND_IMAGE;
        std::string m_Id; // prefix included
        std::string m_Group;
        std::string m_Path; // default path included unless it began with "!"; a system font's face name
        std::map<std::string, std::string> m_Attributes;
        bool m_ProgramSupplied = false; // "!program": never loaded nor counted
    };

    class ImageRes : public BaseRes {
    public:
        ImageRes()
            : BaseRes(KIND_IMAGE)
        {
        }
        void ReleaseLoaded(ResourceHost* host) override;

        SharedImageHandle m_Image;
        std::string m_AlphaImage;
        std::string m_AlphaGrid;
        std::string m_Variant;
        bool m_Palettize = true;
        bool m_A4R4G4B4 = false;
        bool m_A8R8G8B8 = false;
        bool m_DDSurface = false;
        bool m_NoBits = false;
        bool m_MinSubdivide = false;
        int32_t m_Rows = 1;
        int32_t m_Cols = 1;
        uint32_t m_AlphaColor = 0xFFFFFF;
        CelAnimation m_Anim;
    };

    class SoundRes : public BaseRes {
    public:
        SoundRes()
            : BaseRes(KIND_SOUND)
        {
        }
        void ReleaseLoaded(ResourceHost* host) override;

        int32_t m_SoundId = -1;
        double m_Volume = -1.0; // applied when 0 or more
        int32_t m_Pan = 0; // applied when not 0
    };

    class FontRes : public BaseRes {
    public:
        FontRes();
        ~FontRes() override;
        void ReleaseLoaded(ResourceHost* host) override;

        std::unique_ptr<Font> m_Font;
        std::unique_ptr<Image> m_Image; // the strip of an image-strip font
        std::string m_ImagePath;
        std::string m_Tags;
        bool m_SystemFont = false;
        bool m_Bold = false;
        bool m_Italic = false;
        bool m_Underline = false;
        bool m_Shadow = false;
        int32_t m_Size = 0;
    };

    // Identifiers are told apart by letter case too.
    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
    using ResList = std::vector<BaseRes*>;

    explicit ResourceManager(ResourceHost* host);
    ResourceManager(ResourceManager const&) = delete;
    ResourceManager& operator=(ResourceManager const&) = delete;

    // Reading manifests.
    virtual bool ReadCommonAttributes(XMLElement const& element, std::unique_ptr<BaseRes> res, ResMap& map);
    virtual bool ReadSoundElement(XMLElement const& element);
    virtual bool ReadImageElement(XMLElement const& element);
    virtual bool ReadFontElement(XMLElement const& element);
    virtual bool ReadSetDefaults(XMLElement const& element);
    virtual bool ReadSection();

    // Frees the group's loaded objects (every group's for an empty name).
    virtual void DeleteResources(std::string const& group);
    virtual void ReleaseGroupInMap(ResMap& map, std::string const& group);
    virtual bool LoadImageRes(ImageRes* res);
    virtual bool LoadFontRes(FontRes* res);
    virtual bool LoadSoundRes(SoundRes* res);
    virtual ~ResourceManager();

    // Loads the next resource of the started group that still needs loading;
    // false when the group is done, a load failed or no group was started.
    virtual bool LoadNextResource();
    // Called after each resource loaded; for derived managers.
    virtual void OnResourceLoaded(BaseRes* res) { }
    virtual void StartLoadResources(std::string const& group);
    // Loads the whole group at once; true when nothing failed.
    virtual bool LoadResources(std::string const& group);
    // As the getters below, but an unknown or unloaded identifier records the
    // error and throws a ResourceManagerException.
    virtual SharedImageHandle GetImageOrThrow(std::string const& id);
    virtual int GetSoundOrThrow(std::string const& id);
    virtual Font* GetFontOrThrow(std::string const& id);

    // Reads one manifest and adds its definitions; true when no error is
    // recorded. Errors carry the line and the manifest's name.
    bool ParseResourcesFile(std::string const& fileName);
    bool ReadManifestBody();
    // Records the first error since the last clear; returns false.
    bool ReportError(std::string const& text);
    bool HadError();
    std::string GetErrorText();

    // An empty handle, -1 or null when the identifier is unknown or not loaded.
    // The font stays the manager's.
    SharedImageHandle GetImage(std::string const& id);
    int GetSound(std::string const& id);
    Font* GetFont(std::string const& id);

    // The group's resources that the manager loads; all records of the kind for
    // an empty name.
    int GetNumResources(std::string const& group);
    int GetNumImages(std::string const& group);
    int GetNumSounds(std::string const& group);
    int GetNumFonts(std::string const& group);

private:
    int CountInMap(ResMap& map, std::string const& group);
    BaseRes* Find(ResMap& map, std::string const& id);

    std::set<std::string> m_LoadedGroups;
    ResMap m_ImageMap;
    ResMap m_SoundMap;
    ResMap m_FontMap;
    XMLParser* m_XMLParser = nullptr; // only while a manifest is read
    std::string m_Error;
    bool m_HasFailed = false;
    ResourceHost* m_Host = nullptr;
    std::string m_CurrentGroup;
    std::string m_DefaultPath;
    std::string m_DefaultIdPrefix;
    std::map<std::string, ResList> m_ResGroupMap;
    ResList* m_CurResGroupList = nullptr; // the loading cursor
    size_t m_CurResGroupIndex = 0;
    // Guards everything above: the loading thread writes the records while the
    // main thread reads them.
    CriticalSection m_Lock;
    // The manager is made by the application on the main thread.
    std::thread::id m_MainThread = std::this_thread::get_id();
};

}
