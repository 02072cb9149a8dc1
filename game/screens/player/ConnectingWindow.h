#pragma once

#include <cstdint>
#include <memory>

#include "game/core/windows/StandardDialog.h"

namespace kelvo {

class CRecordExchange;

// The modal dialog "connecting" shown while the records are exchanged with the
// score server. It starts the exchange when it is made and ends with result 0
// when the exchange succeeded (its tables are taken over first), 1 when it
// failed, and kCancelled when a button of its description closed it before the
// exchange succeeded. Closing it in any way before the exchange has finished
// aborts the exchange.
class CConnectingWindow : public CStandardDialog {
public:
    static constexpr int32_t kSucceeded = 0;
    static constexpr int32_t kFailed = 1;
    static constexpr int32_t kCancelled = BUTTON_CENTER;

    // The application's high-score address and key; without an application,
    // or with no address or key, the dialog fails at its first update.
    CConnectingWindow();
    ~CConnectingWindow() override;

    void Update() override;
    // Every button cancels, unless the exchange has already succeeded.
    void ButtonRelease(int id) override;

    std::shared_ptr<CRecordExchange> m_Exchange;

private:
    // Takes over the tables of an exchange that succeeded and decides the
    // result; false while it has not.
    bool TakeAcceptedAnswer();
};

}
