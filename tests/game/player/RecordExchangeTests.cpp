// The exchange of the records with a score server on 127.0.0.1: what the
// request carries, which replies fill the tables and which leave everything as
// it was, and that nothing is lost when the dialog or the table goes first.
#include <chrono>
#include <thread>

#include "game/player/RecordExchange.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/game/player/ScoreServer.h"

using kelvo::CRecordExchange;
using kelvo::CRecordTable;
using Record = CRecordTable::CRecord;

namespace {

constexpr uint8_t kKey = 0x5A;
// One second in the time stamps' 100-nanosecond units.
constexpr uint64_t kSecond = 10000000ull;

// A reply body: the daily and then the global table, the records named after
// the prefix and numbered from 1, scores counting down from 1000.
std::string Tables(int daily, int global)
{
    std::string body;
    auto table = [&body](int count, char const* prefix) {
        body += std::to_string(count) + "\n";
        for (int i = 1; i <= count; ++i) {
            body += std::string(prefix) + std::to_string(i) + "\n" + std::to_string(1000 - i) + "\n1-"
                + std::to_string(i) + "\n3\n2\n1\n" + (i == 1 ? "1" : "0") + "\n";
        }
    };
    table(daily, "day");
    table(global, "ever");
    return body;
}

class Exchange : public PlayerTest {
protected:
    Exchange() { m_Table.m_SendTimeLimit = 2000; }

    Record Game(std::string const& name, int32_t score, uint64_t age, bool sent = false)
    {
        Record record;
        record.m_Name = name;
        record.m_Score = score;
        record.m_Level = "1-3";
        record.m_StarMedal = 2;
        record.m_FishMedal = 1;
        record.m_SunMedal = 0;
        record.m_Crown = score > 400;
        record.m_Sended = sent;
        record.SetDate(s_Now - age);
        return record;
    }

    // Runs one exchange to its end as the connecting dialog does and takes its
    // result over when it succeeded.
    static int32_t Run(CRecordTable& table, std::string const& url)
    {
        std::shared_ptr<CRecordExchange> exchange = table.StartSend(url, kKey);
        return Finish(table, *exchange);
    }

