/*
 * Writes a piece to the saved game as one row and rebuilds it from such a row. The image gets a
 * row of its own and the element keeps only that row's number, so the two are saved and loaded as
 * a pair. The column list feeds both schemas, and its order is that of the values in WriteRow and
 * GetRow: a new field has to go into all three at the same place.
 */
#include <string>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveLists.h"
#include "game/play/effects/BonusEffect.h"
#include "game/play/element/Element.h"

namespace kelvo {

namespace {

    char const kElement[] = "element";
    // "sacle_to" is spelled so in the saves.
    char const* const kColumns[] = { "id", "pos", "angle", "bonus", "is_rotating", "time_left", "f_angle", "is_tremble",
        "add_angle", "tremble_time", "tremble_time_left", "is_moving", "speed", "target_pos", "image", "rotate_sign",
        "type_element", "stop_change", "alpha", "is_scaling", "scale_time", "scale_time_left", "scale_from", "sacle_to",
        "flash_hint" };

}

int32_t CElement::Save()
{
    // With no open writer nothing is written, the image included, and the caller gets 0.
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    std::string hint;
    m_HintControl->GetHintState(hint);
    // Must run before the element's own row is written, because that row stores the number
    // returned here.
    int32_t const imageRow = m_Image.Save();
    return save::g_Writer->WriteRow(kElement, m_Type, m_Pos, m_Angle, m_Bonus.GetType(), m_IsRotating, m_TimeLeft,
        m_FAngle, m_IsTremble, m_AddAngle, m_TrembleTime, m_TrembleTimeLeft, m_IsMoving, m_Speed, m_TargetPos, imageRow,
        m_RotateSign, m_TypeElement, m_StopChange, m_Alpha, m_IsScaling, m_ScaleTime, m_ScaleTimeLeft, m_ScaleFrom,
        m_ScaleTo, hint);
}

void CElement::Load(int32_t row)
{
    // The reader is tested first because the row count is asked of it. Three rows allow the
    // numbers 0 to 2; a 3 throws.
    if (!save::g_Reader || !save::g_Reader->IsLoaded() || row < 0 || row >= save::g_Reader->GetRowCount(kElement))
        throw CDataError("The saved game names element row " + std::to_string(row) + ", which it does not hold");
    // These two come back as plain numbers and become objects further down: the image through its
    // own Load, the bonus as a new CBonus tied to this piece.
    int32_t bonus = 0;
    int32_t imageRow = 0;
    std::string hint;
    save::g_Reader->GetRow(kElement, row, m_Type, m_Pos, m_Angle, bonus, m_IsRotating, m_TimeLeft, m_FAngle,
        m_IsTremble, m_AddAngle, m_TrembleTime, m_TrembleTimeLeft, m_IsMoving, m_Speed, m_TargetPos, imageRow,
        m_RotateSign, m_TypeElement, m_StopChange, m_Alpha, m_IsScaling, m_ScaleTime, m_ScaleTimeLeft, m_ScaleFrom,
        m_ScaleTo, hint);
    save::RefuseNonFinite(
        { m_Pos.m_X, m_Pos.m_Y, m_TimeLeft, m_FAngle, m_AddAngle, m_TrembleTime, m_TrembleTimeLeft, m_Speed.m_X,
            m_Speed.m_Y, m_TargetPos.m_X, m_TargetPos.m_Y, m_ScaleTimeLeft, m_ScaleFrom, m_ScaleTo },
        std::string(kElement) + " " + std::to_string(row));
    // A piece whose type the catalogue lacks could never be drawn or placed:
    // the saved game is refused now rather than failing in play.
    if (!GetElementType(m_Type)) {
        throw CDataError(save::g_Reader->GetSourceName() + ": saved element " + std::to_string(row)
            + " has the unknown type " + std::to_string(m_Type));
    }
    SetAngle(m_Angle);
    // The control is placed before its hint comes back, which brings its own
    // anchor; scripts asking where the piece is get the loaded place.
    SetPos(m_Pos);
    m_Image.Load(imageRow);
    m_Bonus = CBonus(this, bonus);
    TakeTypeImages();
    BuildGroupPool();
    // NONE and kRandom get no effect. The test needs the bonus just built, not the one the piece
    // had before loading.
    if (m_Bonus.GetType() != CBonus::NONE && m_Bonus.GetType() != CBonus::kRandom)
        AddEffect(std::make_shared<element_effects::CBonusEffect>(*this));
    AttachKindEffects();
    m_HintControl->ShowHint(hint);
}

void CElement::DeclareWriterSchema(CXmlDataWriter& writer)
{
    writer.DefineElement(kElement);
    for (char const* column : kColumns)
        writer.DefineAttribute(kElement, column);
}

void CElement::DeclareReaderSchema(CXmlDataReader& reader)
{
    reader.DefineTable(kElement);
    for (char const* column : kColumns)
        reader.DefineColumn(kElement, column, "");
}

void CElement::RegisterSaveType()
{
    save::RegisterType(kTypeId, nullptr, &DeclareReaderSchema, &DeclareWriterSchema);
}

}
