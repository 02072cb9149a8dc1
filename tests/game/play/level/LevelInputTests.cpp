/*
 * Checks what mouse input does to a level: picking pieces from the stream, placing them and making
 * combos, spending bonus cursors, emptying shells and clicking animals. A test prepares a level,
 * puts pieces or shells where it needs them, clicks, and then reads the outcome from the score,
 * the cursor state, the effect lists and the count of raised script events. The campaign, the
 * player data and the animal prototypes are shared by the whole program, so several tests undo
 * their changes or compare the score with its value before the click. Most tests call no Update
 * themselves, so effects of several clicks pile up and can be counted together.
 */
#include <gtest/gtest.h>

#include "engine/graphics/MemoryImage.h"
#include "game/campaign/Campaign.h"
#include "game/creatures/ConcreteAnimal.h"
#include "game/play/effects/ElementEffects.h"
#include "game/play/effects/ScoreEffects.h"
#include "game/play/effects/TextEffects.h"
#include "game/play/features/PearlEffects.h"
#include "game/play/features/SpatterEffect.h"
#include "tests/game/play/level/LevelFixture.h"

using kelvo::CCursor;
using kelvo::CElement;
using kelvo::CLevel;
using kelvo::level_effects::CFloatingScoreEffect;
using kelvo::level_effects::CFloatingTextEffect;

namespace {

// Adds the shell level and the bonus cursors to the common level fixture. The constant set in the
// constructor is the vertical step between floating texts; the expected text positions below, such
// as the 25 between two combo texts, depend on it.
class LevelInput : public LevelFixture {
protected:
    LevelInput() { AddConstant("floating_text_combo", "dist_between_text", "25"); }

    kelvo::CPlayerInfo& Player() { return kelvo::CPlayerInfo::Instance(); }

    // A running level with a shell at (300, 500), closed for 100 ms and open
    // for 1000 ms, with the weights of +50, +100, +300 and a pearl.
    void PrepareShell(std::vector<int32_t> const& weights, bool mirrored)
    {
        // Load comes first, and the campaign's levels are then replaced by this single one, so
        // Init(0) can pick no other.
        Load();
        kelvo::CCampaign::CLevelInfo level;
        level.m_Layers = { MakeLayer(kGridX, kGridY, RowCells(0, 0, 3)) };
        level.m_ShellPlace = { 300, 500, 0, mirrored ? 1 : 0 };
        level.m_ShellTime1 = 100;
        level.m_ShellTime2 = 1000;
        // The weights follow the order +50, +100, +300, pearl. A test that gives weight to one
        // entry alone fixes what the shell will hold, which keeps the random choice out of the
        // result.
        level.m_ShellValues = weights;
        kelvo::CCampaign::m_Levels = { level };
        // A failed ASSERT leaves just the function it stands in, so it needs a void helper, and
        // the calling test would still go on after it.
        ASSERT_TRUE(m_Level.Init(0));
        m_Level.Start(false);
        ASSERT_EQ(m_Level.m_PearlShellController.m_Shells.size(), 1u);
    }

    size_t PlacedCount() { return m_Level.m_GridContainer.grids.at(0)->elements.size(); }

    // Takes a bonus cursor with the stock for it.
    void TakeBonusCursor(int32_t state, int32_t stock)
    {
        // The stock is indexed by the translated code, not by the cursor state itself: the tests
        // below read the pufferfish at 0, the medusa at 2 and the octopus at 3.
        Player().m_BonusCount[kelvo::TranslateKindCode(state)] = stock;
        Cursor().SetState(state);
    }
};

}

