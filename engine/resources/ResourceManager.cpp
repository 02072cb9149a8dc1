/*
 * Reads manifests into resource records, loading none of the images, sounds or fonts themselves.
 * ParseResourcesFile finds the root tag and ReadManifestBody picks the group of each section.
 * ReadSection then hands each element to the reader for its kind, and those for images, sounds and
 * fonts register the record through ReadCommonAttributes before filling in the rest. The kind's
 * map owns the record, while the group's list keeps a plain pointer to it in manifest order.
 * Errors go to ReportError, which keeps the first one, and a false result stops the reading level
 * by level. Default path, id prefix and current group are members, so what is read depends on what
 * came before it.
 */
#include "engine/resources/ResourceManager.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Image.h"
#include "engine/resources/ResourceHost.h"
#include "engine/resources/XMLParser.h"
#include "engine/support/PathHelpers.h"

#include <algorithm>
#include <cstdlib>

// How a manifest becomes definitions. Loading and the getters are in
// ResourceManagerLoad.cpp.

namespace Engine {

namespace {

    // The "tags" text of a font is cut to this length.
    constexpr size_t kMaxTagsLength = 1023;

    // Presence alone counts for the on/off attributes, whatever their text: nopal="false" still
    // turns palettizing off.
    bool HasAttribute(XMLElement const& element, char const* name)
    {
        return element.m_Attributes.count(name) > 0;
    }

    // An absent attribute and an empty one both give an empty string; callers that must tell them
    // apart ask HasAttribute first.
    std::string Attribute(XMLElement const& element, char const* name)
    {
        auto it = element.m_Attributes.find(name);
        return it == element.m_Attributes.end() ? std::string() : it->second;
    }

    // The attribute read as a decimal integer (its leading digits; none read
    // as 0), or fallback when the element does not have it.
    int IntAttribute(XMLElement const& element, char const* name, int fallback)
    {
        auto it = element.m_Attributes.find(name);
        return it == element.m_Attributes.end() ? fallback : std::atoi(it->second.c_str());
    }

