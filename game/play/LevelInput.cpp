/*
 * Turns a mouse click into at most one action on the level, chosen by the state of the cursor that
 * comes with it. A free cursor searches the field in a fixed order, a carrying one tries the grid
 * and then the water, and a bonus one acts on the cell or piece under the point. The carried piece
 * is held by value in the cursor, so taking one means copying it first and removing the source
 * afterwards. Points, trophies and bonus stocks go straight to the player singleton, while
 * pictures and texts are queued as effects.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/app/AppBase.h"
#include "engine/graphics/Font.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/script/EventLua.h"
#include "game/core/text/StringTable.h"
#include "game/core/windows/WindowSupport.h"
#include "game/creatures/Animal.h"
#include "game/play/Level.h"
#include "game/play/PlayHost.h"
#include "game/play/cursor/Cursor.h"
#include "game/play/effects/ElementEffects.h"
#include "game/play/effects/FadeImageEffect.h"
#include "game/play/effects/GlowEffects.h"
#include "game/play/effects/ScoreEffects.h"
#include "game/play/effects/TextEffects.h"
#include "game/play/element/Bonus.h"
#include "game/play/features/PearlEffects.h"
#include "game/play/features/SpatterEffect.h"
#include "game/player/PlayerInfo.h"

// The level's clicks: taking a piece from the stream, placing the carried piece
// or dropping it back into the water, the three bonus cursors, birds, clouds and
// pearl shells, and the scores, combos, texts and pearls that go with them.

namespace kelvo {

namespace {

    // The factor of a combo's score, read at the start of every left click.
    int32_t g_ComboFactor = 0;

    // Starts from 0, so the result is defined even when the lookup writes nothing.
    int32_t ConstantInt(char const* group, char const* name)
    {
        int32_t value = 0;
        CConstants::Instance().GetInt(group, name, value);
        return value;
    }

    std::string ConstantString(char const* group, char const* name)
    {
        std::string value;
        CConstants::Instance().GetString(group, name, value);
        return value;
    }

    void SetPointer(int number)
    {
        if (Engine::gAppBase)
            Engine::gAppBase->SetCursor(number);
    }

    // Only shows the number; the points themselves have to be added by the caller through
    // AddScore.
    void AddFloatingScore(CLevel& level, int32_t score, Engine::Vector2 const& position)
    {
        level.AddTextEffect(std::make_shared<level_effects::CFloatingScoreEffect>(score, position));
    }

    // The half width of the text in the font, halved as an integer.
    int32_t HalfTextWidth(char const* fontId, std::string const& text)
    {
        // An odd width loses half a pixel: 25 gives 12. Without the font the result is 0, so a
        // text placed with it starts at the point instead of being centred on it.
        Engine::Font* font = FindFontResource(fontId);
        return font ? font->StringWidth(text) / 2 : 0;
    }

    // The stock of the bonus that a cursor state uses.
    int32_t StockOf(CCursor const& cursor)
    {
        // This is the check before a bonus is used. The uses below name their stocks by number (0,
        // 2 and 3), so the translation has to lead to the same stocks for the check to guard them.
        return CPlayerInfo::Instance().GetBonusCount(TranslateKindCode(cursor.m_State));
    }

    // The rectangle around a group's pieces, and the colour of its first piece
    // that is not a rainbow piece (of the first piece when all are).
    Engine::Rect GroupBounds(CGrid::ElementSet const& group, Engine::Color& color)
    {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        // The first piece sets all four edges, so the zeros above never widen the rectangle.
        // Pieces 40 wide at x 100 and 130 give left 100, right 170 and a width of 70. An empty
        // group gives an empty rectangle at 0, 0 and leaves the colour alone.
        bool first = true;
        bool colored = false;
        for (CGrid::grid_element const* placed : group) {
            CElement const& element = placed->element;
            Engine::Vector2 const& size = element.m_Image.m_Dimensions;
            if (first) {
                left = element.m_Pos.m_X;
                top = element.m_Pos.m_Y;
                right = element.m_Pos.m_X + size.m_X;
                bottom = element.m_Pos.m_Y + size.m_Y;
                color = element.GetColor();
            } else {
                left = std::min(left, element.m_Pos.m_X);
                top = std::min(top, element.m_Pos.m_Y);
                right = std::max(right, element.m_Pos.m_X + size.m_X);
                bottom = std::max(bottom, element.m_Pos.m_Y + size.m_Y);
            }
            // The colour of the first piece is provisional: the first piece that is not a rainbow
            // one replaces it, once, and later pieces no longer change it.
            if (!colored && element.m_TypeElement != CElement::RAINBOW) {
                color = element.GetColor();
                colored = true;
            }
            first = false;
        }
        return Engine::Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
            static_cast<int32_t>(bottom - top));
    }

}

// One floating text of a placement.
struct CLevel::PlacementText {
    std::string m_Text;
    // The y set by whoever adds the text is replaced in ShowTexts; x, width and height are kept.
    Engine::Rect m_Rect;
    Engine::Color m_Color;
    std::string m_Font;
};

bool CLevel::OnMouseDown(int32_t x, int32_t y, int32_t clicks, CCursor* cursor)
{
    // A double click counts like a single one, so fast clicking loses no action.
    if ((clicks != 1 && clicks != 2) || !cursor)
        return false;
    g_ComboFactor = ConstantInt("scores", "for_combo");
    if (!m_Started || m_State == ENDING)
        return false;
    if (cursor->m_State == CCursor::FREE)
        return OnFreeCursorClick(x, y, *cursor);
    // The stock is tested before the bonus runs, so with an empty stock nothing on the field
    // changes and the click counts as unused.
    switch (cursor->m_State) {
    case CCursor::ELEMENT_STATE:
    case CCursor::OCTOPUS_ELEMENT: return Place(*cursor, x, y);
    case CCursor::PUFFERFISH: return StockOf(*cursor) > 0 && Spatter(x, y, *cursor);
    case CCursor::MEDUSA: return StockOf(*cursor) > 0 && Medusa(x, y, *cursor);
    case CCursor::OCTOPUS: return StockOf(*cursor) > 0 && Octopus(x, y, *cursor);
    default: return false;
    }
}

// The order decides what a click hits when things overlap: stream piece, bird, cloud, shell. The
// first hit ends the search, so one click never does two of these.
bool CLevel::OnFreeCursorClick(int32_t x, int32_t y, CCursor& cursor)
{
    // The animal under the point reacts at its next update; the click goes on.
    if (CAnimal* animal = m_Environment.GetAnimalAt(x, y))
        animal->SetClicked();
    if (!m_DisableElementGrab) {
        CElement* element = m_Pipeline.GetElementAt(x, y);
        // A piece that may not be taken does not swallow the click. With m_ForceElementPickup at
        // 2, a click on the piece at position 4 falls through to the birds, clouds and shells
        // behind it.
        if (element && !element->m_IsScaling
            && (m_ForceElementPickup == -1 || m_ForceElementPickup == m_Pipeline.GetElementIndex(element)))
            return PickUp(*element, cursor);
    }
    if (CBird* bird = m_BirdController.GetBirdAt(x, y))
        return HitBird(*bird);
    // A cloud clicked away scores and leaves.
    if (CLightningCloud* cloud = m_LightningCloudController.GetCloudAt(x, y)) {
        CPlayerInfo::Instance().AddScore(cloud->GetScore(), 1);
        AddFloatingScore(*this, cloud->GetScore(), cloud->GetCenterPos());
        cloud->Destroy();
        return true;
    }
    if (CPearlShellController::CPearlShell* shell = m_PearlShellController.GetShellAt(x, y))
        return CollectShell(*shell);
    return false;
}

void CLevel::ScoreCatchInAir(CElement const& element, CCursor const& cursor)
{
    // The pipeline is asked about the piece by its address, so callers must score the catch before
    // they remove the piece from the stream.
    if (m_Pipeline.IsElementInWater(&element) || m_Pipeline.IsInserted(&element))
        return;
    int32_t const score = ConstantInt("scores", "get_element_in_air");
    CPlayerInfo::Instance().AddScore(score, 1);
    Engine::Vector2 position = cursor.m_Pos;
    // The text starts above the cursor by the piece's image centre, but never higher than y 30: a
    // cursor at y 40 with a centre of 20 would give 20 and is moved to 30.
    position.m_Y = std::max(position.m_Y - element.GetImageCenter().m_Y, 30.0f);
    AddFloatingScore(*this, score, position);
}

bool CLevel::PickUp(CElement& element, CCursor& cursor)
{
    cursor.SetState(CCursor::ELEMENT_STATE);
    // The copy has to be made before RemoveElement below, after which the reference into the
    // stream must not be used. The changes that follow go to the copy.
    cursor.m_Element = element;
    cursor.m_Element.StartTremble(false);
    cursor.m_Element.m_StopChange = true;
    // Kept now because the pickup event fires after the removal, when the stream can no longer be
    // asked about this piece.
    bool const inWater = m_Pipeline.IsElementInWater(&element);
    if (!IsBonus())
        ScoreCatchInAir(element, cursor);
    m_Pipeline.RemoveElement(&element, false, false);
    cursor.m_Element.FireOnPickup(inWater);
    // A forced pickup holds for one piece: once it is taken, any piece may be taken again.
    m_ForceElementPickup = -1;
    return true;
}

bool CLevel::HitBird(CBird& bird)
{
    // The bird's picture fades where it was hit; the controller removes the
    // bird itself in its next update.
    AddEffect(std::make_shared<level_effects::CFadeImageEffect>(bird.m_Image, bird.m_Pos, 500));
    CPlayerInfo& player = CPlayerInfo::Instance();
    player.AddScore(bird.GetScore(), 1);
    AddFloatingScore(*this, bird.GetScore(), bird.m_Pos);
    bird.Hit();
    // The first argument counts birds and the second pearls, so this adds one bird.
    if (player.CheckLevelTrophies(1, 0))
        OpenTrophyRoom();
    return true;
}

bool CLevel::CollectShell(CPearlShellController::CPearlShell& shell)
{
    static char const* const kScoreTexts[] = { "+50", "+100", "+300" };
    static int32_t const kScores[] = { 50, 100, 300 };
    Engine::Vector2 const point = shell.GetContentPoint();
    CPlayerInfo& player = CPlayerInfo::Instance();
    if (shell.m_Content >= CPearlShellController::SCORE_50 && shell.m_Content <= CPearlShellController::SCORE_300) {
        // The score contents run from 1 to 3 and the tables from 0: SCORE_300 is 3, so index 2
        // gives "+300" and 300 points.
        int32_t const index = shell.m_Content - 1;
        player.AddScore(kScores[index], 1);
        AddFloatingScore(*this, kScores[index],
            Engine::Vector2(
                point.m_X - static_cast<float>(HalfTextWidth("FONT_SCORE", kScoreTexts[index])), point.m_Y));
    } else if (shell.m_Content == CPearlShellController::PEARL) {
        auto flight = std::make_shared<level_effects::CPearlEffect>(point);
        player.CheckLevelTrophies(0, 1);
        AddEffect(flight);
        // Added before the script is called, so that the script receives the new total. The combo
        // pearl in EvaluateCombos sends false with the total unchanged.
        player.AddPoints(1);
        CEventLua::Instance().CallFunction("on_pearl_count_changed", { 0, player.m_Points, true });
    }
    // Reached for an empty shell too: the click is used and the sound plays, but nothing is
    // scored.
    PlaySoundResource("SOUND_POINT_FROM_SHELL");
    // Emptying the shell keeps a second click from paying out again while it stays open, and stops
    // OnMouseMove from showing the hand over it.
    shell.m_Content = CPearlShellController::EMPTY;
    return true;
}

bool CLevel::EmptyCursor(CCursor& cursor)
{
    // A piece lifted by the octopus bonus returns the cursor to that bonus, any other piece to the
    // free cursor. The result is always true, so Place can return it directly.
    cursor.SetState(cursor.m_State == CCursor::OCTOPUS_ELEMENT ? CCursor::OCTOPUS : CCursor::FREE);
    cursor.m_Element = CElement(0, 0, 0);
    return true;
}

// Returns true only for a piece placed on a normal level. Placing on a bonus level or returning a
// piece to the water also empties the cursor, yet reports false.
bool CLevel::Place(CCursor& cursor, int32_t x, int32_t y)
{
    CElement& carried = cursor.m_Element;
    // The bonus score and the kind are read before the insertion, so the steps below do not depend
    // on what it does to the carried piece.
    int32_t const bonusScore = CBonus::GetScore(carried.m_Bonus.GetType());
    int32_t const kind = carried.m_TypeElement;
    bool pearlTaken = false;
    bool outside = false;
    // When the insertion fails, outside separates a click beside the grid, where the piece may go
    // back to the water, from a refused spot in it, where the piece stays on the cursor.
    bool const inserted = m_GridContainer.InsertElement(carried, &pearlTaken, &outside) != nullptr;
    CPlayerInfo& player = CPlayerInfo::Instance();
    CCampaign::CLevelInfo const* current = CCampaign::GetLevelInfo(player.m_LevelNumber);
    float const returnVel = current ? current->m_ElementVel : 0.0f;
    float const returnAcc = current ? current->m_ElementAcc : 0.0f;

    // A bonus level scores the piece itself and stops here: no combos, pearls, trophies or
    // completion check.
    if (IsBonus()) {
        if (inserted) {
            player.AddScore(carried.GetScore(), 1);
            EmptyCursor(cursor);
        } else if (outside && m_Pipeline.ReturnBonusElement(carried, returnVel, returnAcc)) {
            EmptyCursor(cursor);
        }
        return false;
    }
    if (!inserted) {
        if (!outside || m_Fire.Contains(x, y) || m_DisableDropInWater)
            return false;
        // The cursor is emptied only when the stream accepts the piece, so a refused return does
        // not lose it.
        if (m_Pipeline.ReturnElement(carried, returnVel, returnAcc))
            EmptyCursor(cursor);
        return false;
    }

    std::string const comboFont = ConstantString("floating_text_combo", "font");
    std::vector<PlacementText> texts;
    // A fire or water piece with a bonus still scores here, but its text is dropped because only
    // EvaluateCombos shows the list.
    if (bonusScore != 0) {
        player.AddScore(bonusScore, 1);
        texts.push_back({ "+" + std::to_string(bonusScore),
            Engine::Rect(static_cast<int32_t>(carried.m_Pos.m_X), static_cast<int32_t>(carried.m_Pos.m_Y), 1, 1),
            carried.GetColor(), comboFont });
    }
    if (pearlTaken)
        AddEffect(std::make_shared<level_effects::CPearlEffect>(carried.m_Pos));
    player.CheckLevelTrophies(0, pearlTaken ? 1 : 0);
    int32_t largest = 0;
    // Fire and water pieces never start combos, and show no texts.
    if (kind != CElement::FIRE && kind != CElement::WATER)
        largest = EvaluateCombos(carried, texts, comboFont);
    bool const complete = m_GridContainer.AreAllCellsCovered();
    if (complete)
        RecordStreamAtEnd();
    player.CheckTrophies(kind, 0, largest, complete, false);
    // When this piece completes the grid, the room is not opened here, even with new trophies.
    if (!complete && player.HasNewTrophies())
        OpenTrophyRoom();
    return EmptyCursor(cursor);
}

// Each group of three or more is scored on its own, so one placement can pay several times. The
// result covers this placement only, while m_MaxCombo keeps the best of the level.
int32_t CLevel::EvaluateCombos(CElement& placed, std::vector<PlacementText>& texts, std::string const& comboFont)
{
    CPlayerInfo& player = CPlayerInfo::Instance();
    int32_t reference = 0;
    std::string const textReference = ConstantString("floating_text_combo", "text");
    // The setting refers to the string table: "$12" looks up string 12. A setting of another form
    // leaves the reference at 0.
    std::sscanf(textReference.c_str(), "$%d", &reference);
    std::string const comboText = CStringTable::Instance().GetString(reference);
    int32_t const pearlNeed = ConstantInt("player", "combo_for_pearl");

    int32_t largest = 0;
    // 0 and 768 also mean "not set yet", so the first group replaces both. Groups spanning y 200
    // to 280 and 150 to 260 then give 150 and 280. Without a combo the two values stay and a lone
    // bonus text is placed by them.
    int32_t top = 0;
    int32_t bottom = 768;
    CGrid::Combos const combos = m_GridContainer.GetCombos(placed);
    for (auto const& [type, group] : combos) {
        int32_t const count = static_cast<int32_t>(group.size());
        if (type < 0 || type > 17 || count < 3)
            continue;
        CEventLua::Instance().CallFunction("on_combo", { &placed });
        largest = std::max(largest, count);
        for (CGrid::grid_element* member : group)
            member->element.AddEffect(std::make_shared<element_effects::COnComboEffect>(member->element));
        // With a factor of 10, a group of four gives 40 points.
        int32_t const points = count * g_ComboFactor;
        player.AddScore(points, 1);
        Engine::Color color;
        Engine::Rect const bounds = GroupBounds(group, color);
        texts.push_back({ comboText + " " + std::to_string(count) + " +" + std::to_string(points), bounds, color,
            "FONT_TEXT_COMBO" });
        if (top == 0 || top > bounds.m_Y)
            top = bounds.m_Y;
        if (bottom == 768 || bottom < bounds.m_Y + bounds.m_Height)
            bottom = bounds.m_Y + bounds.m_Height;
        // With a first pearl level of 5, levels numbered 4 and up qualify. m_PearlWas is set at
        // once, so a second large group of the same placement brings no second pearl.
        if (GetNumber() >= player.GetFirstPearlLevel() - 1 && !player.m_PearlWas && count >= pearlNeed) {
            player.m_PearlWas = true;
            CEventLua::Instance().CallFunction("on_pearl_count_changed", { 0, player.m_Points, false });
            // Without a play screen only the flight of the pearl is left out; it still counts for
            // the trophies.
            if (m_Play)
                m_Play->AddEffect(std::make_shared<level_effects::CPearlForComboEffect>(group));
            player.CheckLevelTrophies(0, 1);
        }
        PlaySoundResource("SOUND_COMBO");
    }
    m_MaxCombo = std::max(m_MaxCombo, largest);
    player.StatUpdateMaxCombo(m_MaxCombo);
    ShowTexts(texts, top, bottom, comboFont);
    return largest;
}

void CLevel::ShowTexts(std::vector<PlacementText>& texts, int32_t top, int32_t bottom, std::string const& comboFont)
{
    if (texts.empty())
        return;
    // The step follows the combo texts' font setting, whatever font each text has.
    Engine::Font* font = FindFontResource(comboFont);
    // Without the font the lines are only the configured distance apart.
    int32_t const step = ConstantInt("floating_text_combo", "dist_between_text") + (font ? font->GetHeight() : 0);
    int32_t const count = static_cast<int32_t>(texts.size());
    int32_t y = top + static_cast<int32_t>(static_cast<uint32_t>(count * step - top + bottom) / 2u);
    // The lines keep the order in which they were added, so a bonus score stands above the combos.
    for (PlacementText& text : texts) {
        text.m_Rect.m_Y = y;
        AddTextEffect(
            std::make_shared<level_effects::CFloatingTextEffect>(text.m_Text, text.m_Rect, text.m_Color, text.m_Font));
        y += step;
    }
}

// Call this only once the bonus has found its target, since it takes one from the stock
// unconditionally.
void CLevel::UseBonus(CCursor& cursor, int32_t stock)
{
    cursor.UseBonus();
    CPlayerInfo& player = CPlayerInfo::Instance();
    player.AddBonusCount(stock, -1);
    player.SetBonusUsed(stock);
}

bool CLevel::Spatter(int32_t x, int32_t y, CCursor& cursor)
{
    CGrid::Cell* cell = m_GridContainer.GetCellAt(x, y, true);
    if (!cell || !cell->empty)
        return false;
    // 40 / 1.732 is 23.09, so the search distance is 28.09 cut to 28, and the isolation distance
    // further down is 22.09 cut to 22.
    float const root3 = std::sqrt(3.0f);
    std::vector<CGrid::Cell*> near = m_GridContainer.GetCellsAroundPoint(
        cell->center, static_cast<float>(static_cast<int32_t>(40.0f / root3 + 5.0f)));
    // Kept before the filter and the random trimming, so that the isolation test also sees the
    // empty cells that the trimming drops.
    std::vector<CGrid::Cell*> const all = near;
    near.erase(std::remove_if(near.begin(), near.end(), [](CGrid::Cell* c) { return !c->empty; }), near.end());
    if (near.empty())
        return false;
    size_t const limit = static_cast<size_t>(std::max(ConstantInt("bonus_spatter", "cell_count"), 0));
    // The first cell is never removed, so at least one remains even with a limit of 0. With seven
    // cells the remainder is 0 to 5, which removes one of positions 1 to 6.
    while (near.size() > limit && near.size() > 1)
        near.erase(near.begin() + 1 + Rand() % static_cast<int32_t>(near.size() - 1));
    // An empty cell that would be left alone among covered ones joins the
    // spatter, so that no single hole remains.
    float const isolation = static_cast<float>(static_cast<int32_t>(40.0f / root3 - 1.0f));
    for (CGrid::Cell* c : all) {
        if (!c->empty)
            continue;
        std::vector<CGrid::Cell*> const around = m_GridContainer.GetCellsAroundPoint(c->center, isolation);
        // Judged on the grid as it stands now, before the spatter effect is made.
        bool const alone = std::none_of(
            around.begin(), around.end(), [c](CGrid::Cell* other) { return other != c && other->empty; });
        if (alone)
            near.push_back(c);
    }
    AddEffect(std::make_shared<level_effects::CSpatterEffect>(m_GridContainer, near));
    // Every refusal above returns earlier, so a click without a usable cell costs no bonus.
    UseBonus(cursor, 0);
    return true;
}

// Looks in the stream first and in the grid second, the reverse of Octopus. Only a stream piece
// pays its bonus score here.
bool CLevel::Medusa(int32_t x, int32_t y, CCursor& cursor)
{
    CPlayerInfo& player = CPlayerInfo::Instance();
    if (CElement* element = m_Pipeline.GetElementAt(x, y)) {
        // The effect, the score and the text all read the piece, so they come before its removal.
        AddEffect(std::make_shared<level_effects::CSpreadEffect>(*element, 4000, Engine::Vector2(), 1.0f, -1));
        cursor.UseBonus();
        int32_t const bonusScore = CBonus::GetScore(element->m_Bonus.GetType());
        if (bonusScore != 0) {
            player.AddScore(bonusScore, 1);
            AddFloatingScore(*this, bonusScore, element->m_Pos);
        }
        m_Pipeline.RemoveElement(element, false, true);
    } else if (CElement* placed = m_GridContainer.GetElementAt(x, y)) {
        AddEffect(std::make_shared<level_effects::CSpreadEffect>(*placed, 4000, Engine::Vector2(), 1.0f, -1));
        cursor.UseBonus();
        m_GridContainer.RemoveElement(placed);
    } else {
        return false;
    }
    // Shared by both hits; a miss has already returned and keeps the stock.
    player.AddBonusCount(2, -1);
    player.SetBonusUsed(2);
    return true;
}

bool CLevel::Octopus(int32_t x, int32_t y, CCursor& cursor)
{
    if (CElement* placed = m_GridContainer.GetElementAt(x, y)) {
        UseBonus(cursor, 3);
        // Set after UseBonus, so that the carrying state stands whatever that call leaves in the
        // cursor.
        cursor.SetState(CCursor::OCTOPUS_ELEMENT);
        cursor.m_Element = *placed;
        cursor.m_Element.StartTremble(false);
        m_GridContainer.RemoveElement(placed);
        return true;
    }
    CElement* element = m_Pipeline.GetElementAt(x, y);
    if (!element)
        return false;
    // Runs while the piece is still in the stream, which the air check needs. Unlike PickUp, this
    // path also scores the catch on a bonus level.
    ScoreCatchInAir(*element, cursor);
    UseBonus(cursor, 3);
    cursor.SetState(CCursor::OCTOPUS_ELEMENT);
    cursor.m_Element = *element;
    cursor.m_Element.StartTremble(false);
    m_Pipeline.RemoveElement(element, false, false);
    return true;
}

bool CLevel::OnMouseMove(int32_t x, int32_t y, CCursor* cursor)
{
    if (!cursor || cursor->m_State != CCursor::FREE)
        return false;
    CPearlShellController::CPearlShell const* shell = nullptr;
    // The shell is looked up only when neither a cloud nor a bird is under the point, and an
    // emptied one does not count.
    if (m_LightningCloudController.GetCloudAt(x, y) || m_BirdController.GetBirdAt(x, y)
        || ((shell = m_PearlShellController.GetShellAt(x, y)) && shell->m_Content != CPearlShellController::EMPTY)) {
        SetPointer(1);
        return true;
    }
    // The environment hears of the move only when the hand was not shown.
    m_Environment.MouseMove(x, y);
    return false;
}

}
