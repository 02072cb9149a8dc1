/*
 * Creates the aquarium's animals by cloning prototypes, and gives them their shared placing,
 * drawing and hit testing. The prototype maps, paths and bonus counts are static and shared by all
 * animals; SetupLevel fills the paths and counts from the level's location, and ClearPrototypes
 * empties everything. Both creation methods go through one helper that picks a prototype, clones
 * it, places the clone and hands it to the current aquarium. On bonus levels an animal also
 * carries a depth image, which the image methods change alongside the main one and Draw lays over
 * it as a tint.
 */
#include "game/creatures/Animal.h"

#include <algorithm>
#include <cstdint>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/core/app/Random.h"
#include "game/creatures/AnimalComponents.h"
#include "game/creatures/Aquarium.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

// The map is allocated once and never freed, so no static destructor destroys the prototypes at
// program exit; ClearPrototypes is what empties it.
std::map<std::string, std::unique_ptr<CAnimal>>& CAnimal::s_Prototypes
    = *new std::map<std::string, std::unique_ptr<CAnimal>>();
std::map<std::string, std::unique_ptr<CAnimal>>& CAnimal::s_BonusPrototypes
    = *new std::map<std::string, std::unique_ptr<CAnimal>>();
std::vector<std::string> CAnimal::s_BonusNames;
CAnimal::Path CAnimal::s_Path;
CAnimal::Path CAnimal::s_BonusPath;
int32_t CAnimal::s_BonusCount = 0;
int32_t CAnimal::s_FirstBonusCount = 0;

namespace {

    bool IsBonusLevel()
    {
        return CPlayerInfo::Instance().m_IsBonusLevel;
    }

    // Restores the drawing state when the draw is left, also by an exception.
    class SavedGraphicsState {
    public:
        explicit SavedGraphicsState(Engine::Graphics& g)
            : m_Graphics(g)
        {
            g.PushState();
        }
        ~SavedGraphicsState() { m_Graphics.PopState(); }
        SavedGraphicsState(SavedGraphicsState const&) = delete;
        SavedGraphicsState& operator=(SavedGraphicsState const&) = delete;

    private:
        Engine::Graphics& m_Graphics;
    };

    // The prototype of that id in the map, any for "random"; null when none.
    CAnimal* FindPrototype(std::map<std::string, std::unique_ptr<CAnimal>> const& prototypes, std::string const& id)
    {
        // An exact match comes first, so a prototype stored under "random" itself would be taken
        // before any random choice.
        auto const found = prototypes.find(id);
        if (found != prototypes.end())
            return found->second.get();
        if (id != "random" || prototypes.empty())
            return nullptr;
        auto chosen = prototypes.begin();
        // The empty map was turned away above, which keeps the remainder from dividing by zero.
        std::advance(chosen, Rand() % static_cast<int32_t>(prototypes.size()));
        return chosen->second.get();
    }

    // A clone of the prototype facing a random way on a random layer of its
    // range, placed, drawn from now on and handed to the current aquarium.
    template <typename Place>
    CAnimal* Create(
        std::map<std::string, std::unique_ptr<CAnimal>> const& prototypes, std::string const& id, Place const& place)
    {
        // A full aquarium takes no more animals.
        if (CAquarium::s_Current && CAquarium::s_Current->IsFull())
            return nullptr;
        CAnimal* prototype = FindPrototype(prototypes, id);
        CAnimal* animal = prototype ? prototype->Clone() : nullptr;
        if (!animal)
            return nullptr;
        // The clone has copied the prototype's direction and layer, so both are drawn anew here.
        animal->m_Dir = Rand() % 2 == 1 ? 1 : -1;
        animal->m_Layer = RandRange(animal->m_MinZ, animal->m_MaxZ);
        animal->SetLayer(animal->m_Layer);
        // Placing comes before activation and AddAnimal, so the aquarium receives an animal that
        // already has its position.
        place(*animal);
        animal->m_Active = true;
        if (CAquarium::s_Current)
            CAquarium::s_Current->AddAnimal(animal);
        return animal;
    }

}

