// The records window and its scroll bar over the front end's application:
// the highlighted row, the tab scrolled to the player's record, one exchange
// for both online tabs, the failure and cancel paths, and the clear button.
#include <chrono>
#include <memory>
#include <thread>

#include "engine/graphics/Graphics.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/StandardDialog.h"
#include "game/player/RecordExchange.h"
#include "game/screens/player/ConnectingWindow.h"
#include "game/screens/player/RecordsWindow.h"
#include "game/screens/player/VerticalScrollbar.h"
#include "platform/SystemTime.h"
#include "tests/game/core/RecordingImage.h"
#include "tests/game/player/ScoreServer.h"
#include "tests/game/screens/FrontEndFixture.h"

using kelvo::CConnectingWindow;
using kelvo::CRecordsWindow;
using kelvo::CRecordTable;
using kelvo::CVerticalScrollbar;

namespace {

// The window's requests and the test server must use the same key, because the body is XORed with
// it.
constexpr uint8_t kKey = 7;

// What a scroll bar reports.
class ScrollRecorder : public Engine::ScrollListener {
public:
    // The id is ignored, as each recorder listens to a single bar. The last value is the latest
    // report.
    void ScrollPositionChanged(int id, double value) override { m_Values.push_back(value); }
    std::vector<double> m_Values;
};

// Stands in for the modal loop. A button press in the records window reaches RunModal through
// s_RunModal, which notes the dialog's header, drives or answers the dialog and returns its
// result, so the window carries on within the same ButtonRelease call.
class RecordsTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        // The skin's pictures: arrows of 24 x 24, a thumb 20 high, and the rest.
        struct {
            char const* m_Id;
            int m_Width;
            int m_Height;
        } const pictures[] = {
            { "IMAGE_GUI_RECORDS_SCROLL_THUMB", 24, 20 },
            { "IMAGE_GUI_RECORDS_SCROLL_BASE", 24, 48 },
            { "IMAGE_GUI_RECORDS_SCROLL_UP", 24, 24 },
            { "IMAGE_GUI_RECORDS_SCROLL_UP_OVER", 24, 24 },
            { "IMAGE_GUI_RECORDS_SCROLL_UP_PRESS", 24, 24 },
            { "IMAGE_GUI_RECORDS_SCROLL_DOWN", 24, 24 },
            { "IMAGE_GUI_RECORDS_SCROLL_DOWN_OVER", 24, 24 },
            { "IMAGE_GUI_RECORDS_SCROLL_DOWN_PRESS", 24, 24 },
            { "IMAGE_GUI_RECORDS_BOOKMARK_ACTIVE", 120, 36 },
            { "IMAGE_GUI_RECORDS_BOOKMARK_NORMAL", 120, 36 },
            { "IMAGE_GUI_RECORDS_BOOKMARK_OVER", 120, 36 },
        };
        std::string manifest = "<ResourceManifest><Resources id=\"Records\">";
        // Each picture is written under its own id, and the manifest names that id as the path.
        // The sizes matter: the scroll bar tests count on arrows 24 high and a thumb 20 high.
        for (auto const& [id, width, height] : pictures) {
            ImageLib::WritePNG(m_Scratch.Path(std::string(id) + ".png").c_str(),
                ImageTest::MakeImage(width, height, [](int, int) { return 0xFF808080u; }).get());
            manifest += std::string("<Image id=\"") + id + "\" path=\"" + id + "\"/>";
        }
        manifest += "<Sound id=\"SOUND_CONNECTION_ERROR\" path=\"volume_sample\"/></Resources></ResourceManifest>";
        m_Scratch.Write("records.xml", manifest);
        ASSERT_TRUE(m_App->m_ResourceManager->ParseResourcesFile("records.xml"));
        ASSERT_TRUE(m_App->m_ResourceManager->LoadResources("Records"));