TEST_F(LevelInput, ACatchInTheAirScoresOnlyForANewFallingPiece)
{
    PrepareRunning();
    struct Case {
        bool m_InWater;
        bool m_Inserted;
        float m_CursorY;
        int32_t m_Score;
    };
    // The caught score is never shown above y 30.
    Case const cases[] = { { false, false, 10.0f, 7 }, { false, false, 200.0f, 7 }, { true, false, 10.0f, 0 },
        { false, true, 10.0f, 0 } };
    // The cases share one level. Resetting the cursor and clearing the texts gives each case a
    // free hand and its own text, while the score keeps growing and is compared with its value
    // before the click.
    for (Case const& c : cases) {
        Cursor().Reset();
        m_Level.m_TextEffects.clear();
        int32_t const before = Score();
        CElement& piece = AddStreamPiece(c.m_InWater);
        // The piece just added is the last in the stream, and the only one, because the case
        // before it ended with an empty stream.
        m_Level.m_Pipeline.m_Elements.back()->m_Inserted = c.m_Inserted;
        // Worked out before the click, which takes the piece out of the stream that the reference
        // points into. The height comes from the cursor's position, not from the clicked point:
        // with the cursor at 10 the limit gives 30, with it at 200 the text sits at 200 less the
        // image centre.
        float const textY = std::max(c.m_CursorY - piece.GetImageCenter().m_Y, 30.0f);
        Cursor().m_Pos = Engine::Vector2(400.0f, c.m_CursorY);
        EXPECT_TRUE(Click(piece.m_Pos));
        EXPECT_EQ(Cursor().m_State, CCursor::ELEMENT_STATE);
        EXPECT_EQ(m_Level.m_Pipeline.EnumElements(), 0);
        EXPECT_EQ(Score() - before, c.m_Score) << c.m_InWater << c.m_Inserted;
        auto const texts = EffectsOf<CFloatingScoreEffect>(m_Level.m_TextEffects);
        ASSERT_EQ(texts.size(), c.m_Score ? 1u : 0u);
        if (!texts.empty()) {
            EXPECT_EQ(texts[0]->m_Pos.m_Y, textY);
        }
    }
    // All four catches raise the event, including the two that score nothing.
    EXPECT_EQ(Raised("on_pickup_element"), 4);
}

TEST_F(LevelInput, AForcedPickUpTakesOnlyThatPieceAndEnds)
{
    PrepareRunning();
    CElement& first = AddStreamPiece(true);
    CElement& second = AddStreamPiece(true, 2);
    // Moves the second piece 200 to the right, so that a click on one piece cannot hit the other.
    second.SetPos(second.m_Pos.m_X + 200.0f, second.m_Pos.m_Y);
    // The value is an index into the stream, counted from 0, so 1 means the second piece. The
    // forced pick-up resets it to -1, which stands for no forced piece.
    m_Level.m_ForceElementPickup = 1;
    EXPECT_FALSE(Click(first.m_Pos));
    EXPECT_EQ(Cursor().m_State, CCursor::FREE);
    EXPECT_TRUE(Click(second.m_Pos));
    EXPECT_EQ(Cursor().m_Element.m_Type, 2);
    EXPECT_EQ(m_Level.m_ForceElementPickup, -1);
    // A grab the scripts disabled takes nothing.
    Cursor().Reset();
    // The forced pick-up is over and the first piece is still at index 0, so this flag alone is
    // left to refuse the click.
    m_Level.m_DisableElementGrab = true;
    EXPECT_FALSE(Click(m_Level.m_Pipeline.GetElement(0)->m_Pos));
}

TEST_F(LevelInput, ClicksBeforeTheStartOrWhileEndingOrOfTheRightButtonDoNothing)
{
    // Prepare leaves the level unstarted, so the first click is refused for that reason; Start
    // follows below.
    Prepare();
    CElement& piece = AddStreamPiece(true);
    EXPECT_FALSE(Click(piece.m_Pos));
    m_Level.Start(false);
    // Calls OnMouseDown directly because these click counts, and not the position, have to cause
    // the refusal: the point is right on a piece that could be taken.
    for (int32_t clicks : { -1, -2, 3 })
        EXPECT_FALSE(m_Level.OnMouseDown(
            static_cast<int32_t>(piece.m_Pos.m_X), static_cast<int32_t>(piece.m_Pos.m_Y), clicks, &Cursor()));
    // Set after the start, so the refusal comes from the ending state and not from a level that
    // has yet to begin.
    m_Level.m_State = CLevel::ENDING;
    EXPECT_FALSE(Click(piece.m_Pos));
    EXPECT_EQ(Cursor().m_State, CCursor::FREE);
}