// Reads runs of digits in pairs, x then y, with any other character ending a number. For example
// "30,5;10,20;" gives the points (10, 20) and (30, 5) after sorting.
CAnimal::Path CAnimal::Path::Parse(std::string const& text)
{
    Path path;
    int64_t number = 0;
    bool inNumber = false;
    bool haveX = false;
    float x = 0.0f;
    for (char const c : text) {
        if (c >= '0' && c <= '9') {
            // Longer runs hold their value at the int range's end.
            number = std::min<int64_t>(number * 10 + (c - '0'), INT32_MAX);
            inNumber = true;
            continue;
        }
        // Several separators in a row count as one, since no number is pending after the first.
        if (!inNumber)
            continue;
        if (haveX)
            path.m_Points.emplace_back(x, static_cast<float>(number));
        else
            x = static_cast<float>(number);
        haveX = !haveX;
        number = 0;
        inNumber = false;
    }
    // Evaluate searches by ascending x and relies on this order. Points with equal x keep their
    // order from the text.
    std::stable_sort(path.m_Points.begin(), path.m_Points.end(),
        [](Engine::Vector2 const& a, Engine::Vector2 const& b) { return a.m_X < b.m_X; });
    return path;
}

// Interpolates linearly between the two points around x, and holds the end values outside the
// path. With points (0, 100) and (100, 200), x 25 gives 200 + (25 - 100) * 100 / 100 = 125, x -5
// gives 100 and x 150 gives 200. An empty path gives 0.
int32_t CAnimal::Path::Evaluate(int32_t x) const
{
    if (m_Points.empty())
        return 0;
    float const fx = static_cast<float>(x);
    size_t i = 0;
    // Stops at the first point strictly to the right of x, so an x equal to a point's moves on to
    // the next one.
    while (i < m_Points.size() && !(m_Points[i].m_X > fx))
        ++i;
    if (i == m_Points.size())
        i = m_Points.size() - 1;
    Engine::Vector2 const& point = m_Points[i];
    if ((i == 0 && point.m_X > fx) || (i == m_Points.size() - 1 && point.m_X <= fx))
        return TruncToInt(point.m_Y);
    // The end cases have returned, so i is at least 1 here. The point before lies at or left of x
    // and this one strictly right of it, so the divisor is above zero even when points share an x.
    Engine::Vector2 const& before = m_Points[i - 1];
    return TruncToInt(point.m_Y + (fx - point.m_X) * (point.m_Y - before.m_Y) / (point.m_X - before.m_X));
}

CAnimal::CAnimal()
    : CLayerRenderable(false, 0)
{
    m_State = Rand() % 3;
    m_Dir = Rand() % 2 == 1 ? 1 : -1;
}

// The members are listed by hand: a new field must be added here too, or copies will start with
// its default instead of the prototype's value.
CAnimal::CAnimal(CAnimal const& other)
    : CLayerRenderable(other)
    , save::CSaveObject(other)
    , m_IsUnderMouse(other.m_IsUnderMouse)
    , m_IsClicked(other.m_IsClicked)
    , m_Id(other.m_Id)
    , m_State(other.m_State)
    , m_Image(other.m_Image)
    , m_DepthImage(other.m_DepthImage)
    , m_LogoImage(other.m_LogoImage)
    , m_Angle(other.m_Angle)
    , m_Pos(other.m_Pos)
    , m_TargetPos(other.m_TargetPos)
    , m_MinScale(other.m_MinScale)
    , m_MaxScale(other.m_MaxScale)
    , m_Scale(other.m_Scale)
    , m_IsFalling(other.m_IsFalling)
    , m_MinZ(other.m_MinZ)
    , m_MaxZ(other.m_MaxZ)
    , m_MinY(other.m_MinY)
    , m_MaxY(other.m_MaxY)
    , m_Dir(other.m_Dir)
    , m_Layer(other.m_Layer)
{
}

CAnimal::~CAnimal() = default;

CAnimal* CAnimal::CreateByName(std::string const& id)
{
    // Nothing is placed here, so the animal keeps the position copied from its prototype.
    return Create(s_Prototypes, id, [](CAnimal&) {});
}

CAnimal* CAnimal::CreateBonusByName(std::string const& id)
{
    return Create(s_BonusPrototypes, id, [](CAnimal& animal) {
        // The x lies between 0 and 899, and the y within the animal's own vertical range.
        animal.m_Pos.m_X = static_cast<float>(Rand() % 900);
        animal.m_Pos.m_Y = static_cast<float>(RandRange(animal.m_MinY, animal.m_MaxY));
    });
}

