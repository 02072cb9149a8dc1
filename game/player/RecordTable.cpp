#include "game/player/RecordTable.h"

#include <loki/Singleton.h>

namespace kelvo {

CRecordTable::CRecord CRecordTable::CRecord::Placeholder()
{
    return {};
}
int32_t CRecordTable::CRecord::Save()
{
    return 0;
}
void CRecordTable::CRecord::Load(int32_t)
{
}
void CRecordTable::CRecord::RegisterSaveType()
{
}
void CRecordTable::CRecord::SetDate(uint64_t date)
{
    m_DateLow = static_cast<uint32_t>(date);
    m_DateHigh = static_cast<uint32_t>(date >> 32);
}

CRecordTable& CRecordTable::Instance()
{
    return Loki::SingletonHolder<CRecordTable>::Instance();
}

CRecordTable::CRecordTable()
{
    Reset();
}
void CRecordTable::Reset()
{
    m_Local.assign(kLocalCount, CRecord::Placeholder());
}
void CRecordTable::ClearLocal()
{
}
int32_t CRecordTable::AddGame(CProfile const&, int32_t, int32_t)
{
    return -1;
}
void CRecordTable::PruneSendQueue()
{
}
std::string CRecordTable::FormatLevelLabel(int32_t)
{
    return {};
}
int32_t CRecordTable::Save()
{
    return -1;
}
void CRecordTable::Load(int32_t)
{
}
void CRecordTable::RegisterSaveType()
{
}
std::string CRecordTable::GetFilePath()
{
    return {};
}

}