TEST_F(LevelInput, ThreeTouchingPiecesAreACombo)
{
    PrepareRunning();
    EXPECT_TRUE(PlaceOn(LevelCell(0)));
    EXPECT_TRUE(PlaceOn(LevelCell(1)));
    EXPECT_EQ(Raised("on_combo"), 0);
    EXPECT_EQ(Score(), 20);
    EXPECT_TRUE(PlaceOn(LevelCell(2)));
    EXPECT_EQ(Cursor().m_State, CCursor::FREE);
    EXPECT_EQ(Cursor().m_Element.m_Type, 0);
    EXPECT_EQ(Raised("on_combo"), 1);
    // The piece's own 10 and three pieces times "for_combo".
    EXPECT_EQ(Score(), 20 + 10 + 30);
    EXPECT_EQ(m_Level.m_MaxCombo, 3);
    ASSERT_EQ(EffectsOf<CFloatingTextEffect>(m_Level.m_TextEffects).size(), 1u);
    // The level's one combo pearl comes with its first combo.
    EXPECT_TRUE(Player().m_PearlWas);
    EXPECT_EQ(EffectsOf<kelvo::level_effects::CPearlForComboEffect>(m_Play.m_Effects).size(), 1u);
    EXPECT_EQ(Raised("on_pearl_count_changed"), 1);
    // A fourth touching piece makes a new combo of the whole group, so the longest combo becomes
    // 4, in the level and in the profile. The pearl effect and its event stay at one, since the
    // first combo used up the level's pearl.
    EXPECT_TRUE(PlaceOn(LevelCell(3)));
    EXPECT_EQ(Raised("on_combo"), 2);
    EXPECT_EQ(m_Level.m_MaxCombo, 4);
    EXPECT_EQ(m_Profile.m_MaxCombo, 4);
    EXPECT_EQ(EffectsOf<kelvo::level_effects::CPearlForComboEffect>(m_Play.m_Effects).size(), 1u);
    EXPECT_EQ(Raised("on_pearl_count_changed"), 1);
}

TEST_F(LevelInput, ARainbowJoiningTwoTypesShowsTwoCombosOneStepApart)
{
    PrepareRunning();
    PlaceOn(LevelCell(0), 1);
    PlaceOn(LevelCell(1), 1);
    PlaceOn(LevelCell(3), 2);
    PlaceOn(LevelCell(4), 2);
    int32_t const before = Score();
    // The rainbow lies between two pairs of different types and completes both. It counts in each
    // group: 10 for the piece, then 3 * 10 for cells 0 to 2 and 3 * 10 for cells 2 to 4, which
    // makes 70.
    EXPECT_TRUE(PlaceOn(LevelCell(2), 3, CElement::RAINBOW));
    EXPECT_EQ(Raised("on_combo"), 2);
    EXPECT_EQ(Score() - before, 10 + 30 + 30);
    auto const texts = EffectsOf<CFloatingTextEffect>(m_Level.m_TextEffects);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1]->m_Rect.m_Y - texts[0]->m_Rect.m_Y, 25);
}

TEST_F(LevelInput, FireAndWaterPiecesStartNoCombo)
{
    PrepareRunning();
    PlaceOn(LevelCell(0), 1);
    PlaceOn(LevelCell(1), 1);
    // Both kinds carry type 1 like the pair already placed, so the kind, not a different type, is
    // what prevents the combo. The fire piece goes next to the pair, where a plain piece would
    // complete three; the water piece takes another cell.
    for (int32_t kind : { CElement::FIRE, CElement::WATER }) {
        EXPECT_TRUE(PlaceOn(LevelCell(kind == CElement::FIRE ? 2 : 7), 1, kind));
        EXPECT_EQ(Raised("on_combo"), 0);
        EXPECT_TRUE(m_Level.m_TextEffects.empty());
    }
}

TEST_F(LevelInput, ABonusTextAloneSitsMidScreen)
{
    PrepareRunning();
    // Two entries are needed because the pufferfish bonus reads entry 1 here, although its cursor
    // stock is entry 0 in the player data.
    kelvo::CCampaign::m_Bonuses.assign(2, kelvo::BonusInfo());
    kelvo::CCampaign::m_Bonuses[1].m_Score = 40;
    EXPECT_TRUE(PlaceOn(LevelCell(5), 1, CElement::PLAIN, kelvo::CBonus::PUFFERFISH));
    // The bonus scores as it is taken by the insertion, and again as the
    // level's bonus score, which its text shows.
    EXPECT_EQ(Score(), 10 + 40 + 40);
    auto const texts = EffectsOf<CFloatingTextEffect>(m_Level.m_TextEffects);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->m_Text, "+40");
    // With no combo text beside it, the single text is centred by whole-number division: 793 / 2
    // gives 396.
    EXPECT_EQ(texts[0]->m_Rect.m_Y, (768 + 25) / 2);
}

