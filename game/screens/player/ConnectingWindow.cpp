#include "game/screens/player/ConnectingWindow.h"

#include "engine/app/AppBase.h"
#include "game/core/app/Application.h"
#include "game/player/RecordExchange.h"
#include "game/player/RecordTable.h"

namespace kelvo {

CConnectingWindow::CConnectingWindow()
    : CStandardDialog("connecting", false)
{
    auto const* application = dynamic_cast<CApplication*>(Engine::gAppBase);
    if (application && CRecordTable::IsOnlineAvailable()) {
        m_Exchange = CRecordTable::Instance().StartSend(
            application->m_HighscoreUrl, static_cast<uint8_t>(application->m_HighscoreKey));
    }
}

CConnectingWindow::~CConnectingWindow()
{
    if (m_Exchange && m_Exchange->m_State.load() == CRecordExchange::RUNNING)
        CRecordTable::Instance().AbortSend(*m_Exchange);
}

void CConnectingWindow::Update()
{
    CStandardDialog::Update();
    if (m_Result != NoResult)
        return;
    int32_t const state = m_Exchange ? m_Exchange->m_State.load() : static_cast<int32_t>(CRecordExchange::FAILED);
    if (state == CRecordExchange::SUCCEEDED) {
        CRecordTable::Instance().ApplyExchange(*m_Exchange);
        m_Result = kSucceeded;
    } else if (state == CRecordExchange::FAILED) {
        m_Result = kFailed;
    }
}

void CConnectingWindow::ButtonRelease(int id)
{
    CStandardDialog::ButtonRelease(id);
    if (m_Result != NoResult)
        m_Result = kCancelled;
}

}
