#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Vector2.h"
#include "game/campaign/Campaign.h"
#include "game/core/save/SaveObject.h"
#include "game/core/sprites/Image.h"
#include "game/core/sprites/LayerRenderable.h"
#include "game/player/AnimalInfo.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

class CApplication;
class CXmlDataReader;

// A sea animal in the water below a level's grids: a fish, a crab, a snail, an
// octopus, a shark or an animal a bonus set free. Animals are cloned by name
// from prototypes that the "animal" property rows describe and live in the
// current aquarium, which owns them. An animal is four components run in turn
// by its kind (ConcreteAnimal.h): a controller that picks the next action, a
// mover (crawl, swim, pulse, the drop into the water), a rotater (turning
// round) and a thinker (standing still and animating). The animal holds what
// all of them share. Drawn by the layer list; times are milliseconds.
class CAnimal : public CLayerRenderable, public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = -1620;
    // The running action, the value of m_State.
    enum State : int32_t { MOVE = 0, TURN = 1, THINK = 2 };
    // The play width animals live on.
    static constexpr float kPlayWidth = 900.0f;

    // The record that brings an animal back in a later level.
    using AnimalInfoT = kelvo::AnimalInfoT;

    // The bottom line creepers walk on: points sorted by ascending x.
    struct Path {
        // The points of a path text: every run of digits that a non-digit
        // follows is one number (digits running to the end of the text do not
        // count); numbers alternate x and y, a trailing x is dropped.
        static Path Parse(std::string const& text);
        // The height at x: 0 for an empty path, the end point's height outside
        // the points, else the line between the neighbouring points, truncated.
        int32_t Evaluate(int32_t x) const;

        std::vector<Engine::Vector2> m_Points;
    };

    CAnimal& operator=(CAnimal const&) = delete;
    // Frees the sprites and leaves the layer list.
    ~CAnimal() override;

    // The factory. A new animal cloned from the plain prototype with that id
    // ("random": any plain prototype), facing a random way on a random layer of
    // its range, active and appended to the current aquarium; null without one.
    static CAnimal* CreateByName(std::string const& id);
    // The same with the bonus prototypes, at a random position in the water.
    static CAnimal* CreateBonusByName(std::string const& id);
    // The per-level state from the level's location: the creepers' paths and
    // the two counts of its bonus animals. A level without location changes
    // nothing.
    static void SetupLevel(CCampaign::CLevelInfo const& level);
    // The animals of an earlier level at their places, not falling; records
    // without a plain prototype are skipped. Null creates nothing.
    static void CreateFromInfos(std::vector<AnimalInfoT> const* infos);
    // The bonus animals of a bonus level: s_BonusCount of the later bonus
    // kinds, s_FirstBonusCount of the first two. A step without enough names
    // is skipped.
    static void CreateBonusAnimals();

    // The "animal" property table (one column list with the campaign's).
    static void DeclareProperties(CXmlDataReader& reader);
    // One prototype per row of the "animal" table; rows of an unknown type or
    // an id holding a quote are skipped with a warning, a repeated id keeps the
    // first prototype.
    static void LoadPrototypes(CXmlDataReader& reader, CApplication* application);
    // Drops every prototype and the per-level state (tests, program exit).
    static void ClearPrototypes();

    // Slot 0: the animal with its behind and front hooks, and the depth tint on
    // a bonus level.
    void Draw(Engine::Graphics& g) override;
    // Advances the sprites by dt.
    virtual void Update(float dt);
    // Stores the state (the kinds start its action too).
    virtual void SetState(int32_t state) { m_State = state; }
    virtual CAnimal* Clone() const = 0;
    virtual void DrawBehind(Engine::Graphics& g) { }
    virtual void DrawFront(Engine::Graphics& g) { }

    int32_t GetTypeId() const override { return kTypeId; }
    // The ranges of the prototype's data whose greatest value lies below the
    // least (the loader warns of them; their draws give the least).
    virtual std::vector<std::string> RangeProblems() const;

    // The running action reacts to the click on its next update.
    void SetClicked() { m_IsClicked = true; }
    // Whether the point lies in the sprite's rectangle around m_Pos.
    void MouseMove(float x, float y);
    // The same rectangle in whole pixels.
    bool HitTest(int32_t x, int32_t y) const;
    // The record that brings the animal back in a later level.
    AnimalInfoT GetInfo() const;
    // The opacity of the depth tint over an animal of that size on a bonus
    // level: none at full size, all of it at size 0 and below.
    static int32_t DepthAlpha(float scale);

    // What the components change on the sprite (the depth overlay follows on
    // a bonus level).
    void SetImage(CImage const& image);
    void ResetImageTime();
    void AddImageFlags(int32_t flags);
    void RemoveImageFlags(int32_t flags);
    void SetImageScale(float scale);
    // The component image starts its action: clock reset, shown, mirrored
    // when the animal faces left.
    void ShowActionImage(CImage& image);
    // The mirrored flag for the current direction.
    void FollowDirection();
    // Width and height of the visible sprite.
    Engine::Vector2 GetSize() const;

    bool m_IsUnderMouse = false;
    bool m_IsClicked = false;
    std::string m_Id;
    int32_t m_State = MOVE;
    CImage m_Image{ std::string() };
    CImage m_DepthImage{ std::string() };
    CImage m_LogoImage{ std::string() };
    float m_Angle = 0.0f;
    Engine::Vector2 m_Pos;
    Engine::Vector2 m_TargetPos{ -1.0f, -1.0f };
    float m_MinScale = 1.0f;
    float m_MaxScale = 1.0f;
    float m_Scale = 1.0f;
    bool m_IsFalling = true;
    int32_t m_MinZ = 40;
    int32_t m_MaxZ = 60;
    int32_t m_MinY = 0;
    int32_t m_MaxY = 0;
    int32_t m_Dir = 1;
    // The depth picked in [m_MinZ, m_MaxZ] (it hides the drawing layer
    // CLayerRenderable::m_Layer, which the factory sets alike).
    int32_t m_Layer = 0;

    // The factory's prototypes by id, in ascending id order, and the ids of the
    // bonus prototypes in the order of their rows. The prototypes stay to the
    // end of the program: they are in the layer list, which goes first at exit.
    static std::map<std::string, std::unique_ptr<CAnimal>>& s_Prototypes;
    static std::map<std::string, std::unique_ptr<CAnimal>>& s_BonusPrototypes;
    static std::vector<std::string> s_BonusNames;
    // The per-level state (SetupLevel).
    static Path s_Path;
    static Path s_BonusPath;
    static int32_t s_BonusCount;
    static int32_t s_FirstBonusCount;

protected:
    // A prototype's base: inactive on layer 0, a random state and direction.
    CAnimal();
    // A clone's base: every field copied, entered into the layer list.
    CAnimal(CAnimal const& other);

    // The first update's size: by depth on a bonus level, else a random
    // factor of the scale range.
    void PickScale();

    // The kinds' rows (AnimalSave.cpp): the "animal" row after the rows of the
    // sprites and the four components, and its reading back.
    int32_t SaveAnimalRow(save::CSaveObject& mover, save::CSaveObject& rotater, save::CSaveObject& thinker,
        save::CSaveObject& controller, bool& isFirstTime);
    void LoadAnimalRow(int32_t row, save::CSaveObject& mover, save::CSaveObject& rotater, save::CSaveObject& thinker,
        save::CSaveObject& controller, bool& isFirstTime);

private:
    // The image drawn at the animal's rectangle, upright or turned by m_Angle.
    void DrawSprite(Engine::Graphics& g, CImage& image, int32_t left, int32_t top);
};

}
