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

bool CConnectingWindow::TakeAcceptedAnswer()
{
    if (!m_Exchange || m_Exchange->m_State.load() != CRecordExchange::SUCCEEDED)
        return false;
    CRecordTable::Instance().ApplyExchange(*m_Exchange);
    m_Result = kSucceeded;
    return true;
}

void CConnectingWindow::Update()
{
    CStandardDialog::Update();
    if (m_Result != NoResult || TakeAcceptedAnswer())
        return;
    if (!m_Exchange || m_Exchange->m_State.load() == CRecordExchange::FAILED)
        m_Result = kFailed;
}

void CConnectingWindow::ButtonRelease(int id)
{
    int const decided = m_Result;
    CStandardDialog::ButtonRelease(id);
    if (m_Result == NoResult)
        return;
    // An answer taken before the press stands; so does one the server gave in
    // the frame of the press: the server has accepted those games, and taking
    // its answer keeps them from being sent again.
    if (decided != NoResult)
        m_Result = decided;
    else if (!TakeAcceptedAnswer())
        m_Result = kCancelled;
}

}