TEST_F(LevelInput, APieceDroppedOutsideTheGridsReturnsToTheWaterUnlessForbidden)
{
    PrepareRunning();
    Cursor().SetState(CCursor::ELEMENT_STATE);
    Cursor().m_Element = PieceOn(LevelCell(0));
    // The carried piece gets its position by hand, at the same point as the click, away from the
    // grid.
    Cursor().m_Element.SetPos(600.0f, 120.0f);
    m_Level.m_DisableDropInWater = true;
    EXPECT_FALSE(Click(Engine::Vector2(600.0f, 120.0f)));
    EXPECT_EQ(Cursor().m_State, CCursor::ELEMENT_STATE);
    m_Level.m_DisableDropInWater = false;
    // The click returns false whether the piece is kept or dropped into the water, so the return
    // value cannot tell the two apart; the cursor state and the stream can. The dropped piece is
    // marked as inserted, and catching such a piece again scores nothing.
    EXPECT_FALSE(Click(Engine::Vector2(600.0f, 120.0f)));
    EXPECT_EQ(Cursor().m_State, CCursor::FREE);
    ASSERT_EQ(m_Level.m_Pipeline.EnumElements(), 1);
    EXPECT_TRUE(m_Level.m_Pipeline.IsInserted(m_Level.m_Pipeline.GetElement(0)));
    // A piece over the grid that does not fit stays in the cursor.
    PlaceOn(LevelCell(0));
    Cursor().SetState(CCursor::ELEMENT_STATE);
    Cursor().m_Element = PieceOn(LevelCell(0));
    EXPECT_FALSE(Click(LevelCell(0).center));
    EXPECT_EQ(Cursor().m_State, CCursor::ELEMENT_STATE);
}

TEST_F(LevelInput, APufferfishSpattersOnlyOnAFreeCell)
{
    PrepareRunning();
    TakeBonusCursor(CCursor::PUFFERFISH, 1);
    PlaceOn(LevelCell(4));
    // PlaceOn leaves the cursor free, so the bonus cursor has to be taken again before the clicks.
    TakeBonusCursor(CCursor::PUFFERFISH, 1);
    // A point off the grid and an occupied cell both refuse the click, and neither uses up the
    // stock.
    EXPECT_FALSE(Click(Engine::Vector2(20.0f, 20.0f)));
    EXPECT_FALSE(Click(LevelCell(4).center));
    EXPECT_EQ(Player().GetBonusCount(0), 1);
    EXPECT_TRUE(Click(LevelCell(1).center));
    auto const spatters = EffectsOf<kelvo::level_effects::CSpatterEffect>(m_Level.m_Effects);
    ASSERT_EQ(spatters.size(), 1u);
    // The clicked cell and at most two more of its free neighbours.
    EXPECT_EQ(spatters[0]->m_Cells.front(), &LevelCell(1));
    EXPECT_LE(spatters[0]->m_Cells.size(), 3u);
    EXPECT_EQ(Player().GetBonusCount(0), 0);
    EXPECT_TRUE(Player().m_BonusUsedFlags[0]);
    // With no stock left the cursor does nothing.
    EXPECT_FALSE(Click(LevelCell(6).center));
}

TEST_F(LevelInput, AMedusaScoresAStreamPiecesBonusButNotAPlacedPiece)
{
    PrepareRunning();
    kelvo::CCampaign::m_Bonuses.assign(2, kelvo::BonusInfo());
    kelvo::CCampaign::m_Bonuses[1].m_Score = 40;
    PlaceOn(LevelCell(0));
    CElement& bonusPiece = AddStreamPiece(true, 1, kelvo::CBonus::PUFFERFISH);
    // A stock of 2 covers both clicks, and the cursor stays a medusa between them, so it is not
    // taken again.
    TakeBonusCursor(CCursor::MEDUSA, 2);
    int32_t const before = Score();
    EXPECT_TRUE(Click(LevelCell(0).center));
    EXPECT_EQ(PlacedCount(), 0u);
    EXPECT_EQ(Score(), before);
    EXPECT_EQ(Player().GetBonusCount(2), 1);
    EXPECT_TRUE(Click(bonusPiece.m_Pos));
    EXPECT_EQ(m_Level.m_Pipeline.EnumElements(), 0);
    // Taken and scored again by the level, as when placed.
    EXPECT_EQ(Score(), before + 40 + 40);
    EXPECT_EQ(EffectsOf<CFloatingScoreEffect>(m_Level.m_TextEffects).size(), 1u);
    // Both clicks spread, but one score text exists, because removing the placed piece scored
    // nothing.
    EXPECT_EQ(EffectsOf<kelvo::level_effects::CSpreadEffect>(m_Level.m_Effects).size(), 2u);
    EXPECT_EQ(Player().GetBonusCount(2), 0);
    EXPECT_TRUE(Player().m_BonusUsedFlags[2]);
}