    static int32_t Finish(CRecordTable& table, CRecordExchange const& exchange)
    {
        auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (exchange.m_State.load() == CRecordExchange::RUNNING && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        int32_t const state = exchange.m_State.load();
        if (state == CRecordExchange::SUCCEEDED)
            table.ApplyExchange(exchange);
        return state;
    }

    // Two queued games (90 s and 59 s old) and a local table of Anna twice,
    // unsent, and Ben once, sent.
    void FillTable()
    {
        m_Table.m_SendQueue = { Game("Anna", 500, 90 * kSecond), Game("Ben", 200, 59 * kSecond) };
        m_Table.m_Local[0] = Game("Anna", 500, 90 * kSecond);
        m_Table.m_Local[1] = Game("Anna", 300, 3600 * kSecond);
        m_Table.m_Local[2] = Game("Ben", 200, 59 * kSecond, true);
    }

    // What the tests compare to see that nothing changed.
    std::string State() const
    {
        std::string state;
        for (Record const& record : m_Table.m_SendQueue)
            state += "queue " + record.m_Name + " " + std::to_string(record.m_Score) + "\n";
        for (Record const& record : m_Table.m_Local)
            state += "local " + record.m_Name + (record.m_Sended ? " sent\n" : "\n");
        for (Record const& record : m_Table.m_Daily)
            state += "daily " + record.m_Name + "\n";
        for (Record const& record : m_Table.m_Global)
            state += "global " + record.m_Name + "\n";
        return state;
    }

    CRecordTable& m_Table = CRecordTable::Instance();
    ScoreServer m_Server{ kKey };
};

}

TEST_F(Exchange, TheRequestCarriesTheQueueAndEachPlayersBestUnsentRecord)
{
    FillTable();
    m_Server.Answer(ScoreServer::Ok(Tables(0, 0)));
    ASSERT_EQ(Run(m_Table, m_Server.Url()), CRecordExchange::SUCCEEDED);
    ASSERT_EQ(m_Server.Texts().size(), 1u);
    // Ages 90 s -> 1 minute, 59 s -> 0; Anna once, with her better record.
    EXPECT_EQ(m_Server.Texts()[0],
        "2\n"
        "Anna\n500\n1-3\n2\n1\n0\n1\n1\n"
        "Ben\n200\n1-3\n2\n1\n0\n0\n0\n"
        "1\n"
        "Anna\n500\n1-3\n2\n1\n0\n1\n");
    std::string const request = m_Server.Requests()[0];
    EXPECT_EQ(request.rfind("POST /scores HTTP/1.0\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\n\r\nData="), std::string::npos);
}

TEST_F(Exchange, NothingToReportStillSendsTwoZeroLines)
{
    m_Server.Answer(ScoreServer::Ok(Tables(2, 1)));
    ASSERT_EQ(Run(m_Table, m_Server.Url()), CRecordExchange::SUCCEEDED);
    EXPECT_EQ(m_Server.Texts()[0], "0\n0\n");
    EXPECT_EQ(m_Table.m_Daily[1].m_Name, "day2");
    EXPECT_EQ(m_Table.m_Global[0].m_Name, "ever1");
}

TEST_F(Exchange, TheBodyIsXoredBase64WithItsPlusSignsEscaped)
{
    // 0xFB 0xEF are "++8=" in Base64; 0xFF 0xFF 0xFF are "////".
    std::string text = { static_cast<char>(0xFB ^ kKey), static_cast<char>(0xEF ^ kKey) };
    EXPECT_EQ(kelvo::EncodeTransferText(text, kKey), "%2B%2B8=");
    text = std::string(3, static_cast<char>(0xFF ^ kKey));
    EXPECT_EQ(kelvo::EncodeTransferText(text, kKey), "////");
    // Long texts keep the encoder's line breaks.
    std::string const encoded = kelvo::EncodeTransferText(std::string(60, 'a'), kKey);
    EXPECT_EQ(encoded.substr(64, 2), "\r\n");
    EXPECT_EQ(kelvo::DecodeTransferText(encoded, kKey), std::string(60, 'a'));
}

TEST_F(Exchange, ControlCharactersLeaveNamesAndLabels)
{
    Record game = Game("An\nna\r", 500, 0);
    game.m_Level = "1-\t3";
    m_Table.m_SendQueue = { game };
    m_Server.Answer(ScoreServer::Ok("1\nE\x01ve\nx\n\x7f"
                                    "2-1\n0\n0\n0\n0\n0\n"));
    ASSERT_EQ(Run(m_Table, m_Server.Url()), CRecordExchange::SUCCEEDED);
    EXPECT_EQ(m_Server.Texts()[0], "1\nAnna\n500\n1-3\n2\n1\n0\n1\n0\n0\n");
    EXPECT_EQ(m_Table.m_Daily[0].m_Name, "Eve");
    EXPECT_EQ(m_Table.m_Daily[0].m_Level, "2-1");
}

TEST_F(Exchange, AWellFormedReplyEmptiesTheQueueMarksTheLocalTableAndFillsTheTables)
{
    std::string const body = Tables(3, 100);
    std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (size_t at = 0; at < body.size(); at += 500) {
        std::string const piece = body.substr(at, 500);
        char size[16];
        std::snprintf(size, sizeof size, "%zx", piece.size());
        chunked += std::string(size) + "\r\n" + piece + "\r\n";
    }
    chunked += "0\r\n\r\n";
    struct Case {
        char const* m_Name;
        std::string m_Answer;
    } const cases[] = {
        { "sized", ScoreServer::Ok(body) },
        { "chunked", chunked },
        { "unsized, to the close", "HTTP/1.0 200 OK\r\n\r\n" + body },
        { "lines ended by CR LF", ScoreServer::Ok([&body] {
             std::string crlf;
             for (char c : body)
                 crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return crlf;
         }()) },
    };
    for (Case const& c : cases) {
        m_Table.Reset();
        FillTable();
        m_Server.Answer(c.m_Answer);
        ASSERT_EQ(Run(m_Table, m_Server.Url()), CRecordExchange::SUCCEEDED) << c.m_Name;
        EXPECT_TRUE(m_Table.m_SendQueue.empty()) << c.m_Name;
        EXPECT_TRUE(m_Table.m_Local[0].m_Sended && m_Table.m_Local[1].m_Sended) << c.m_Name;
        // Three daily records arrived: the rest keep their placeholders.
        EXPECT_EQ(m_Table.m_Daily[2].m_Name, "day3") << c.m_Name;
        EXPECT_EQ(m_Table.m_Daily[2].m_Level, "1-3") << c.m_Name;
        EXPECT_EQ(m_Table.m_Daily[2].m_Score, 997) << c.m_Name;
        EXPECT_FALSE(m_Table.m_Daily[2].m_Generated) << c.m_Name;
        EXPECT_TRUE(m_Table.m_Daily[3].m_Generated) << c.m_Name;
        EXPECT_TRUE(m_Table.m_Daily[0].m_Crown) << c.m_Name;
        EXPECT_EQ(m_Table.m_Global[99].m_Name, "ever100") << c.m_Name;
    }
    // The table is saved: the queue is gone from the file too.
    CRecordTable reloaded;
    EXPECT_TRUE(reloaded.m_SendQueue.empty());
    EXPECT_TRUE(reloaded.m_Local[1].m_Sended);
}

TEST_F(Exchange, EveryOtherReplyFailsAndChangesNothing)
{
    std::string oversized = Tables(1, 0);
    oversized += std::string(600 * 1024, '\n');
    // The second record lacks its level line: the global count is read as its
    // crown, and then no count follows.
    std::string shortRecord = Tables(2, 0);
    shortRecord.erase(shortRecord.find("1-2\n"), 4);
    std::string line257 = Tables(1, 0);
    line257.replace(line257.find("day1"), 4, std::string(257, 'x'));
    struct Case {
        char const* m_Name;
        std::string m_Answer;
    } const cases[] = {
        { "404", "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\n0\n" },
        { "500", "HTTP/1.1 500 Oops\r\n\r\n" + Tables(1, 1) },
        { "an error page", ScoreServer::Ok("<html>Sorry</html>\n") },
        { "letters for a count", ScoreServer::Ok("two\n" + Tables(0, 0)) },
        { "a signed count", ScoreServer::Ok("+1" + Tables(1, 0).substr(1)) },
        { "a record short", ScoreServer::Ok(shortRecord) },
        { "no global table", ScoreServer::Ok(Tables(1, 0).substr(0, Tables(1, 0).size() - 2)) },
        { "101 records", ScoreServer::Ok(Tables(101, 0)) },
        { "more than 512 KiB", ScoreServer::Ok(oversized) },
        { "a line of 257 bytes", ScoreServer::Ok(line257) },
        { "lines after the tables", ScoreServer::Ok(Tables(1, 1) + "surprise\n") },
        { "closed without an answer", "" },
        { "empty", ScoreServer::Ok("") },
    };
    FillTable();
    m_Table.Save();
    std::string const saved = Unscrambled(Saves() / "records.xml");
    std::string const before = State();
    for (Case const& c : cases) {
        m_Server.Answer(c.m_Answer);
        EXPECT_EQ(Run(m_Table, m_Server.Url()), CRecordExchange::FAILED) << c.m_Name;
        EXPECT_TRUE(State() == before) << c.m_Name;
    }
    EXPECT_EQ(Unscrambled(Saves() / "records.xml"), saved);
}

TEST_F(Exchange, ASilentServerFailsAtTheLimit)
{
    FillTable();
    std::string const before = State();
    m_Table.m_SendTimeLimit = 300;
    m_Server.Answer("", 0, true);
    auto const start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(m_Table, m_Server.Url()), CRecordExchange::FAILED);
    auto const took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(300));
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_EQ(State(), before);
}