// Of several paths the last one that yields points wins. If none does, the path set earlier stays
// in force, as everything does for a level without a location.
void CAnimal::SetupLevel(CCampaign::CLevelInfo const& level)
{
    CCampaign::CLocationInfo const* location = level.m_Location;
    if (!location)
        return;
    for (std::string const& text : location->m_Paths) {
        if (Path path = Path::Parse(text); !path.m_Points.empty())
            s_Path = std::move(path);
    }
    for (std::string const& text : location->m_BonusPaths) {
        if (Path path = Path::Parse(text); !path.m_Points.empty())
            s_BonusPath = std::move(path);
    }
    // The location's "count" gives the later kinds' count first.
    s_BonusCount = location->m_BonusAnimalCount2;
    s_FirstBonusCount = location->m_BonusAnimalCount1;
}

void CAnimal::CreateFromInfos(std::vector<AnimalInfoT> const* infos)
{
    if (!infos)
        return;
    for (AnimalInfoT const& info : *infos) {
        // Null for an unknown id or a full aquarium; that entry is skipped and the rest go on.
        CAnimal* animal = CreateByName(info.m_Id);
        if (!animal)
            continue;
        animal->m_Pos = info.m_Pos;
        // Replaces the random direction that the creation gave.
        animal->m_Dir = info.m_Direction;
        animal->m_Layer = info.m_Layer;
        animal->m_IsFalling = false;
    }
}

// The order of s_BonusNames matters: the first two names form one group and those from index 2 on
// the other. A creation refused by a full aquarium is not repeated, so fewer animals than counted
// may appear.
void CAnimal::CreateBonusAnimals()
{
    int32_t const names = static_cast<int32_t>(s_BonusNames.size());
    // With five names the index is 2 + (0 to 2), so 2 to 4. Fewer than three names would make the
    // divisor zero or negative.
    if (names >= 3) {
        for (int32_t i = 0; i < s_BonusCount; ++i)
            CreateBonusByName(s_BonusNames[static_cast<size_t>(2 + Rand() % (names - 2))]);
    }
    if (names >= 2) {
        for (int32_t i = 0; i < s_FirstBonusCount; ++i)
            CreateBonusByName(s_BonusNames[static_cast<size_t>(Rand() & 1)]);
    }
}

// Paths and counts go as well, so SetupLevel must run again before they are used.
void CAnimal::ClearPrototypes()
{
    s_Prototypes.clear();
    s_BonusPrototypes.clear();
    s_BonusNames.clear();
    s_Path = Path();
    s_BonusPath = Path();
    s_BonusCount = 0;
    s_FirstBonusCount = 0;
}

// Both images advance by the same time, which keeps the depth image in step with the sprite.
void CAnimal::Update(float dt)
{
    m_Image.Update(dt);
    m_DepthImage.Update(dt);
}

// Sets m_Scale only; the images take it over at the next SetImage. On a bonus level the layer must
// be chosen first: with m_MaxZ 20 and layer 10 the scale is 1 - 10 / 40 = 0.75. Elsewhere it is
// random from m_MinScale up to just below m_MaxScale.
void CAnimal::PickScale()
{
    if (IsBonusLevel())
        m_Scale = 1.0f - (static_cast<float>(m_MaxZ) - static_cast<float>(m_Layer)) / 40.0f;
    else
        m_Scale = m_MinScale + (m_MaxScale - m_MinScale) * (static_cast<float>(Rand() % 1000) / 1000.0f);
}

// m_Pos is the centre of the sprite, so half the size is taken off for the corner. The depth image
// uses the same corner and comes last, to lie over the sprite exactly.
void CAnimal::Draw(Engine::Graphics& g)
{
    SavedGraphicsState const saved(g);
    DrawBehind(g);
    Engine::Vector2 const size = GetSize();
    int32_t const left = TruncToInt(m_Pos.m_X - 0.5f * size.m_X);
    int32_t const top = TruncToInt(m_Pos.m_Y - 0.5f * size.m_Y);
    DrawSprite(g, m_Image, left, top);
    DrawFront(g);
    if (!IsBonusLevel())
        return;
    // The farther (smaller) the animal, the more the depth tint covers it.
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, DepthAlpha(m_Scale)));
    DrawSprite(g, m_DepthImage, left, top);
}

