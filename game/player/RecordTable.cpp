/*
 * Keeps the local best list, the server's daily and global tables, and the queue of finished games
 * still to be reported. AddGame puts a game into the queue and, if it ranks, into the local list,
 * and saves at once. StartSend copies both into a CRecordExchange and starts a worker, whose Send
 * posts them and parses the reply; ApplyExchange then takes a successful result into the tables.
 * The worker touches only the exchange, so the table's own members need no lock. Only the local
 * list, the last rank and the queue are written to disk.
 */
#include "game/player/RecordTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <loki/Singleton.h>

#include "engine/app/AppBase.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/PathHelpers.h"
#include "game/campaign/Campaign.h"
#include "game/core/app/Application.h"
#include "game/core/data/Base64.h"
#include "game/core/data/Constants.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveFile.h"
#include "game/core/text/LocalizedText.h"
#include "game/core/text/StringTable.h"
#include "game/core/text/TextUtilities.h"
#include "game/player/Profile.h"
#include "game/player/RecordExchange.h"
#include "game/player/SaveRows.h"
#include "platform/SystemTime.h"

namespace kelvo {

namespace {

    constexpr char const* kTableElement = "records";
    constexpr char const* kTableAttributes[] = { "local", "last_record", "send_records" };
    constexpr char const* kRecordElement = "record";
    // CRecord::Save and CRecord::Load list their values in exactly this order, so a column is
    // added or moved in all three together.
    constexpr char const* kRecordAttributes[] = { "name", "score", "sun_medal", "star_medal", "fish_medal", "crown",
        "sended", "date_low", "date_high", "generated", "level" };
    constexpr int32_t kLevelLabelString = 410;
    // How often the worker asks the transfer how far it is.
    constexpr auto kPollInterval = std::chrono::milliseconds(50);
    // The transfer's own limits never exceed these.
    constexpr int32_t kConnectLimit = 10000;
    // How long an aborted transfer may take to stop before it is left behind.
    constexpr auto kAbortGrace = std::chrono::seconds(2);

    // The exchange's request is posted and polled on its worker, where the
    // application's demo recording may not be touched: it goes past the
    // recording (a replay exchanges anew).
    class CUnrecordedTransfers : public Engine::HTTPTransferHost {
    public:
        // With no replay, no recorded result and nothing recorded, each request goes out for real.
        bool IsReplayingHTTP() override { return false; }
        bool TakeRecordedHTTPResult(int32_t, int32_t&, std::string&) override { return false; }
        void RecordHTTPResult(int32_t, int32_t, std::string const&) override { }
    };
    // It has no state, so one object serves every exchange.
    CUnrecordedTransfers g_UnrecordedTransfers;

    // The same finished game: the one sent is the one queued.
    bool SameGame(CRecordTable::CRecord const& first, CRecordTable::CRecord const& second)
    {
        // Flags such as m_Sended are left out, because they may change between the copy for the
        // exchange and the comparison. The date tells apart two games with equal name, score and
        // level.
        return first.m_Name == second.m_Name && first.m_Score == second.m_Score && first.m_Level == second.m_Level
            && first.GetDate() == second.GetDate();
    }

}

CRecordTable::CRecord CRecordTable::CRecord::Placeholder()
{
    std::string name;
    CConstants::Instance().GetString("records", "player", name);
    CRecord record;
    record.m_Name = CLocalizedText(name).GetResolved();
    // Marked as sent so that BuildTransferText skips the filler rows.
    record.m_Sended = true;
    record.m_Generated = true;
    return record;
}

// The date is kept as two 32-bit halves because the saved row holds it in two integer columns.
void CRecordTable::CRecord::SetDate(uint64_t date)
{
    m_DateLow = static_cast<uint32_t>(date);
    m_DateHigh = static_cast<uint32_t>(date >> 32);
}

int32_t CRecordTable::CRecord::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    std::string name;
    EncodeBase64(name, m_Name);
    // The halves are written as signed numbers and cast back on loading with the same bits:
    // 4294967295 is stored as -1 and read as 4294967295 again.
    return save::g_Writer->WriteRow(kRecordElement, name, m_Score, m_SunMedal, m_StarMedal, m_FishMedal, m_Crown,
        m_Sended, static_cast<int32_t>(m_DateLow), static_cast<int32_t>(m_DateHigh), m_Generated, m_Level);
}

void CRecordTable::CRecord::Load(int32_t row)
{
    if (!save::g_Reader)
        return;
    // Name and date go through locals, since the name is Base64 and the halves are signed in the
    // file; they reach the record only when the row was read.
    std::string name;
    int32_t dateLow = 0;
    int32_t dateHigh = 0;
    if (save::g_Reader->GetRow(kRecordElement, row, name, m_Score, m_SunMedal, m_StarMedal, m_FishMedal, m_Crown,
            m_Sended, dateLow, dateHigh, m_Generated, m_Level)
        == 0)
        return;
    DecodeBase64(m_Name, name.c_str());
    m_DateLow = static_cast<uint32_t>(dateLow);
    m_DateHigh = static_cast<uint32_t>(dateHigh);
}