        // YellowRows relies on the row start of 160 and the line space of 36; change them together
        // with it.
        CRecordsWindow::ReadConstants({ { "name_start_pos", "60 160" }, { "level_start_pos", "330 160" },
            { "score_start_pos", "470 160" }, { "line_space", "36" }, { "font", "FONT_DEFAULT" },
            { "bookmark_offset", "8" }, { "star_count_pos", "522 160" }, { "fish_count_pos", "592 160" },
            { "sun_count_pos", "662 160" }, { "scroll_pos", "712 130" }, { "scroll_size", "24 348" } });
        CRecordTable& table = CRecordTable::Instance();
        // The table is a single instance that outlives a test, so its rows, queue and time limit
        // are all set anew here.
        table.Reset();
        table.m_SendQueue.clear();
        table.m_SendTimeLimit = 3000;
        // The static hook captures this fixture, so TearDown has to clear it before the fixture is
        // gone.
        CRecordsWindow::s_RunModal = [this](Engine::Dialog* dialog) { return RunModal(dialog); };
    }

    void TearDown() override
    {
        CRecordsWindow::s_RunModal = nullptr;
        FrontEndTest::TearDown();
    }

    // The connecting dialog runs its updates until it has a result (pressing
    // its cancel button first when asked); the other dialogs answer m_Answer.
    int32_t RunModal(Engine::Dialog* dialog)
    {
        // The caller hands the dialog over; the owner frees it on every return below.
        std::unique_ptr<Engine::Dialog> owned(dialog);
        m_Shown.push_back(dialog->m_DialogHeader);
        // Only the connecting dialog has work to wait for. For the others m_Answer is the button's
        // result, as with 0 for "Clear" and 1 for "Keep".
        auto* connecting = dynamic_cast<CConnectingWindow*>(dialog);
        if (!connecting)
            return m_Answer;
        // The press comes before the first update, so the dialog has not yet taken in any answer
        // from the server.
        if (m_Cancel)
            connecting->ButtonRelease(kelvo::CStandardDialog::BUTTON_CENTER);
        // When the ten seconds run out, NoResult is returned, so a stuck exchange fails the test's
        // checks instead of hanging it.
        auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (connecting->m_Result == Engine::DialogBase::NoResult && std::chrono::steady_clock::now() < until) {
            // The worker runs on its own thread, and the dialog learns of its end only in Update;
            // the sleep leaves the worker time to run.
            connecting->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return connecting->m_Result;
    }

    void UseServer(std::string const& url)
    {
        // Call this before creating the window, whose constructor decides from the address and the
        // key whether there are online tabs.
        m_App->m_HighscoreUrl = url;
        m_App->m_HighscoreKey = kKey;
    }

    // The ranks drawn yellow, read off the colours of the rows' text.
    std::vector<int> YellowRows(CRecordsWindow& window)
    {
        // Draws into an image that records each call with its colour and destination, so the
        // highlight can be read without comparing pixels.
        RecordingImage target(1024, 768);
        Engine::Graphics g(&target);
        window.Draw(&g);
        std::vector<int> rows;
        for (RecordingImage::Call const& call : target.m_Calls) {
            bool const yellow = call.m_Color == Engine::Color(255, 255, 0, 255);
            // Rows are 36 pixels apart from y 140: a call at y 212 gives 72 / 36 = 2, the third
            // row. These are rows on the screen, so rank 95 in a table scrolled by 90 is reported
            // as 5.
            int const row = (call.m_Destination.m_Y - 140) / 36;
            // Integer division cuts towards zero, so a y just above 140 would also give row 0; the
            // check on y keeps such text out. A row is drawn with several calls, and comparing
            // with the last entry counts it once.
            if (yellow && call.m_Destination.m_Y >= 140 && (rows.empty() || rows.back() != row + 1))
                rows.push_back(row + 1);
        }
        return rows;
    }

    static void FillServerTable(std::vector<CRecordTable::CRecord>& table, std::string const& player, size_t at)
    {
        for (size_t i = 0; i < table.size(); ++i) {
            table[i].m_Name = i == at ? player : "other" + std::to_string(i);
            table[i].m_Score = 1000 - static_cast<int32_t>(i);
            table[i].m_Generated = false;
        }
    }

    std::vector<std::string> m_Shown;
    int32_t m_Answer = 0;
    bool m_Cancel = false;
    ScoreServer m_Server{ kKey };
};

