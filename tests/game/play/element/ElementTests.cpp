#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/graphics/Graphics.h"
#include "game/core/app/Random.h"
#include "game/core/windows/Hint.h"
#include "game/play/cursor/Cursor.h"
#include "game/play/effects/LightSource.h"
#include "game/play/element/Element.h"
#include "tests/game/core/RecordingImage.h"
#include "tests/game/play/ElementFixture.h"

using kelvo::CElement;

namespace {

// The centroid of lattice cell (x, y) of a shape frame.
Engine::Vector2 Centroid(int x, int y)
{
    bool const up = (x + y) % 2 == 0;
    return Engine::Vector2(20.0f * x + 20.0f, 35.0f * y + (up ? 35.0f * 2 / 3 : 35.0f / 3));
}

std::string OneCellShape(int x, int y)
{
    std::string text(25, '0');
    text[static_cast<size_t>(5 * y + x)] = '1';
    return text;
}

}

TEST_F(ElementFixture, ContainsPointFindsExactlyTheCellUnderEachCentroid)
{
    Load();
    std::string rows;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x)
            rows += Row(OneCellShape(x, y));
    }
    ReadTypes(rows);
    for (int type = 0; type < 25; ++type) {
        CElement element(type, 0, 0);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                Engine::Vector2 const point = Centroid(x, y);
                EXPECT_EQ(element.ContainsPoint(point.m_X, point.m_Y, 0.0f), 5 * y + x == type)
                    << "type " << type << " cell " << x << "," << y;
            }
        }
    }
    // Outside the 5 x 5 patch nothing is hit.
    CElement corner(0, 0, 0);
    EXPECT_FALSE(corner.ContainsPoint(-1.0f, 10.0f, 0.0f));
    EXPECT_FALSE(corner.ContainsPoint(10.0f, 176.0f, 0.0f));
}

TEST_F(ElementFixture, ContainsPointMarginPullsThePointTowardThePosition)
{
    Load();
    // Cell (1, 0) points down: (20, 0), (60, 0), (40, 35). The position lies at
    // (40, 10) of the shape frame.
    ReadTypes(Row(OneCellShape(1, 0),
        "center1=\"40 10\" center2=\"40 10\" center3=\"40 10\" center4=\"40 10\" "
        "center5=\"40 10\" center6=\"40 10\""));
    CElement element(0, 0, 0);
    element.SetPos(500.0f, 500.0f);
    struct Case {
        float m_X, m_Margin;
        bool m_Inside;
    };
    Case const cases[] = {
        { 500.0f, 0.0f, true }, // the position itself
        { 800.0f, 0.0f, false }, { 800.0f, 1000.0f, true }, // a margin past the position tests the position
        { 800.0f, 290.0f, true }, // pulled to (510, 500): frame (50, 10)
        { 800.0f, 250.0f, false }, // pulled to (550, 500): frame (90, 10)
        { 500.5f, 8.0f, true }, // under a pixel away the point stays
    };
    for (Case const& c : cases)
        EXPECT_EQ(element.ContainsPoint(c.m_X, 500.0f, c.m_Margin), c.m_Inside) << c.m_X << " " << c.m_Margin;
}

TEST_F(ElementFixture, RotationTakesAHundredMillisecondsAndWraps)
{
    Load();
    ReadTypes(Row("11"));
    CElement element(0, 0, 0);
    element.SetAngle(5);
    element.StartRotationForward();
    element.Update(50.0f, 50.0f);
    EXPECT_EQ(element.m_Angle, 5);
    EXPECT_NEAR(element.GetDrawAngle(), 5.5f * -3.1415f / 3.0f, 1e-4);
    // A second start while one runs does nothing.
    element.StartRotationBackward();
    EXPECT_EQ(element.m_RotateSign, 1);
    element.Update(50.0f, 50.0f);
    EXPECT_EQ(element.m_Angle, 0);
    EXPECT_FALSE(element.m_IsRotating);
    EXPECT_EQ(element.GetDrawAngle(), 0.0f);

    element.StartRotationBackward();
    element.Update(100.0f, 100.0f);
    EXPECT_EQ(element.m_Angle, 5);
    element.RotateStep();
    EXPECT_EQ(element.m_Angle, 0);
    element.SetAngle(-7);
    EXPECT_EQ(element.m_Angle, 5);

    // Without a type record nothing turns.
    CElement missing(99, 0, 0);
    missing.StartRotationForward();
    EXPECT_FALSE(missing.m_IsRotating);
    EXPECT_FALSE(missing.ContainsPoint(0, 0, 0));
    EXPECT_THROW(missing.GetCenter(), std::runtime_error);
    EXPECT_EQ(missing.get_size(), 0);
}