void CRecordTable::CRecord::RegisterSaveType()
{
    save::RegisterType(
        kTypeId, nullptr,
        [](CXmlDataReader& reader) { save::DeclareColumns(reader, kRecordElement, kRecordAttributes); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kRecordElement, kRecordAttributes); });
}

CRecordTable& CRecordTable::Instance()
{
    // Made on the first call, which also reads the records file through the constructor, and
    // destroyed at program exit.
    return Loki::SingletonHolder<CRecordTable>::Instance();
}

CRecordTable::CRecordTable()
{
    // Reset comes first, because Load leaves alone whatever the file does not supply; without a
    // file the placeholders remain.
    Reset();
    Load(0);
}

CRecordTable::~CRecordTable()
{
    // Destroying a joinable std::thread ends the program, so the worker must be joined. The abort
    // before it keeps the wait short, as Send leaves a stuck transfer behind after kAbortGrace.
    if (m_Exchange)
        AbortSend(*m_Exchange);
    if (m_Worker.joinable())
        m_Worker.join();
}

// Fills all three tables with placeholders. The send queue is kept, and nothing is written to disk
// here.
void CRecordTable::Reset()
{
    CRecord const placeholder = CRecord::Placeholder();
    m_LastRecord = -1;
    m_Local.assign(kLocalCount, placeholder);
    m_Daily.assign(kServerCount, placeholder);
    m_Global.assign(kServerCount, placeholder);
}

void CRecordTable::ClearLocal()
{
    // The last rank pointed into the list being replaced. The server tables and the send queue
    // stay.
    m_LastRecord = -1;
    m_Local.assign(kLocalCount, CRecord::Placeholder());
}

std::string CRecordTable::FormatLevelLabel(int32_t levelNumber)
{
    // Locations have ten levels and both numbers start at 1: level 27 gives location 3, level 7,
    // and level 30 gives location 3, level 10. The number passed in must be at least 1.
    int32_t const location = (levelNumber - 1) / 10 + 1;
    int32_t const level = (levelNumber - 1) % 10 + 1;
    std::string const format = CStringTable::Instance().GetString(kLevelLabelString);
    // The format is data from the string table, and snprintf with conversions that do not fit its
    // arguments is undefined, so it is checked before use.
    if (!FormatConversionsAre(format, "ii")) {
        Engine::DebugPrint(
            "String %d is no format of two integers; the level label is plain\n", static_cast<int>(kLevelLabelString));
        return std::to_string(location) + "-" + std::to_string(level);
    }
    char label[256];
    std::snprintf(label, sizeof label, format.c_str(), location, level);
    return label;
}

// Records a finished game with the profile's present medal totals. The result is its place in the
// local list counted from 1, or -1 when it did not get in; the game is queued for the server
// either way.
int32_t CRecordTable::AddGame(CProfile const& profile, int32_t score, int32_t levelNumber)
{
    CRecord record;
    record.m_Name = profile.m_Name;
    record.m_Score = score;
    record.m_Level = FormatLevelLabel(levelNumber);
    record.m_Crown = profile.HasCrown();
    for (int32_t i = 0; i < CCampaign::GetLevelCount(); ++i) {
        // Each medal is one bit: 1 fish, 2 star, 4 sun. A level with flags 5 adds one to the fish
        // and one to the sun count.
        int32_t const medals = profile.GetLevelMedalFlags(i);
        record.m_StarMedal += (medals & 2) != 0;
        record.m_FishMedal += (medals & 1) != 0;
        record.m_SunMedal += (medals & 4) != 0;
    }
    record.SetDate(plat::GetSystemTimeAsFileTime());

    // upper_bound keeps the queue sorted and puts the new game behind those that rank equal.
    m_SendQueue.insert(std::upper_bound(m_SendQueue.begin(), m_SendQueue.end(), record, ScoreGreater), record);

    // An equal score goes below the older ones: with 900, 500, 500, 100 in the list, a new 500
    // gets place 4. Reaching the end means no place, and m_LastRecord then keeps its earlier
    // value.
    auto const place = std::upper_bound(m_Local.begin(), m_Local.end(), record, ScoreGreater);
    int32_t rank = -1;
    if (place != m_Local.end()) {
        // Worked out before the insert, which invalidates the iterator. The resize then drops the
        // row pushed off the end.
        m_LastRecord = static_cast<int32_t>(place - m_Local.begin()) + 1;
        rank = m_LastRecord;
        m_Local.insert(place, record);
        m_Local.resize(std::min(m_Local.size(), kLocalCount));
    }
    Save();
    return rank;
}