// The bar alone, placed so that its track is 300 pixels between the arrows.
class Scrollbar : public RecordsTest {
protected:
    void SetUp() override
    {
        // The base comes first, because the bar needs the skin's pictures loaded.
        RecordsTest::SetUp();
        m_Bar = std::make_unique<CVerticalScrollbar>(4, &m_Heard);
        // 348 less two arrows of 24 leaves the track of 300.
        m_Bar->ResizeBar(0, 0, 24, 348);
        m_Bar->SetPageSize(10);
        // With a page of 10 the highest value is 100 - 10 = 90.
        m_Bar->SetMaxValue(100);
        Widgets().AddWidget(m_Bar.get());
    }
    void TearDown() override
    {
        // The bar belongs to the fixture, so it has to leave the widget manager before it is
        // deleted, or the manager would keep a dangling pointer.
        Widgets().RemoveWidget(m_Bar.get());
        m_Bar.reset();
        RecordsTest::TearDown();
    }

    ScrollRecorder m_Heard;
    std::unique_ptr<CVerticalScrollbar> m_Bar;
};

}

TEST_F(Scrollbar, TheThumbTakesItsShareOfTheTrackBetweenTheArrows)
{
    EXPECT_EQ(m_Bar->GetTrackSize(), 300);
    // The page's share of the range: 300 * 10 / 100 = 30.
    EXPECT_EQ(m_Bar->GetThumbSize(), 30);
    EXPECT_EQ(m_Bar->m_ThumbImage.m_Size.m_Y, 30.0f);
    m_Bar->SetValue(90);
    // At the highest value the thumb has run the whole free track, 300 - 30 = 270, below the upper
    // arrow of 24.
    EXPECT_EQ(m_Bar->GetThumbPosition(), 270 + 24);
    EXPECT_EQ(m_Bar->m_DownArrow->m_Y, 348 - 24);
    // A long range keeps the thumb image's own height.
    m_Bar->SetMaxValue(1000);
    // The share would be only 300 * 10 / 1000 = 3 pixels.
    EXPECT_EQ(m_Bar->GetThumbSize(), 20);
}

TEST_F(Scrollbar, TheValueStaysInItsRangeAndAFullPageHidesTheBar)
{
    m_Bar->SetValue(95);
    EXPECT_EQ(m_Bar->m_Value, 90);
    // The listener hears the limited value, not the 95 that was asked for.
    EXPECT_EQ(m_Heard.m_Values.back(), 90);
    m_Bar->SetValue(-3);
    EXPECT_EQ(m_Bar->m_Value, 0);
    EXPECT_EQ(m_Heard.m_Values.back(), 0);

    m_Bar->SetHideWhenUnneeded(true);
    // The range now equals the page, so there is nothing to scroll. The bar and its arrows hide
    // and are disabled together.
    m_Bar->SetMaxValue(10);
    EXPECT_FALSE(m_Bar->m_Visible);
    EXPECT_FALSE(m_Bar->m_UpArrow->m_Visible);
    EXPECT_TRUE(m_Bar->m_Disabled);
    // With no range left to divide by, the thumb rests at the start of the track.
    EXPECT_EQ(m_Bar->GetThumbPosition(), 24);
    m_Bar->SetMaxValue(100);
    EXPECT_TRUE(m_Bar->m_Visible && m_Bar->m_DownArrow->m_Visible);
    EXPECT_FALSE(m_Bar->m_DownArrow->m_Disabled);
}

TEST_F(Scrollbar, DraggingTheThumbOverTheFreeTrackRunsTheWholeRange)
{
    // Grabs the thumb 5 pixels below its top; the drag keeps this offset, so only the distance
    // moved counts.
    int const grab = m_Bar->GetThumbPosition() + 5;
    EXPECT_EQ(m_Bar->CompareWithThumb(5, grab), 0);
    m_Bar->MouseDown(5, grab, 1, 1);
    m_Bar->MouseDrag(5, grab + 135);
    // 135 of the 270 free pixels are half the range: 90 / 2 = 45.
    EXPECT_EQ(m_Bar->m_Value, 45);
    m_Bar->MouseDrag(5, grab + 270);
    EXPECT_EQ(m_Bar->m_Value, 90);
    m_Bar->MouseUp(5, grab + 270, 1, 1);
    EXPECT_FALSE(m_Bar->m_DraggingThumb);
    // Below the thumb the track pages.
    m_Bar->SetValue(0);
    // With the value 0 the thumb covers y 24 to 54, so 300 lies below it, and the press at once
    // moves the value by a page of 10.
    m_Bar->MouseDown(5, 300, 1, 1);
    EXPECT_EQ(m_Bar->m_Value, 10);
    EXPECT_EQ(m_Bar->m_PagingDirection, 2);
}

