/*
 * Saves a single element to a file, loads it into a fresh one and compares the two. The fixture
 * registers the row types, and SaveAndReopen then opens the writer, saves, closes and hands the
 * file to the reader; Load takes the row number that Save returned. Target elements are mostly
 * created with other values than the saved ones, so a field that Load leaves out shows up as a
 * difference.
 */
#include <gtest/gtest.h>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/windows/Hint.h"
#include "game/play/effects/BonusEffect.h"
#include "game/play/element/Element.h"
#include "tests/game/play/ElementFixture.h"

using kelvo::CElement;

namespace {

class ElementSave : public ElementFixture {
protected:
    ElementSave()
    {
        kelvo::CImage::RegisterSaveType();
        CElement::RegisterSaveType();
    }

    // Saves the element alone and reads the file back.
    void SaveAndReopen(CElement& element, int32_t& row)
    {
        std::string const path = (m_Root / "game.sav").string();
        ASSERT_TRUE(kelvo::save::g_Writer->Open(path, 0, ""));
        row = element.Save();
        ASSERT_TRUE(kelvo::save::g_Writer->Close());
        kelvo::save::g_Reader->LoadFile(path);
    }
};

}

TEST_F(ElementSave, AnimationsResumeWhereTheyStood)
{
    Load();
    ReadTypes(Row("11") + Row("11"));
    CElement element(1, 0, 0);
    element.SetPos(100.0f, 50.0f);
    element.StartRotationBackward();
    element.MoveTo(Engine::Vector2(200.0f, 150.0f));
    element.StartTremble(true);
    element.StartScale(400, 1.0f, 0.5f);
    // 40 ms leaves the rotation, the move, the tremble and the scaling all unfinished, so each has
    // a remaining time to save.
    element.Update(40.0f, 40.0f);
    element.m_StopChange = true;
    element.m_Alpha = 77;

    int32_t row = -1;
    SaveAndReopen(element, row);
    EXPECT_EQ(row, 0);
    CElement loaded(0, 0, 0);
    loaded.Load(row);
    EXPECT_EQ(loaded.m_Type, 1);
    EXPECT_EQ(loaded.m_Pos, element.m_Pos);
    EXPECT_EQ(loaded.m_Angle, element.m_Angle);
    EXPECT_TRUE(loaded.m_IsRotating);
    EXPECT_EQ(loaded.m_TimeLeft, element.m_TimeLeft);
    EXPECT_EQ(loaded.m_RotateSign, -1);
    EXPECT_EQ(loaded.m_FAngle, element.m_FAngle);
    EXPECT_TRUE(loaded.m_IsMoving);
    EXPECT_EQ(loaded.m_Speed, element.m_Speed);
    EXPECT_EQ(loaded.m_TargetPos, element.m_TargetPos);
    EXPECT_TRUE(loaded.m_IsTremble);
    EXPECT_EQ(loaded.m_AddAngle, element.m_AddAngle);
    EXPECT_EQ(loaded.m_TrembleTime, element.m_TrembleTime);
    EXPECT_EQ(loaded.m_TrembleTimeLeft, element.m_TrembleTimeLeft);
    EXPECT_TRUE(loaded.m_IsScaling);
    EXPECT_EQ(loaded.m_ScaleTime, 400);
    EXPECT_EQ(loaded.m_ScaleTimeLeft, element.m_ScaleTimeLeft);
    EXPECT_EQ(loaded.m_ScaleTo, 0.5f);
    EXPECT_TRUE(loaded.m_StopChange);
    EXPECT_EQ(loaded.m_Alpha, 77);
    // The picture is the one that the type record holds, so both must be the same object.
    EXPECT_EQ(loaded.m_Image.m_Image, kelvo::g_ElementTypes[1].m_Image);
    // A loaded element is a new piece to the scripts.
    EXPECT_NE(loaded.GetHintId(), element.GetHintId());

    // Both finish the same way.
    element.Update(60.0f, 60.0f);
    loaded.Update(60.0f, 60.0f);
    EXPECT_EQ(loaded.m_Angle, element.m_Angle);
    EXPECT_FALSE(loaded.m_IsRotating);
}