void CRecordTable::PruneSendQueue()
{
    for (auto record = m_SendQueue.begin(); record != m_SendQueue.end();) {
        uint64_t const now = plat::GetSystemTimeAsFileTime();
        uint64_t const stamp = record->GetDate();
        // This test has to come before the subtraction: the times are unsigned, so a stamp in the
        // future would wrap to a huge age and the game would be erased. Such a game is dated now
        // instead and gets a full day.
        if (stamp > now) {
            record->SetDate(now);
            ++record;
        } else if (now - stamp >= kOneDay) {
            record = m_SendQueue.erase(record);
        } else {
            ++record;
        }
    }
}

bool CRecordTable::IsOnlineAvailable()
{
    // The cast gives null when there is no application object or it is of another type. A negative
    // key counts as no key.
    auto const* application = dynamic_cast<CApplication*>(Engine::gAppBase);
    return application && !application->m_HighscoreUrl.empty() && application->m_HighscoreKey >= 0;
}

std::shared_ptr<CRecordExchange> CRecordTable::StartSend(std::string const& url, uint8_t key)
{
    // Waits for an earlier worker to end, since assigning to a std::thread that is still joinable
    // would end the program.
    if (m_Worker.joinable())
        m_Worker.join();
    // Pruning comes before the time stamp and the copies, so that the ages are counted from a
    // later moment and the copied dates equal the queue's, which ApplyExchange relies on to find
    // the games again.
    PruneSendQueue();
    auto exchange = std::make_shared<CRecordExchange>();
    exchange->m_Url = url;
    exchange->m_Key = key;
    exchange->m_TimeLimit = m_SendTimeLimit;
    exchange->m_Now = plat::GetSystemTimeAsFileTime();
    exchange->m_Queue = m_SendQueue;
    exchange->m_Local = m_Local;
    exchange->m_Transfer = std::make_unique<Engine::HTTPTransfer>(&g_UnrecordedTransfers);
    m_Exchange = exchange;
    // The lambda holds its own shared pointer, so the exchange lives until the worker is done even
    // if everyone else has dropped it. The state is stored last: whoever reads SUCCEEDED also sees
    // the finished tables.
    m_Worker = std::thread([this, exchange] {
        exchange->m_State.store(Send(*exchange) ? CRecordExchange::SUCCEEDED : CRecordExchange::FAILED);
    });
    return exchange;
}

bool CRecordTable::Send(CRecordExchange& exchange)
{
    std::string const text = BuildTransferText(exchange.m_Queue, exchange.m_Local, exchange.m_Now);
    std::string const encoded = EncodeTransferText(text, exchange.m_Key);

    // With a limit of 30000 ms, connecting may take 10000; with a limit of 5000 both are 5000.
    exchange.m_Transfer->SetTimeLimits(std::min(kConnectLimit, exchange.m_TimeLimit), exchange.m_TimeLimit);
    exchange.m_Transfer->Post(exchange.m_Url, "Data=" + encoded);
    // The whole exchange has its limit, whatever the transfer's own are; an
    // abort is noticed at the next poll, even one that came before the post.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(exchange.m_TimeLimit);
    bool givenUp = false;
    auto givenUpAt = deadline;
    int32_t code = 0;
    while ((code = exchange.m_Transfer->GetResultCode()) == Engine::HTTPTransfer::InProgress) {
        auto const now = std::chrono::steady_clock::now();
        // Aborts only once. After that the loop runs on until the transfer reports its end or the
        // grace time is over, so the call lasts roughly the time limit plus two seconds at most.
        if (!givenUp && (exchange.m_Abort.load() || now >= deadline)) {
            exchange.m_Transfer->Abort();
            givenUp = true;
            givenUpAt = now;
        }
        // A transfer stuck where it cannot notice the abort (a name lookup
        // that does not return) is left behind.
        if (givenUp && now >= givenUpAt + kAbortGrace)
            break;
        std::this_thread::sleep_for(kPollInterval);
    }

    std::string const reply = exchange.m_Transfer->GetContent();
    // A reply that arrives after giving up is not used. The parser runs only when the first two
    // conditions hold, so in the other cases the exchange's tables stay empty.
    bool const received = code == Engine::HTTPTransfer::Finished && !givenUp
        && ParseRecordReply(reply, exchange.m_Daily, exchange.m_Global);
    if (code == Engine::HTTPTransfer::Finished && !received)
        std::printf("The score server's reply is not a pair of record tables\n");
    std::fflush(stdout);
    return received;
}