TEST_F(Scrollbar, AClickOnAnArrowStepsOnceAndHoldingRepeats)
{
    kelvo::CMyDialogButton& down = *m_Bar->m_DownArrow;
    // The press is sent straight to the button, so the hover state that real mouse movement would
    // bring is set by hand, and m_IsDown likewise below.
    down.m_IsOver = true;
    down.MouseDown(5, 5, 1, 1);
    down.MouseUp(5, 5, 1, 1);
    EXPECT_EQ(m_Bar->m_Value, 1);

    down.MouseDown(5, 5, 1, 1);
    down.m_IsDown = true;
    // The counts are exact: from 1, the press and 25 updates reach 3 and the next update 4. A
    // change to the repeat's delay or pace shows up here.
    for (int update = 0; update < 25; ++update)
        down.Update();
    EXPECT_EQ(m_Bar->m_Value, 3);
    down.Update();
    EXPECT_EQ(m_Bar->m_Value, 4);
    kelvo::CMyDialogButton& up = *m_Bar->m_UpArrow;
    up.m_IsOver = true;
    up.MouseDown(5, 5, 1, 1);
    up.MouseUp(5, 5, 1, 1);
    EXPECT_EQ(m_Bar->m_Value, 3);
}

TEST_F(RecordsTest, TheLatestRecordIsYellowUntilTheTableIsCleared)
{
    CRecordTable& table = CRecordTable::Instance();
    for (int i = 0; i < 10; ++i) {
        table.m_Local[static_cast<size_t>(i)].m_Name = "p" + std::to_string(i);
        table.m_Local[static_cast<size_t>(i)].m_Score = 100 - i;
        table.m_Local[static_cast<size_t>(i)].m_Generated = false;
    }
    // The last record counts from 1, so 3 marks the row of "p2".
    table.m_LastRecord = 3;
    auto window = std::make_unique<CRecordsWindow>(true, nullptr);
    EXPECT_EQ(YellowRows(*window), (std::vector<int>{ 3 }));
    // The local tab never scrolls.
    EXPECT_FALSE(window->m_Scrollbar->m_Visible);

    m_Answer = 1; // "Keep"
    // ButtonRelease asks its question through RunModal before it returns, so the checks can follow
    // directly.
    window->ButtonRelease(window->m_ClearButton->m_Id);
    EXPECT_EQ(m_Shown, (std::vector<std::string>{ "Clear" }));
    EXPECT_EQ(YellowRows(*window), (std::vector<int>{ 3 }));
    EXPECT_EQ(table.m_Local[0].m_Name, "p0");

    m_Answer = 0; // "Clear"
    window->ButtonRelease(window->m_ClearButton->m_Id);
    EXPECT_TRUE(YellowRows(*window).empty());
    EXPECT_TRUE(table.m_Local[0].m_Generated);
    EXPECT_EQ(table.m_LastRecord, -1);

    // Without the flag nothing is highlighted.
    table.m_LastRecord = 1;
    EXPECT_TRUE(YellowRows(*std::make_unique<CRecordsWindow>(false, nullptr)).empty());
}

TEST_F(RecordsTest, WithoutAServerOrAKeyThereIsOnlyTheLocalTab)
{
    // Either gap is enough: an empty address with a valid key, or an address with the key -1,
    // which stands for no key.
    for (auto [url, key] : { std::pair<std::string, int>{ "", kKey }, { m_Server.Url(), -1 } }) {
        m_App->m_HighscoreUrl = url;
        m_App->m_HighscoreKey = key;
        CRecordsWindow window(false, nullptr);
        EXPECT_NE(window.m_LocalTab, nullptr);
        EXPECT_EQ(window.m_DailyTab, nullptr);
        EXPECT_EQ(window.m_GlobalTab, nullptr);
    }
}