TEST_F(LevelInput, AnOctopusCarriesAPlacedPieceAndReturnsToItsCursor)
{
    PrepareRunning();
    PlaceOn(LevelCell(0), 5);
    TakeBonusCursor(CCursor::OCTOPUS, 1);
    EXPECT_TRUE(Click(LevelCell(0).center));
    EXPECT_EQ(Cursor().m_State, CCursor::OCTOPUS_ELEMENT);
    EXPECT_EQ(Cursor().m_Element.m_Type, 5);
    EXPECT_EQ(PlacedCount(), 0u);
    // The stock is spent when the piece is lifted, not when it is put down. The cursor therefore
    // goes back to the octopus after the drop even with a stock of 0.
    EXPECT_EQ(Player().GetBonusCount(3), 0);
    Cursor().m_Element.SetPos(LevelCell(2).center);
    EXPECT_TRUE(Click(LevelCell(2).center));
    EXPECT_EQ(PlacedCount(), 1u);
    EXPECT_EQ(Cursor().m_State, CCursor::OCTOPUS);
}

TEST_F(LevelInput, ShellsWeightedForPearlsGivePearlsUpToTheLevelsLimit)
{
    PrepareShell({ 0, 0, 0, 5 }, false);
    auto& shell = m_Level.m_PearlShellController.m_Shells.front();
    Engine::Vector2 const onShell(310.0f, 510.0f);
    // Closed, the shell is not there for clicks.
    EXPECT_FALSE(Click(onShell));
    int32_t const points = Player().m_Points;
    for (int opening = 0; opening < 3; ++opening) {
        // 150 ms outlasts the 100 ms the shell stays closed, so it is open, with its content
        // chosen, before the click.
        m_Level.Update(150.0f, 150.0f, false);
        ASSERT_EQ(shell.m_State, 1) << opening;
        bool const pearl = opening < 2;
        // Past the level's two shell pearls the pearl becomes a score.
        int32_t const expected = pearl ? CLevel::CPearlShellController::PEARL : CLevel::CPearlShellController::SCORE_50;
        EXPECT_EQ(shell.m_Content == CLevel::CPearlShellController::PEARL, pearl);
        // For the third opening any of the three scores will do, so the check is a lower bound;
        // the line above already settles whether it is a pearl.
        EXPECT_GE(shell.m_Content, expected);
        int32_t const before = Score();
        EXPECT_TRUE(Click(onShell));
        EXPECT_EQ(shell.m_Content, CLevel::CPearlShellController::EMPTY);
        EXPECT_EQ(shell.m_State, 1);
        EXPECT_EQ(Score() > before, !pearl);
        // An emptied shell still takes the click.
        EXPECT_TRUE(Click(onShell));
        // One step of the full open time closes the shell, so the next round starts from a closed
        // one. Emptying it does not close it early.
        m_Level.Update(1000.0f, 1000.0f, false);
        EXPECT_EQ(shell.m_State, 0);
    }
    // The two pearls raise the player's points by one each and leave the score alone; the third
    // opening does the opposite.
    EXPECT_EQ(Player().m_Points, points + 2);
    EXPECT_EQ(Raised("on_pearl_count_changed"), 2);
}

TEST_F(LevelInput, AShellClosesThroughItsClosingPhaseWhenPaused)
{
    PrepareShell({ 1, 0, 0, 0 }, true);
    auto& shell = m_Level.m_PearlShellController.m_Shells.front();
    // The open picture is 40 high: opening and closing take 20 ms each.
    EXPECT_EQ(shell.GetPhaseTime(), 20);
    m_Level.Update(100.0f, 100.0f, false);
    // The shell has been open for 5 ms, still inside its 20 ms opening phase. The paused update
    // moves the timer to 1000 - 5 = 995 and then adds its own 1 ms, giving 996. The next 4 ms
    // reach 1000, where the shell closes and the timer returns to 0.
    m_Level.Update(5.0f, 5.0f, false);
    ASSERT_EQ(shell.m_State, 1);
    // 5 ms into the opening: the mirrored frame of the closing phase, 5 ms
    // before its end.
    m_Level.Update(1.0f, 1.0f, true);
    EXPECT_EQ(shell.m_OpenTimer, 996.0f);
    m_Level.Update(4.0f, 4.0f, true);
    EXPECT_EQ(shell.m_State, 0);
    EXPECT_EQ(shell.m_OpenTimer, 0.0f);
}