// Scale 1 gives 0, no tint, and scale 0.75 gives 63.75, cut to 63. The clamp catches scales above
// 1, which would turn negative.
int32_t CAnimal::DepthAlpha(float scale)
{
    return std::clamp(TruncToInt(255.0f - 255.0f * scale), 0, 255);
}

void CAnimal::DrawSprite(Engine::Graphics& g, CImage& image, int32_t left, int32_t top)
{
    if (m_Angle == 0.0f)
        image.Draw(g, left, top);
    else
        image.DrawTransformed(g, left, top, m_Angle, -1, -1);
}

Engine::Vector2 CAnimal::GetSize() const
{
    // The dimensions are the cel's size times the scale; an empty sprite is one
    // pixel square times its scale.
    if (!m_Image.m_Image)
        return Engine::Vector2(m_Image.m_Scale, m_Image.m_Scale);
    return m_Image.m_Dimensions;
}

void CAnimal::MouseMove(float x, float y)
{
    Engine::Vector2 const size = GetSize();
    float const left = m_Pos.m_X - 0.5f * size.m_X;
    float const top = m_Pos.m_Y - 0.5f * size.m_Y;
    // The right and bottom edges are outside, so boxes that merely touch never both contain the
    // mouse.
    m_IsUnderMouse = x >= left && x < left + size.m_X && y >= top && y < top + size.m_Y;
}

// Cuts the corner to whole pixels just as Draw does. With centre x 100 and width 51 the left edge
// 74.5 becomes 74, and x from 74 to 124 hits. The 64-bit corner keeps the sums from overflowing.
bool CAnimal::HitTest(int32_t x, int32_t y) const
{
    Engine::Vector2 const size = GetSize();
    int64_t const left = TruncToInt(m_Pos.m_X - 0.5f * size.m_X);
    int64_t const top = TruncToInt(m_Pos.m_Y - 0.5f * size.m_Y);
    return left <= x && x < left + TruncToInt(size.m_X) && top <= y && y < top + TruncToInt(size.m_Y);
}

CAnimal::AnimalInfoT CAnimal::GetInfo() const
{
    AnimalInfoT info;
    info.m_Id = m_Id;
    info.m_Pos = m_Pos;
    info.m_State = m_State;
    info.m_Direction = m_Dir;
    info.m_Layer = m_Layer;
    info.m_Scale = m_Scale;
    return info;
}

void CAnimal::SetImage(CImage const& image)
{
    m_Image = image;
    // The assignment also brought the scale of the source image, so the animal's own is set again
    // afterwards.
    m_Image.SetScale(m_Scale);
    if (!IsBonusLevel())
        return;
    // The depth image is found through the name value stored under the sprite's image id.
    m_DepthImage.SetImageHandle(CCampaign::GetNameValue(image.m_Id));
    m_DepthImage.SetScale(m_Scale);
}

// Both restart together, or the depth image would show another moment of the animation than the
// sprite.
void CAnimal::ResetImageTime()
{
    m_Image.ResetTime();
    if (IsBonusLevel())
        m_DepthImage.ResetTime();
}

void CAnimal::AddImageFlags(int32_t flags)
{
    m_Image.AddFlags(flags);
    if (IsBonusLevel())
        m_DepthImage.AddFlags(flags);
}

void CAnimal::RemoveImageFlags(int32_t flags)
{
    m_Image.RemoveFlags(flags);
    if (IsBonusLevel())
        m_DepthImage.RemoveFlags(flags);
}

// Leaves m_Scale as it is, so the next SetImage returns to the animal's own scale.
void CAnimal::SetImageScale(float scale)
{
    m_Image.SetScale(scale);
    if (IsBonusLevel())
        m_DepthImage.SetScale(scale);
}

// The order matters: SetImage copies the image, so its time must be reset before, and the copy
// replaces the flags, so the mirroring must be set after. The caller's image is rewound as well.
void CAnimal::ShowActionImage(CImage& image)
{
    image.ResetTime();
    SetImage(image);
    FollowDirection();
}

// Must run again after a change of m_Dir or of the image, since the mirroring is held in the
// images' flags.
void CAnimal::FollowDirection()
{
    if (m_Dir == -1)
        AddImageFlags(CImage::MIRRORED);
    else
        RemoveImageFlags(CImage::MIRRORED);
}

}