TEST_F(ElementFixture, MovesEndAtTheTarget)
{
    Load();
    ReadTypes(Row("11"));
    CElement element(0, 0, 0);
    // Along one axis the move ends at the first update.
    element.MoveTo(Engine::Vector2(0.0f, 300.0f));
    element.Update(10.0f, 10.0f);
    EXPECT_EQ(element.m_Pos, Engine::Vector2(0.0f, 300.0f));
    EXPECT_FALSE(element.m_IsMoving);
    // Diagonally it runs at 150 pixels per second until it reaches an axis.
    element.SetPos(0.0f, 0.0f);
    element.MoveTo(Engine::Vector2(30.0f, 40.0f));
    EXPECT_FLOAT_EQ(element.m_Speed.m_X, 90.0f);
    EXPECT_FLOAT_EQ(element.m_Speed.m_Y, 120.0f);
    element.Update(100.0f, 100.0f);
    EXPECT_TRUE(element.m_IsMoving);
    EXPECT_FLOAT_EQ(element.m_Pos.m_X, 9.0f);
    element.Update(300.0f, 300.0f);
    EXPECT_EQ(element.m_Pos, Engine::Vector2(30.0f, 40.0f));
    EXPECT_FALSE(element.m_IsMoving);
    // A target closer than 0.01 pixels counts as one pixel away.
    element.MoveTo(Engine::Vector2(30.005f, 40.0f));
    EXPECT_NEAR(element.m_Speed.m_X, 150.0f * 0.005f, 1e-3);
}

TEST_F(ElementFixture, ChangingElementsCycleThroughTheirGroupPool)
{
    AddConstant("random_element", "time_length", "1");
    Load();
    ReadTypes(
        Row("11", "group=\"2\"") + Row("11", "group=\"2\"") + Row("11", "group=\"2\"") + Row("11", "group=\"1\""));
    kelvo::CCampaign::m_CreationConfigs.emplace_back().m_Elements = { 0, 1, 2, 3, 77 };
    kelvo::CCampaign::m_Levels.emplace_back();

    CElement element(0, 0, CElement::CHANGING);
    EXPECT_EQ(element.m_GroupTypes, (std::vector<int32_t>{ 0, 1, 2 }));
    kelvo::SeedRandom(7);
    for (int i = 0; i < 50; ++i) {
        int32_t const before = element.m_Type;
        element.Update(10.0f, 10.0f);
        EXPECT_NE(element.m_Type, before);
        EXPECT_LT(element.m_Type, 3);
    }
    // A pool of one always takes that type; a stopped element keeps its own.
    element.m_GroupTypes = { 2 };
    element.Update(10.0f, 10.0f);
    EXPECT_EQ(element.m_Type, 2);
    element.m_GroupTypes = { 0 };
    element.m_StopChange = true;
    element.Update(10.0f, 10.0f);
    EXPECT_EQ(element.m_Type, 2);
    // Group 1 takes part in no pool.
    EXPECT_TRUE(CElement(3, 0, CElement::CHANGING).m_GroupTypes.empty());
}

TEST_F(ElementFixture, ChangingElementsKeepTheirTypeWithoutATimeLength)
{
    AddConstant("random_element", "time_length", "0");
    Load();
    ReadTypes(Row("11") + Row("11"));
    kelvo::CCampaign::m_CreationConfigs.emplace_back().m_Elements = { 0, 1 };
    kelvo::CCampaign::m_Levels.emplace_back();
    CElement element(0, 0, CElement::CHANGING);
    for (int i = 0; i < 5; ++i)
        element.Update(10.0f, 10.0f);
    EXPECT_EQ(element.m_Type, 0);
}

TEST_F(ElementFixture, TrembleSwingsFromTheSeededGenerator)
{
    Load();
    ReadTypes(Row("11"));
    kelvo::SeedRandom(42);
    int32_t const length = kelvo::Rand() % 150 + 450;
    float const sign = kelvo::Rand() % 2 != 0 ? -1.0f : 1.0f;
    kelvo::SeedRandom(42);
    CElement element(0, 0, 0);
    element.StartTremble(true);
    EXPECT_EQ(element.m_TrembleTimeLeft, static_cast<float>(length));
    EXPECT_EQ(element.m_TrembleTime, sign * length);
    element.Update(length / 2.0f, 0.0f);
    EXPECT_NEAR(std::fabs(element.m_AddAngle), 0.0523583f, 1e-4);
    // Without 3D acceleration the tremble runs but is not drawn.
    EXPECT_EQ(element.GetDrawAngle(), 0.0f);
    // The swing ends and the next one goes to the other side.
    element.Update(length / 2.0f + 1.0f, 0.0f);
    EXPECT_EQ(element.m_TrembleTime, -sign * length);
    // Switching it on again leaves it running; off resets the angle.
    element.StartTremble(true);
    EXPECT_EQ(element.m_TrembleTime, -sign * length);
    element.StartTremble(false);
    EXPECT_EQ(element.m_AddAngle, 0.0f);
}