TEST_F(LevelInput, TheHandShowsOverAnOpenShellWithContent)
{
    PrepareShell({ 1, 0, 0, 0 }, false);
    m_Level.Update(150.0f, 150.0f, false);
    // Cleared before each move, so that a hand cursor can come from nothing but the move itself.
    m_App.SetCursor(0);
    EXPECT_TRUE(m_Level.OnMouseMove(310, 510, &Cursor()));
    EXPECT_EQ(m_App.GetCursor(), 1);
    m_App.SetCursor(0);
    EXPECT_TRUE(Click(Engine::Vector2(310.0f, 510.0f)));
    // The emptied shell still takes clicks, but it no longer claims the mouse move or shows the
    // hand.
    EXPECT_FALSE(m_Level.OnMouseMove(310, 510, &Cursor()));
    EXPECT_EQ(m_App.GetCursor(), 0);
}

TEST_F(LevelInput, AShellShowsItsScoresWithTheCampaignsPrizePictures)
{
    auto& prizes = kelvo::CCampaign::m_ShellScoreImages;
    // The pictures have to be in the campaign before PrepareShell, whose Init sets up the shell
    // that refers to them. They differ in width, starting at 20 and growing by 10.
    for (size_t score = 0; score < prizes.size(); ++score) {
        prizes[score] = std::make_unique<Engine::MemoryImage>();
        prizes[score]->Create(20 + 10 * static_cast<int>(score), 12);
    }
    PrepareShell({ 0, 1, 0, 0 }, false);
    auto& shell = m_Level.m_PearlShellController.m_Shells.front();
    // Compares addresses: the shell points at the campaign's pictures, and the campaign keeps
    // owning them.
    for (size_t score = 0; score < prizes.size(); ++score)
        EXPECT_EQ(shell.m_ScoreImages[score].m_Image, prizes[score].get()) << score;
    for (auto& prize : prizes)
        prize.reset();
}

TEST_F(LevelInput, ALevelDrawsOnItsLocationsLayer)
{
    Load();
    kelvo::CCampaign::CLocationInfo location;
    location.m_LevelZ = 7;
    kelvo::CCampaign::CLevelInfo level;
    level.m_Layers = { MakeLayer(kGridX, kGridY, RowCells(0, 0, 3)) };
    level.m_Location = &location;
    kelvo::CCampaign::m_Levels = { level };
    ASSERT_TRUE(m_Level.Init(0));
    EXPECT_EQ(m_Level.m_Layer, 7);
    // The level entry points at a location that lives on this test's stack, so the shared campaign
    // must drop the entry before the test returns.
    kelvo::CCampaign::m_Levels.clear();
}

TEST_F(LevelInput, AClickMarksTheAnimalUnderItAndGoesOnToThePieces)
{
    PrepareRunning();
    auto crab = std::make_unique<kelvo::CCreeperAnimal>("50 20 30", "PIECE 30 1 3 1", "PIECE", "PIECE 300 600 2 1");
    crab->m_Id = "crab";
    // The prototype map takes ownership of the crab. CreateByName then makes the animal that the
    // level works with, and the test holds just a plain pointer to it.
    kelvo::CAnimal::s_Prototypes["crab"] = std::move(crab);
    kelvo::CAnimal* animal = kelvo::CAnimal::CreateByName("crab");
    ASSERT_NE(animal, nullptr);
    animal->m_Image = kelvo::CImage("PIECE", 0, 0);
    animal->m_Pos = Engine::Vector2(500, 600);
    EXPECT_FALSE(Click(Engine::Vector2(700, 600)));
    EXPECT_FALSE(animal->m_IsClicked);
    CElement& piece = AddStreamPiece(true);
    // Piece and animal share one point, so a single click has to reach both: the animal is marked,
    // and the click still goes on to pick up the piece.
    piece.SetPos(Engine::Vector2(500, 600));
    EXPECT_TRUE(Click(Engine::Vector2(500, 600)));
    EXPECT_TRUE(animal->m_IsClicked);
    EXPECT_EQ(Cursor().m_State, CCursor::ELEMENT_STATE);
    // The prototypes are static and would otherwise still be there for later tests.
    kelvo::CAnimal::ClearPrototypes();
}