TEST_F(Exchange, AnAbortedExchangeFailsSoonAndChangesNothing)
{
    FillTable();
    std::string const before = State();
    m_Server.Answer("", 0, true);
    std::shared_ptr<CRecordExchange> exchange = m_Table.StartSend(m_Server.Url(), kKey);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto const start = std::chrono::steady_clock::now();
    m_Table.AbortSend(*exchange);
    EXPECT_EQ(Finish(m_Table, *exchange), CRecordExchange::FAILED);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(State(), before);
}

TEST_F(Exchange, ASlowReplyOutlivesBothTheDialogAndTheTable)
{
    m_Server.Answer(ScoreServer::Ok(Tables(1, 1)), 300);
    std::shared_ptr<CRecordExchange> exchange;
    {
        CRecordTable table;
        exchange = table.StartSend(m_Server.Url(), kKey);
        // The dialog lets go of its exchange; the table goes while the server
        // still thinks. Its destructor ends and awaits the worker.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(exchange->m_State.load(), CRecordExchange::FAILED);
    EXPECT_EQ(exchange.use_count(), 1);
}

TEST_F(Exchange, AQueueSavedWhileTheServerIsDownIsSentAfterARestart)
{
    kelvo::CProfile& anna = AddCurrent("Anna");
    m_Table.AddGame(anna, 700, 4);
    m_Table.AddGame(anna, 900, 5);
    // The server is gone: nothing listens on its port any more.
    std::string url;
    {
        ScoreServer gone(kKey);
        url = gone.Url();
    }
    EXPECT_EQ(Run(m_Table, url), CRecordExchange::FAILED);
    ASSERT_EQ(m_Table.m_SendQueue.size(), 2u);

    // A new run reads the queue that AddGame saved.
    CRecordTable reloaded;
    ASSERT_EQ(reloaded.m_SendQueue.size(), 2u);
    m_Server.Answer(ScoreServer::Ok(Tables(1, 1)));
    ASSERT_EQ(Run(reloaded, m_Server.Url()), CRecordExchange::SUCCEEDED);
    std::string const text = m_Server.Texts()[0];
    EXPECT_EQ(
        text.substr(0, text.find("\n1\nAnna")), "2\nAnna\n900\n1-5\n0\n0\n0\n0\n0\nAnna\n700\n1-4\n0\n0\n0\n0\n0");
    EXPECT_TRUE(reloaded.m_SendQueue.empty());
    EXPECT_TRUE(CRecordTable().m_SendQueue.empty());
}
