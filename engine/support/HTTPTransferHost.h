#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// What an HTTP transfer needs of the application: the demo recording, through
// which every change of a transfer's result passes so that a replay sees the
// same answers at the same update without touching the network. Without a host
// (tests, tools) transfers run alone and nothing is recorded.
class HTTPTransferHost {
public:
    virtual ~HTTPTransferHost() = default;

    // A demo is replayed: no socket is opened, results come from the recording.
    virtual bool IsReplayingHTTP() = 0;
    // The recorded result of the transfer with this id when it is due at this
    // update; false (and the recording untouched) when the next event is not it.
    virtual bool TakeRecordedHTTPResult(int32_t transferId, int32_t& result, std::string& content) = 0;
    // Records a changed result while a demo is recorded; does nothing otherwise.
    virtual void RecordHTTPResult(int32_t transferId, int32_t result, std::string const& content) = 0;

    static HTTPTransferHost* GetDefault();
    static void SetDefault(HTTPTransferHost* host);
};

}