TEST_F(RecordsTest, OneExchangeServesBothOnlineTabsScrolledToThePlayer)
{
    // The online tabs highlight and scroll to the rows bearing the current profile's name.
    AddCurrentProfile("Anna", false);
    UseServer(m_Server.Url());
    // Each table is a count followed by seven lines per record: name, score, level, three medal
    // counts and the crown. Anna is 95th of the day and 50th overall.
    std::string body = "100\n";
    for (int i = 1; i <= 100; ++i)
        body += (i == 95 ? std::string("Anna") : "d" + std::to_string(i)) + "\n" + std::to_string(2000 - i)
            + "\n1-1\n0\n0\n0\n0\n";
    body += "100\n";
    for (int i = 1; i <= 100; ++i)
        body += (i == 50 ? std::string("Anna") : "g" + std::to_string(i)) + "\n" + std::to_string(900 - i)
            + "\n2-1\n0\n0\n0\n0\n";
    m_Server.Answer(ScoreServer::Ok(body));
    CRecordsWindow window(false, nullptr);
    ASSERT_NE(window.m_DailyTab, nullptr);

    window.ButtonRelease(window.m_DailyTab->m_Id);
    EXPECT_EQ(m_Shown, (std::vector<std::string>{ "High scores" }));
    EXPECT_EQ(window.m_Tab, CRecordsWindow::TAB_DAILY);
    // Her row has index 94, but ten rows are visible and the position ends at 100 - 10 = 90, which
    // puts her on the fifth visible row.
    EXPECT_EQ(window.m_ScrollPos, 90);
    EXPECT_TRUE(window.m_Scrollbar->m_Visible);
    EXPECT_EQ(window.m_Scrollbar->m_MaxValue, 100);
    EXPECT_EQ(window.m_Scrollbar->m_Value, 90);
    EXPECT_EQ(YellowRows(window), (std::vector<int>{ 5 }));
    // Clearing concerns the local table alone, so the button is off on both online tabs.
    EXPECT_TRUE(window.m_ClearButton->m_Disabled);
    EXPECT_TRUE(window.m_DailyTab->m_Disabled);

    window.ButtonRelease(window.m_GlobalTab->m_Id);
    // The single reply filled both tables, so the second online tab opens without another request.
    EXPECT_EQ(m_Server.Requests().size(), 1u);
    EXPECT_EQ(window.m_Tab, CRecordsWindow::TAB_GLOBAL);
    // Index 49 is within the limit of 90, so here Anna is the top visible row.
    EXPECT_EQ(window.m_ScrollPos, 49);
    EXPECT_TRUE(window.m_ClearButton->m_Disabled);

    window.ButtonRelease(window.m_LocalTab->m_Id);
    EXPECT_EQ(window.m_ScrollPos, 0);
    EXPECT_FALSE(window.m_Scrollbar->m_Visible);
    EXPECT_FALSE(window.m_ClearButton->m_Disabled);
    // A fractional or negative position from the bar is cut down to a row.
    window.ScrollPositionChanged(0, 3.7);
    EXPECT_EQ(window.m_ScrollPos, 3);
    window.ScrollPositionChanged(0, -2);
    EXPECT_EQ(window.m_ScrollPos, 0);
}