TEST_F(ElementFixture, FadeAndScale)
{
    AddConstant("bonus_piranhas", "angle", "90");
    Load();
    ReadTypes(Row("11"));
    CElement element(0, 0, 0);
    element.fade(200);
    element.Update(50.0f, 50.0f);
    EXPECT_EQ(element.m_Image.m_Alpha, 191);
    element.Update(150.0f, 150.0f);
    EXPECT_EQ(element.m_Image.m_Alpha, 0);
    EXPECT_FALSE(element.m_IsFading);

    CElement scaled(0, 0, 0);
    scaled.StartScale(100, 1.0f, 0.0f);
    scaled.StartScale(500, 2.0f, 2.0f);
    scaled.Update(50.0f, 50.0f);
    EXPECT_FLOAT_EQ(scaled.m_Image.m_Scale, 0.5f);
    EXPECT_NEAR(scaled.GetDrawAngle(), -(90.0f * 3.1415f / 180.0f) * 0.5f, 1e-5);
    scaled.Update(60.0f, 60.0f);
    // The scale stops where it stood and stays marked.
    EXPECT_FLOAT_EQ(scaled.m_Image.m_Scale, 0.5f);
    EXPECT_TRUE(scaled.m_IsScaling);
}

TEST_F(ElementFixture, LightCelsCrossFadeByTheLightsDirection)
{
    AddImage("SHORT", 60, 35, [](int, int) { return 0xFFFFFFFFu; });
    AddImage(
        "SHORT_LIGHT", 240, 35, [](int, int) { return 0xFFFFFFFFu; }, "cols=\"4\"");
    Load();
    ReadTypes(Row("11") + "<element image=\"SHORT\" color=\"1 1 1\" grid1=\"11\"/>");
    {
        // A light picture of fewer than eight cels is not drawn.
        RecordingImage target;
        Engine::Graphics g(&target);
        CElement(1, 0, 0).DrawLight(g, kelvo::CLightSource(Engine::Vector2(0, 0), Engine::Color(1, 1, 1, 255)));
        EXPECT_TRUE(target.m_Calls.empty());
    }
    CElement element(0, 0, 0);
    element.SetPos(100.0f, 100.0f);
    struct Case {
        float m_DX, m_DY;
        int m_FirstCel; // drawn first with the weight of cel B
        int m_FirstAlpha;
        int m_SecondCel;
        int m_SecondAlpha;
    };
    // The light's alpha is 200; a cel is fully lit at u = 45 (k + 1).
    Case const cases[] = {
        { 100.0f, 0.0f, 5, 200, 6, 0 }, // to the right: u = 270
        { 0.0f, 100.0f, 3, 200, 4, 0 }, // below: u = 180
        { 100.0f, 100.0f, 5, 0, 4, 200 }, // below right: u = 225
        { -100.0f, -100.0f, 1, 0, 0, 200 }, // above left: u = 45
    };
    for (Case const& c : cases) {
        RecordingImage target;
        Engine::Graphics g(&target);
        kelvo::CLightSource const light(Engine::Vector2(100.0f + c.m_DX, 100.0f + c.m_DY), Engine::Color(9, 8, 7, 200));
        element.DrawLight(g, light);
        ASSERT_EQ(target.m_Calls.size(), 2u);
        EXPECT_EQ(target.m_Calls[0].m_Source.m_X / 60, c.m_FirstCel) << c.m_DX << "," << c.m_DY;
        EXPECT_EQ(target.m_Calls[0].m_Color.m_Alpha, c.m_FirstAlpha) << c.m_DX << "," << c.m_DY;
        EXPECT_EQ(target.m_Calls[1].m_Source.m_X / 60, c.m_SecondCel) << c.m_DX << "," << c.m_DY;
        EXPECT_EQ(target.m_Calls[1].m_Color.m_Alpha, c.m_SecondAlpha) << c.m_DX << "," << c.m_DY;
        EXPECT_EQ(target.m_Calls[1].m_Color.m_Red, 9);
    }
}

