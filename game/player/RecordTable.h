#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/core/save/SaveObject.h"

namespace kelvo {

class CProfile;
class CRecordExchange;

// The high-score table: the best ten games played here (the local table), the
// games not yet reported to the score server (the send queue, best first), and
// the server's daily and all-time tables. The local table and the queue are
// kept in saves/records.xml in the per-user data folder.
class CRecordTable : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 2000;
    static constexpr size_t kLocalCount = 10;
    static constexpr size_t kServerCount = 100;
    // One day in the time stamps' 100-nanosecond units.
    static constexpr uint64_t kOneDay = 864000000000ull;

    // One finished game ("record").
    class CRecord : public save::CSaveObject {
    public:
        static constexpr int32_t kTypeId = 2001;

        // The placeholder of an empty place: the name is the constant "player"
        // of group "records" with its string references resolved.
        static CRecord Placeholder();

        // Appends one "record" row and returns its index; 0 with no open writer.
        int32_t Save() override;
        void Load(int32_t row) override;
        static void RegisterSaveType();

        // The time stamp as one number: 100-nanosecond units since 1601 (UTC).
        uint64_t GetDate() const { return static_cast<uint64_t>(m_DateHigh) << 32 | m_DateLow; }
        void SetDate(uint64_t date);

        std::string m_Name;
        int32_t m_Score = 0;
        // "<location>-<level>" as string 410 formats it.
        std::string m_Level;
        bool m_Crown = false;
        // Campaign levels in which the profile held each medal.
        int32_t m_StarMedal = 0;
        int32_t m_FishMedal = 0;
        int32_t m_SunMedal = 0;
        bool m_Sended = false;
        uint32_t m_DateLow = 0;
        uint32_t m_DateHigh = 0;
        // A placeholder, not a played game.
        bool m_Generated = false;
    };

    static CRecordTable& Instance();

    // Ten placeholders, then the file.
    CRecordTable();
    // Aborts a running exchange and waits for its worker.
    ~CRecordTable() override;
    CRecordTable(CRecordTable const&) = delete;
    CRecordTable& operator=(CRecordTable const&) = delete;

    // Every place of the local, daily and global tables becomes a placeholder;
    // the queue stays.
    void Reset();
    // The local table becomes ten placeholders (saved with the next Save).
    void ClearLocal();
    // Queues the finished game and enters it into the local table: its 1-based
    // place there, or -1 when it does not enter (a tie ranks below). The table
    // is saved at once, so a crash neither loses nor resends the game.
    int32_t AddGame(CProfile const& profile, int32_t score, int32_t levelNumber);
    // Drops queued games a day old or older; a stamp in the future becomes now.
    void PruneSendQueue();
    // The label of a 1-based level number: string 410 with the location and
    // the level within it, "<location>-<level>" when the text is no format of
    // exactly two integers.
    static std::string FormatLevelLabel(int32_t levelNumber);

    // Whether the application names a score server and the key of its
    // submissions: only then are there online tables.
    static bool IsOnlineAvailable();
    // Starts an exchange with the score server at the address, under the key,
    // on a worker thread: prunes the queue, then hands the worker copies of
    // the queue and the local table. The exchange's state tells when it is
    // done; ApplyExchange then takes its result over. A previous worker is
    // awaited first.
    std::shared_ptr<CRecordExchange> StartSend(std::string const& url, uint8_t key);
    // The exchange itself, on the worker thread: posts the queue and the best
    // unsent local records, waits for the reply (within the exchange's time
    // limit, until it is aborted) and reads it whole into the exchange. True
    // when the server answered with well-formed tables.
    bool Send(CRecordExchange& exchange);
    // Ends a running exchange: its worker fails soon after.
    void AbortSend(CRecordExchange& exchange);
    // After a successful exchange, on the main thread: the sent games leave the
    // queue, the local records are marked as reported, the received records
    // fill the daily and global tables from the top, and the table is saved.
    void ApplyExchange(CRecordExchange const& exchange);

    // Writes saves/records.xml: the "records" row's index (0), or -1 when the
    // file was not written (the old file stays).
    int32_t Save() override;
    // Reads saves/records.xml. A damaged file is kept as ".bad" and its backup
    // read; without either the table keeps what it held and the last-record
    // rank is -1. The loaded local table is padded with placeholders or cut
    // to ten.
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void RegisterSaveType();

    // The records file in the per-user data folder.
    static std::string GetFilePath();
    // Records sort by score, highest first.
    static bool ScoreGreater(CRecord const& first, CRecord const& second) { return first.m_Score > second.m_Score; }

    std::vector<CRecord> m_Local;
    std::vector<CRecord> m_Daily;
    std::vector<CRecord> m_Global;
    std::list<CRecord> m_SendQueue;
    // The 1-based place of the latest game that entered the local table; -1
    // when there is none.
    int32_t m_LastRecord = -1;
    // How long an exchange may take in all, in ms; the tests shorten it.
    int32_t m_SendTimeLimit = 30000;

private:
    std::thread m_Worker;
    // The latest exchange, for the destructor to abort.
    std::shared_ptr<CRecordExchange> m_Exchange;
};

}