void CRecordTable::AbortSend(CRecordExchange& exchange)
{
    // The flag is what Send checks at each poll, so an abort that comes before the post still
    // takes effect. The worker is not waited for; it stores the state itself when it ends.
    exchange.m_Abort.store(true);
    exchange.m_Transfer->Abort();
}

// Takes over a successful exchange. Games are matched by content and not by position, because
// AddGame may have changed both lists since the copies were made; a game queued in the meantime
// stays for the next exchange.
void CRecordTable::ApplyExchange(CRecordExchange const& exchange)
{
    for (CRecord const& sent : exchange.m_Queue) {
        auto const queued = std::find_if(
            m_SendQueue.begin(), m_SendQueue.end(), [&sent](CRecord const& record) { return SameGame(record, sent); });
        if (queued != m_SendQueue.end())
            m_SendQueue.erase(queued);
    }
    for (CRecord& record : m_Local) {
        bool const reported = std::any_of(exchange.m_Local.begin(), exchange.m_Local.end(),
            [&record](CRecord const& sent) { return SameGame(record, sent); });
        // Applies to every row that was in the copy, also to a player's lower rows, of which the
        // text carried only the best. They are not offered again later.
        if (reported)
            record.m_Sended = true;
    }
    auto fill = [](std::vector<CRecord>& table, std::vector<CRecord> const& received) {
        // The table keeps its size: surplus received rows are dropped, and when fewer arrive the
        // rows after them keep what they showed before.
        for (size_t i = 0; i < received.size() && i < table.size(); ++i) {
            CRecord& record = table[i];
            CRecord const& from = received[i];
            record.m_Name = from.m_Name;
            record.m_Score = from.m_Score;
            record.m_Level = from.m_Level;
            record.m_StarMedal = from.m_StarMedal;
            record.m_FishMedal = from.m_FishMedal;
            record.m_SunMedal = from.m_SunMedal;
            record.m_Crown = from.m_Crown;
            record.m_Generated = false;
        }
    };
    fill(m_Daily, exchange.m_Daily);
    fill(m_Global, exchange.m_Global);
    Save();
}

int32_t CRecordTable::Save()
{
    int32_t row = -1;
    bool const written = save::WriteSaveFile(GetFilePath(), [this, &row] {
        // The records' rows are written first, as the table's row refers to them. The row number
        // counts only if the file as a whole was written.
        std::vector<int32_t> const local = save::SaveEach(m_Local);
        std::vector<int32_t> const queue = save::SaveEach(m_SendQueue);
        row = save::g_Writer->WriteRow(kTableElement, local, m_LastRecord, queue);
    });
    return written ? row : -1;
}

void CRecordTable::Load(int32_t)
{
    std::vector<CRecord> local;
    std::list<CRecord> queue;
    int32_t lastRecord = -1;
    std::string error;
    bool const found = save::LoadSaveFile(
        GetFilePath(),
        [&] {
            // The callback may run a second time for the backup file, so rows from a first attempt
            // are thrown away.
            local.clear();
            queue.clear();
            std::string localRows;
            std::string queueRows;
            if (save::g_Reader->GetRow(kTableElement, 0, localRows, lastRecord, queueRows) != 0) {
                save::LoadEach(localRows, local, [] { return CRecord(); });
                save::LoadEach(queueRows, queue, [] { return CRecord(); });
            }
            // Everything needed has been copied into the locals by now, so the reader's rows can
            // go.
            save::g_Reader->Clear();
        },
        error);
    if (!found) {
        m_LastRecord = -1;
        return;
    }
    m_LastRecord = lastRecord;
    // An empty list in the file leaves the current rows in place. Otherwise a list of six gets
    // four placeholders, and one of twelve loses its last two.
    if (!local.empty()) {
        // The local table always has its ten places.
        local.resize(kLocalCount, CRecord::Placeholder());
        m_Local = std::move(local);
    }
    if (!queue.empty())
        m_SendQueue = std::move(queue);
    // Valid values are -1 for none and 1 up to kLocalCount. Ranks start at 1, so 0 is refused as
    // well.
    if (m_LastRecord < -1 || m_LastRecord > static_cast<int32_t>(kLocalCount) || m_LastRecord == 0)
        m_LastRecord = -1;
}

void CRecordTable::RegisterSaveType()
{
    save::RegisterType(
        kTypeId, nullptr, [](CXmlDataReader& reader) { save::DeclareColumns(reader, kTableElement, kTableAttributes); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kTableElement, kTableAttributes); });
    // The table's row refers to record rows, so both types have to be registered before a save or
    // load.
    CRecord::RegisterSaveType();
}

std::string CRecordTable::GetFilePath()
{
    return Engine::GetAppDataFolder() + "saves/records.xml";
}

}