TEST_F(ElementSave, TheRowKeepsTheSavesSpelling)
{
    Load();
    ReadTypes(Row("11"));
    CElement element(0, 0, 0);
    element.StartScale(100, 1.0f, 0.25f);
    int32_t row = -1;
    SaveAndReopen(element, row);
    std::string const path = (m_Root / "game.sav").string();
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The buffer starts as zeros and the read leaves its last byte alone, so the text stays
    // terminated. Only the first 4095 bytes of the file are searched.
    char text[4096] = {};
    std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
    // The attribute is spelled this way in the save file, so renaming it would change the format.
    // 0.25 has an exact binary form and prints without rounding digits.
    EXPECT_NE(std::string(text).find("sacle_to=\"0.25\""), std::string::npos) << text;
    EXPECT_NE(std::string(text).find("flash_hint=\"\""), std::string::npos) << text;
}

TEST_F(ElementSave, TheHintStateAndTheControlsPlaceComeBack)
{
    Load();
    ReadTypes(Row("11") + Row("11"));
    CElement element(1, 0, 0);
    element.SetPos(120.5f, 80.25f);
    // The state of a pinned movie hint: anchor, offset, closing flag, movie.
    std::string const state = "120 80 0 -15 0 hint_piece";
    element.m_HintControl->ShowHint(state);
    int32_t row = -1;
    SaveAndReopen(element, row);
    CElement loaded(0, 0, 0);
    loaded.Load(row);
    std::string restored;
    loaded.m_HintControl->GetHintState(restored);
    EXPECT_EQ(restored, state);
    // The control keeps whole pixels, so (120.5, 80.25) comes back as (120, 80). It is looked up
    // under the loaded element's own new id.
    EXPECT_EQ(kelvo::CHintManager::Instance().GetControlPos(loaded.GetHintId()), Engine::Vector2(120.0f, 80.0f));

    // A hint the scripts attach later takes the restored one's place; an arrow
    // hint has no state to save.
    loaded.m_HintControl->SetHint(
        std::make_shared<kelvo::CHint>(0, 0, 100, 60, "Piece", false, false, 1000.0f, 0.0f, false));
    SaveAndReopen(loaded, row);
    CElement again(0, 0, 0);
    again.Load(row);
    // restored still holds the first state here, so an empty result also proves that the call
    // overwrites its argument.
    again.m_HintControl->GetHintState(restored);
    EXPECT_EQ(restored, "");
}

TEST_F(ElementSave, AnUnknownTypeRefusesTheSave)
{
    Load();
    ReadTypes(Row("11") + Row("11"));
    CElement element(1, 0, 0);
    int32_t row = -1;
    SaveAndReopen(element, row);
    // One record remains, so the saved type 1 no longer exists. Row 5 was never written, and
    // asking for it fails with the same error.
    kelvo::g_ElementTypes.pop_back();
    CElement loaded(0, 0, 0);
    EXPECT_THROW(loaded.Load(row), kelvo::CDataError);
    EXPECT_THROW(loaded.Load(5), kelvo::CDataError);
}

TEST_F(ElementSave, LoadingAttachesTheEffectsOfKindAndBonus)
{
    Load();
    ReadTypes(Row("11") + Row("11"));
    // Three entries make bonus number 2 a valid index.
    kelvo::CCampaign::m_Bonuses.resize(3);
    kelvo::g_BonusEffectSettings = kelvo::BonusEffectSettings();
    struct Case {
        int32_t m_Bonus;
        int32_t m_Kind;
        size_t m_Effects;
    };
    // Bonus and kind each add one effect and do not exclude each other: bonus 2 with fire gives
    // two.
    Case const cases[] = { { 0, CElement::PLAIN, 0 }, { 2, CElement::PLAIN, 1 }, { 0, CElement::WATER, 1 },
        { 2, CElement::FIRE, 2 }, { 0, CElement::RAINBOW, 1 } };
    for (Case const& c : cases) {
        CElement element(1, c.m_Bonus, c.m_Kind);
        // A fade in progress is not saved.
        element.fade(500);
        // 100 of the 500 ms have passed, so the element is saved in the middle of its fade. The
        // fade has already dropped every effect but a rainbow, so the expected effects must come
        // from the saved bonus and kind, not from the list at the time of saving.
        element.Update(100.0f, 100.0f);
        int32_t row = -1;
        SaveAndReopen(element, row);
        CElement loaded(0, 0, 0);
        loaded.Load(row);
        EXPECT_EQ(loaded.m_Bonus.GetType(), c.m_Bonus) << c.m_Kind;
        EXPECT_EQ(loaded.m_TypeElement, c.m_Kind);
        EXPECT_EQ(loaded.m_Effects.size(), c.m_Effects) << c.m_Bonus << " " << c.m_Kind;
        EXPECT_FALSE(loaded.m_IsFading);
    }
}