    // A comma-separated list of decimal integers; an empty or malformed item reads as 0.
    std::vector<int> ReadIntList(std::string const& text)
    {
        // atoi stops at the comma, so each pass reads one item: "10,20,,5" gives 10, 20, 0, 5. The
        // list is never empty, since an empty text gives a single 0 and a trailing comma adds one
        // more.
        std::vector<int> values;
        size_t start = 0;
        for (;;) {
            values.push_back(std::atoi(text.c_str() + start));
            size_t comma = text.find(',', start);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        return values;
    }

}

// Constructor and destructor are defined here because the header only forward-declares Font and
// Image, and the unique_ptr members need the complete types to destroy them.
ResourceManager::FontRes::FontRes()
    : BaseRes(KIND_FONT)
{
}

ResourceManager::FontRes::~FontRes() = default;

ResourceManager::ResourceManager(ResourceHost* host)
    : m_Host(host)
{
}

bool ResourceManager::ReportError(std::string const& text)
{
    ScopedLock lock(m_Lock);
    if (m_HasFailed)
        return false;
    m_HasFailed = true;
    m_Error = text;
    if (m_XMLParser) {
        if (m_XMLParser->GetLineNumber() > 0)
            m_Error += " on Line " + std::to_string(m_XMLParser->GetLineNumber());
        if (!m_XMLParser->GetFileName().empty())
            m_Error += " in File '" + m_XMLParser->GetFileName() + "'";
    }
    return false;
}

bool ResourceManager::HadError()
{
    ScopedLock lock(m_Lock);
    return m_HasFailed;
}

std::string ResourceManager::GetErrorText()
{
    ScopedLock lock(m_Lock);
    return m_Error;
}

bool ResourceManager::ParseResourcesFile(std::string const& fileName)
{
    // Held for the whole manifest. ReadManifestBody and ReportError lock again on the same thread,
    // so m_Lock has to allow nested locking.
    ScopedLock lock(m_Lock);
    XMLParser parser;
    m_XMLParser = &parser;
    // A failed open does not return early. The error recorded here is the first, so the
    // missing-tag error further down cannot replace it.
    if (!parser.OpenFile(fileName))
        ReportError("Resource file not found: " + fileName);

    bool foundManifest = false;
    XMLElement element;
    while (!parser.HasFailed()) {
        if (!parser.NextElement(&element)) {
            // A file that ends before its first tag (an empty one) leaves the
            // reader without an error text: the missing tag is the reason then.
            if (!parser.GetErrorText().empty())
                ReportError(parser.GetErrorText());
            break;
        }
        // The first start tag decides whether this is a manifest; anything before it is skipped.
        if (element.m_Type == XMLElement::TYPE_START) {
            foundManifest = element.m_Value == "ResourceManifest";
            break;
        }
    }
    if (!foundManifest)
        ReportError("Expecting ResourceManifest tag");

    ReadManifestBody();
    // The parser is a local of this function, so the pointer must be cleared before returning;
    // otherwise a later ReportError would read a destroyed object.
    m_XMLParser = nullptr;
    // The flag covers more than this file: an error recorded earlier and not yet cleared makes the
    // result false even when this manifest read well.
    return !m_HasFailed;
}

bool ResourceManager::ReadManifestBody()
{
    ScopedLock lock(m_Lock);
    XMLElement element;
    while (!m_XMLParser->HasFailed() && m_XMLParser->NextElement(&element)) {
        if (element.m_Type == XMLElement::TYPE_START) {
            if (element.m_Value != "Resources") {
                ReportError("Invalid Section '" + element.m_Value + "'");
                break;
            }
            m_CurrentGroup = Attribute(element, "id");
            if (m_CurrentGroup.empty()) {
                ReportError("No id specified.");
                break;
            }
            // A group id met again, in this manifest or a later one, appends to the same list. Map
            // entries do not move when others are added, so the pointer stays valid as new groups
            // appear.
            m_CurResGroupList = &m_ResGroupMap[m_CurrentGroup];
            if (!ReadSection())
                break;
        } else if (element.m_Type == XMLElement::TYPE_ELEMENT) {
            ReportError("Element Not Expected '" + element.m_Value + "'");
            break;
        }
    }
    // ReadSection returns false without a report when the parser gives no further element; a
    // parser failure is turned into the recorded error here.
    if (m_XMLParser->HasFailed())
        ReportError(m_XMLParser->GetErrorText());
    return !m_HasFailed;
}

bool ResourceManager::ReadSection()
{
    XMLElement element;
    for (;;) {
        if (!m_XMLParser->NextElement(&element))
            return false;
        if (element.m_Type == XMLElement::TYPE_START) {
            bool read = false;
            if (element.m_Value == "Image")
                read = ReadImageElement(element);
            else if (element.m_Value == "Sound")
                read = ReadSoundElement(element);
            else if (element.m_Value == "Font")
                read = ReadFontElement(element);
            else if (element.m_Value == "SetDefaults")
                read = ReadSetDefaults(element);
            else
                return ReportError("Invalid Section '" + element.m_Value + "'");
            // A definition holds everything in its attributes, so the very next item must be its
            // end tag. Consuming it here also keeps the TYPE_END branch below for the end of the
            // section alone.
            if (!read || !m_XMLParser->NextElement(&element))
                return false;
            if (element.m_Type != XMLElement::TYPE_END)
                return ReportError("Unexpected element found.");
        } else if (element.m_Type == XMLElement::TYPE_ELEMENT) {
            return ReportError("Element Not Expected '" + element.m_Value + "'");
        } else if (element.m_Type == XMLElement::TYPE_END) {
            return true;
        }
    }
}

// Takes ownership of the record and files it before the caller reads the attributes of its kind.
// Callers keep a raw pointer for that, valid only when this returns true: on failure the record is
// destroyed.
bool ResourceManager::ReadCommonAttributes(XMLElement const& element, std::unique_ptr<BaseRes> res, ResMap& map)
{
    std::string path = Attribute(element, "path");
    if (path.empty())
        return ReportError("No path specified.");
    res->m_Attributes = element.m_Attributes;
    res->m_ProgramSupplied = false;
    // A path starting with "!" is a marker rather than a file and must stay free of the default
    // path; ReadFontElement relies on this to recognise "!sys:". Otherwise default path "images/"
    // and path "logo.png" give "images/logo.png".
    if (path[0] == '!') {
        res->m_Path = path;
        res->m_ProgramSupplied = path == "!program";
    } else {
        res->m_Path = m_DefaultPath + path;
    }
    // The prefix goes before an id taken from the file name as well as a written one: prefix
    // "IMG_" and id "LOGO" give "IMG_LOGO".
    std::string id = HasAttribute(element, "id") ? Attribute(element, "id") : GetFileName(res->m_Path, true);
    res->m_Id = m_DefaultIdPrefix + id;
    res->m_Group = m_CurrentGroup;

    BaseRes* record = res.get();
    // The map compares ids exactly, so "Logo" and "LOGO" are two records. For a duplicate the
    // first definition stays, and the list is extended only after a successful insert, so it never
    // points to a rejected record.
    if (!map.emplace(record->m_Id, std::move(res)).second)
        return ReportError("Resource already defined.");
    m_CurResGroupList->push_back(record);
    return true;
}

bool ResourceManager::ReadImageElement(XMLElement const& element)
{
    auto owned = std::make_unique<ImageRes>();
    ImageRes* res = owned.get();
    if (!ReadCommonAttributes(element, std::move(owned), m_ImageMap))
        return false;

    if (HasAttribute(element, "alphaimage"))
        res->m_AlphaImage = m_DefaultPath + Attribute(element, "alphaimage");
    if (HasAttribute(element, "alphagrid"))
        res->m_AlphaGrid = m_DefaultPath + Attribute(element, "alphagrid");
    // Read as hexadecimal digits: "FF8000" gives 0xFF8000. Without the attribute the record keeps
    // white, 0xFFFFFF.
    if (HasAttribute(element, "alphacolor"))
        res->m_AlphaColor = static_cast<uint32_t>(std::strtoul(Attribute(element, "alphacolor").c_str(), nullptr, 16));
    res->m_Variant = Attribute(element, "variant");
    res->m_Palettize = !HasAttribute(element, "nopal");
    res->m_A4R4G4B4 = HasAttribute(element, "a4r4g4b4");
    res->m_A8R8G8B8 = HasAttribute(element, "a8r8g8b8");
    res->m_MinSubdivide = HasAttribute(element, "minsubdivide");
    res->m_DDSurface = HasAttribute(element, "ddsurface");
    // The display mode is asked once, while the manifest is read, and its effect is fixed in the
    // record. Without a host the 2D rule applies.
    bool is3D = m_Host && m_Host->Is3DAccelerated();
    res->m_NoBits = HasAttribute(element, "nobits") || (is3D && HasAttribute(element, "nobits3d"))
        || (!is3D && HasAttribute(element, "nobits2d"));

    // The cel grid divides the image: a count below 1 would divide by zero when
    // the image is drawn, so it is refused here, with the file and line.
    int rows = IntAttribute(element, "rows", 1);
    int cols = IntAttribute(element, "cols", 1);
    if (rows < 1 || cols < 1)
        return ReportError("Invalid rows or cols.");
    // Stored only after the check; a refused element is already in the map, and its record keeps
    // the default grid of 1 by 1.
    res->m_Rows = rows;
    res->m_Cols = cols;

    int animType = CelAnimation::TYPE_NONE;
    if (HasAttribute(element, "anim")) {
        std::string anim = StringToUpper(Attribute(element, "anim"));
        if (anim == "NONE")
            animType = CelAnimation::TYPE_NONE;
        else if (anim == "ONCE")
            animType = CelAnimation::TYPE_ONCE;
        else if (anim == "PINGPONG")
            animType = CelAnimation::TYPE_PINGPONG;
        else if (anim == "LOOP")
            animType = CelAnimation::TYPE_LOOP;
        else
            return ReportError("Invalid animation type.");
    }
    if (animType != CelAnimation::TYPE_NONE) {
        res->m_Anim.m_Type = animType;
        res->m_Anim.m_FrameDelay = IntAttribute(element, "framedelay", res->m_Anim.m_FrameDelay);
        int beginDelay = IntAttribute(element, "begindelay", 0);
        int endDelay = IntAttribute(element, "enddelay", 0);
        if (HasAttribute(element, "perframedelay"))
            res->m_Anim.m_PerFrameDelay = ReadIntList(Attribute(element, "perframedelay"));
        if (HasAttribute(element, "framemap"))
            res->m_Anim.m_FrameMap = ReadIntList(Attribute(element, "framemap"));
        // Called last, once type, delay and both lists are set. The frame count passed is the
        // longer side of the grid, so a strip of 1 row and 8 columns gives 8.
        res->m_Anim.Compute(std::max(rows, cols), beginDelay, endDelay);
    }
    return true;
}

bool ResourceManager::ReadSoundElement(XMLElement const& element)
{
    auto owned = std::make_unique<SoundRes>();
    SoundRes* res = owned.get();
    if (!ReadCommonAttributes(element, std::move(owned), m_SoundMap))
        return false;
    // An absent volume leaves -1, which means not applied, whereas text that is no number reads as
    // 0 and does count as a volume.
    if (HasAttribute(element, "volume"))
        res->m_Volume = std::atof(Attribute(element, "volume").c_str());
    res->m_Pan = IntAttribute(element, "pan", res->m_Pan);
    return true;
}

bool ResourceManager::ReadFontElement(XMLElement const& element)
{
    auto owned = std::make_unique<FontRes>();
    FontRes* res = owned.get();
    if (!ReadCommonAttributes(element, std::move(owned), m_FontMap))
        return false;
    res->m_ImagePath = Attribute(element, "image");
    res->m_Tags = Attribute(element, "tags").substr(0, kMaxTagsLength);
    res->m_Bold = HasAttribute(element, "bold");
    res->m_Italic = HasAttribute(element, "italic");
    res->m_Underline = HasAttribute(element, "underline");
    res->m_Shadow = HasAttribute(element, "shadow");
    // For "!sys:Serif" the five marker characters are cut off and the path becomes the face name
    // "Serif". A system font has no file to take a size from, so a missing size reads as 0 and is
    // refused.
    if (res->m_Path.compare(0, 5, "!sys:") == 0) {
        res->m_SystemFont = true;
        res->m_Path = res->m_Path.substr(5);
        res->m_Size = IntAttribute(element, "size", 0);
        if (res->m_Size < 1)
            return ReportError("SysFont needs point size");
    }
    return true;
}

// Affects only the elements read afterwards. Each attribute replaces the earlier default rather
// than extending it, and one left out keeps its old value, also into later sections and manifests.
bool ResourceManager::ReadSetDefaults(XMLElement const& element)
{
    if (HasAttribute(element, "path"))
        m_DefaultPath = RemoveTrailingSlash(Attribute(element, "path")) + "/";
    if (HasAttribute(element, "idprefix"))
        m_DefaultIdPrefix = RemoveTrailingSlash(Attribute(element, "idprefix"));
    return true;
}

}