TEST_F(RecordsTest, AFailedExchangeSaysSoAndKeepsTheTabWhileCancellingSaysNothing)
{
    UseServer(m_Server.Url());
    m_Server.Answer("HTTP/1.1 500 Oops\r\n\r\n");
    CRecordsWindow window(false, nullptr);
    window.ButtonRelease(window.m_DailyTab->m_Id);
    // The second header is the failure message, shown after the connecting dialog has closed.
    EXPECT_EQ(m_Shown, (std::vector<std::string>{ "High scores", "No connection" }));
    EXPECT_EQ(Played("SOUND_CONNECTION_ERROR"), 1);
    EXPECT_EQ(window.m_Tab, CRecordsWindow::TAB_LOCAL);

    // The next click tries again; a cancel aborts the silent server's wait.
    m_Shown.clear();
    m_Server.Answer("", 0, true);
    m_Cancel = true;
    // The clock starts before the cancelled exchange and stops after the next one, so it covers
    // the wait for the aborted worker.
    auto const start = std::chrono::steady_clock::now();
    window.ButtonRelease(window.m_GlobalTab->m_Id);
    EXPECT_EQ(m_Shown, (std::vector<std::string>{ "High scores" }));
    EXPECT_EQ(window.m_Tab, CRecordsWindow::TAB_LOCAL);
    // Still the one sound of the first failure: a cancel plays none and shows no message.
    EXPECT_EQ(Played("SOUND_CONNECTION_ERROR"), 1);
    // The next exchange waits for the aborted worker, which ends at once.
    m_Cancel = false;
    // Two zero counts are a complete reply with empty tables, so this exchange succeeds and the
    // tab changes.
    m_Server.Answer(ScoreServer::Ok("0\n0\n"));
    window.ButtonRelease(window.m_GlobalTab->m_Id);
    EXPECT_EQ(window.m_Tab, CRecordsWindow::TAB_GLOBAL);
    // Without the abort the silent server would hold the worker for the
    // transfer's idle limit of 30 s; the margin below it is for a loaded
    // machine, where the two exchanges alone have taken over 2 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

TEST_F(RecordsTest, ACancelInTheFrameTheExchangeSucceededKeepsTheAcceptedAnswer)
{
    UseServer(m_Server.Url());
    m_Server.Answer(ScoreServer::Ok("0\n0\n"));
    CRecordTable& table = CRecordTable::Instance();
    CRecordTable::CRecord game;
    game.m_Name = "Anna";
    game.m_Score = 700;
    game.m_Level = "1-4";
    // A stamp of now keeps the game clear of the pruning of day-old games, so an empty queue at
    // the end shows that the reply was taken over.
    game.SetDate(plat::GetSystemTimeAsFileTime());
    table.m_SendQueue.push_back(game);

    // The constructor starts the exchange itself, so the game has to be queued before this.
    CConnectingWindow window;
    ASSERT_TRUE(window.m_Exchange);
    auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits on the worker's state without calling Update, so the window does not yet know that the
    // exchange has succeeded.
    while (window.m_Exchange->m_State.load() == kelvo::CRecordExchange::RUNNING
        && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(window.m_Exchange->m_State.load(), kelvo::CRecordExchange::SUCCEEDED);
    // The press comes before the window's update has seen the answer.
    window.ButtonRelease(kelvo::CStandardDialog::BUTTON_CENTER);
    // The button has to look at the exchange's state first: a finished exchange is applied and
    // reported as succeeded, not aborted.
    EXPECT_EQ(window.m_Result, CConnectingWindow::kSucceeded);
    EXPECT_TRUE(table.m_SendQueue.empty()) << "the accepted game would be sent again";
    // A later update must leave the settled result as it is.
    window.Update();
    EXPECT_EQ(window.m_Result, CConnectingWindow::kSucceeded);
}

TEST_F(RecordsTest, TheMedalCountIsFormattedOnlyByAFormatOfOneInteger)
{
    struct {
        char const* m_Text;
        char const* m_Drawn;
    } const cases[] = {
        { "x%d", "x7" },
        { "%i medals", "7 medals" },
        { "%s", "%s" },
        { "%d of %d", "%d of %d" },
        { "%n", "%n" },
        { "plain", "plain" },
    };
    // Any text without exactly one integer conversion comes back unchanged. With the single
    // argument 7, "%s" would take the number for a pointer, "%n" would write through it, and "%d
    // of %d" would read an argument that was not passed.
    for (auto const& c : cases) {
        ASSERT_TRUE(kelvo::CStringTable::Instance().Load(m_Scratch.Write(
            "medals.xml", std::string("<strings><string id=\"100\">") + c.m_Text + "</string></strings>")));
        EXPECT_EQ(CRecordsWindow::FormatMedalCount(7), c.m_Drawn) << c.m_Text;
    }
}