TEST_F(ElementFixture, BonusLevelsDrawTheDepthOverlay)
{
    AddConstant("bonus_level", "alpha_depth", "120");
    Load();
    ReadTypes(Row("11", "image_center=\"30 17\""));
    CElement element(0, 0, 0);
    element.SetPos(200.0f, 100.0f);
    for (bool const bonusLevel : { false, true }) {
        kelvo::CPlayerInfo::Instance().m_IsBonusLevel = bonusLevel;
        RecordingImage target;
        Engine::Graphics g(&target);
        element.Draw(g);
        ASSERT_EQ(target.m_Calls.size(), bonusLevel ? 2u : 1u);
        EXPECT_EQ(target.m_Calls[0].m_Destination.m_X, 170);
        EXPECT_EQ(target.m_Calls[0].m_Destination.m_Y, 83);
        if (bonusLevel) {
            EXPECT_EQ(target.m_Calls[1].m_Color.m_Alpha, 120);
        }
    }

    // The running level's cursor carries its element without the overlay.
    kelvo::CCursor cursor;
    cursor.m_Element = element;
    kelvo::CPlayerInfo::Instance().SetCursor(&cursor);
    RecordingImage target;
    Engine::Graphics g(&target);
    cursor.m_Element.Draw(g);
    EXPECT_EQ(target.m_Calls.size(), 1u);
    element.Draw(g);
    EXPECT_EQ(target.m_Calls.size(), 3u);
}

TEST_F(ElementFixture, CopiesShareEffectsAndIdButNotTheirBonusOwner)
{
    Load();
    ReadTypes(Row("11"));
    CElement element(0, 0, 0);
    element.AddBlinkEffect(100);
    CElement copy(element);
    EXPECT_EQ(copy.GetHintId(), element.GetHintId());
    ASSERT_EQ(copy.m_Effects.size(), 1u);
    EXPECT_EQ(copy.m_Effects[0], element.m_Effects[0]);
    EXPECT_EQ(copy.m_Bonus.m_Owner, &copy);
    CElement assigned(0, 0, 0);
    EXPECT_NE(assigned.GetHintId(), element.GetHintId());
    assigned = element;
    EXPECT_EQ(assigned.GetHintId(), element.GetHintId());
    EXPECT_EQ(assigned.m_Bonus.m_Owner, &assigned);
    // The effect finishes once, and each copy drops it at its own next update.
    element.Update(150.0f, 150.0f);
    EXPECT_EQ(element.m_Effects.size(), 1u);
    element.Update(1.0f, 1.0f);
    EXPECT_TRUE(element.m_Effects.empty());
    copy.Update(1.0f, 1.0f);
    EXPECT_TRUE(copy.m_Effects.empty());
}

TEST_F(ElementFixture, TheHintControlComesFromTheRegistryAndFollowsThePiece)
{
    Load();
    ReadTypes(Row("11"));
    kelvo::CHintManager& registry = kelvo::CHintManager::Instance();
    int32_t const firstFree = registry.m_NextId;
    CElement element(0, 0, 0);
    CElement next(0, 0, 0);
    EXPECT_GE(element.GetHintId(), 100);
    EXPECT_EQ(element.GetHintId(), firstFree);
    EXPECT_EQ(next.GetHintId(), firstFree + 1);
    EXPECT_EQ(registry.Find(element.GetHintId(), false), element.m_HintControl.get());

    // The control takes every place truncated, whichever copy moves.
    int32_t const id = element.GetHintId();
    element.SetPos(10.5f, 20.75f);
    EXPECT_EQ(registry.GetControlPos(id), Engine::Vector2(10.0f, 20.0f));
    CElement carried(element);
    carried.MoveBy(Engine::Vector2(5.75f, -0.5f));
    EXPECT_EQ(registry.GetControlPos(id), Engine::Vector2(16.0f, 20.0f));
    carried.MoveTo(Engine::Vector2(46.25f, 60.25f));
    carried.Update(100.0f, 100.0f);
    EXPECT_EQ(registry.GetControlPos(id), Engine::Vector2(25.0f, 32.0f));
    carried.Update(300.0f, 300.0f);
    EXPECT_EQ(registry.GetControlPos(id), Engine::Vector2(46.0f, 60.0f));

    // A script's hint on the piece keeps pointing at it, and the piece's
    // update releases the hint once it is asked to close.
    auto hint = std::make_shared<kelvo::CHint>(0, 0, 100, 60, "Piece", false, false, 1000.0f, 0.0f, false);
    std::weak_ptr<kelvo::CHint> const watch = hint;
    registry.AddHintToControl(id, std::move(hint));
    carried.SetPos(200.0f, 300.0f);
    EXPECT_EQ(watch.lock()->m_Anchor, Engine::Vector2(200.0f, 300.0f));
    registry.RemoveHintFromControl(id);
    carried.Update(1.0f, 1.0f);
    EXPECT_TRUE(watch.expired());

    // Copies register no control of their own, and the control goes with the
    // last of them.
    int32_t goneId = 0;
    {
        CElement piece(0, 0, 0);
        CElement copy(piece);
        goneId = piece.GetHintId();
        EXPECT_EQ(std::count_if(registry.m_Controls.begin(), registry.m_Controls.end(),
                      [goneId](kelvo::CHintControl const* control) { return control->m_Id == goneId; }),
            1);
    }
    EXPECT_EQ(registry.Find(goneId, false), nullptr);
}
