#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/HTTPTransfer.h"
#include "game/player/RecordTable.h"

namespace kelvo {

// One exchange with the score server, shared by the connecting dialog (main
// thread) and the submission's worker. The main thread fills the copies of the
// queue and the local table before the worker starts; the worker reads only
// them, writes only the received tables and then the state, once. Whoever holds
// the exchange last frees it, so the worker never writes into a dialog that is
// gone.
class CRecordExchange {
public:
    enum State : int32_t { RUNNING = -1, FAILED = 0, SUCCEEDED = 1 };

    std::string m_Url;
    uint8_t m_Key = 0;
    // The system time at the start, after the queue was pruned.
    uint64_t m_Now = 0;
    // The whole exchange may take this long (ms) before it is given up.
    int32_t m_TimeLimit = 30000;
    std::list<CRecordTable::CRecord> m_Queue;
    std::vector<CRecordTable::CRecord> m_Local;
    // The server's tables as the reply gave them (at most 100 records each).
    std::vector<CRecordTable::CRecord> m_Daily;
    std::vector<CRecordTable::CRecord> m_Global;
    // The request, made on the main thread and posted and polled by the
    // worker; it bypasses the demo recording, which belongs to the main thread.
    std::unique_ptr<Engine::HTTPTransfer> m_Transfer;
    std::atomic<int32_t> m_State{ RUNNING };
    // Set by the main thread to end the exchange early (the dialog closed).
    std::atomic<bool> m_Abort{ false };
};

// The transfer text: the queued games with their ages in minutes at now, then
// each player's best local record not yet reported, a name once.
std::string BuildTransferText(
    std::list<CRecordTable::CRecord> const& queue, std::vector<CRecordTable::CRecord> const& local, uint64_t now);
// The request body's value: the text XORed with the key, in Base64 with its
// line breaks, each "+" escaped as "%2B".
std::string EncodeTransferText(std::string const& text, uint8_t key);
// The text back from EncodeTransferText's output, as the server reads it.
std::string DecodeTransferText(std::string const& encoded, uint8_t key);

// Reads a whole reply: a count (0 to 100, digits only) and seven lines a record
// for the daily table, then the same for the global table, nothing after them.
// Lines end with a line feed (a carriage return before it is dropped), are at
// most 256 bytes and the reply at most 512 KiB. False, with the tables
// untouched, for anything else.
bool ParseRecordReply(
    std::string const& reply, std::vector<CRecordTable::CRecord>& daily, std::vector<CRecordTable::CRecord>& global);

}
