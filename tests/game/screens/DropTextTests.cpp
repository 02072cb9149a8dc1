// Drop texts: letters that fall in one after another, bob where they landed
// and fall out again, and the button that shows its label so.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/play/features/DropText.h"
#include "tests/game/core/TestResources.h"
#include "tests/support/FakeSound.h"

namespace {

using kelvo::CTextDropEffect;

// Every letter 10 pixels wide, except that 'V' pulls a following 'A' 3
// pixels closer; 20 pixels high. Records what it is asked to draw.
class KernedFont : public Engine::Font {
public:
    KernedFont() { m_Height = 20; }
    int StringWidth(std::string const& text) override
    {
        // Each character is measured against the one before it, and the first against 0, which
        // never kerns: "VA" is 10 + 7 = 17.
        int width = 0;
        char previous = 0;
        for (char c : text) {
            width += CharWidthKern(c, previous);
            previous = c;
        }
        return width;
    }
    int CharWidthKern(char character, char previous) override { return previous == 'V' && character == 'A' ? 7 : 10; }
    void DrawString(Engine::Graphics*, int x, int y, std::string const& text, Engine::Color const& color,
        Engine::Rect const&) override
    {
        // Only the red part of the colour is kept, so the tests tell colours apart by their red
        // value.
        m_Drawn.push_back({ text, x, y, color.m_Red });
    }

    struct Drawn {
        std::string m_Text;
        int m_X;
        int m_Y;
        int m_Red;
        bool operator==(Drawn const& other) const
        {
            return m_Text == other.m_Text && m_X == other.m_X && m_Y == other.m_Y && m_Red == other.m_Red;
        }
    };
    std::vector<Drawn> m_Drawn;
};

class DropTexts : public TestResources {
protected:
    DropTexts()
    {
        auto sounds = std::make_unique<Engine::Testing::FakeSoundManager>();
        // The application takes over the sound manager; this plain pointer is kept to read what
        // was played.
        m_Sounds = sounds.get();
        m_App.m_SoundManager = std::move(sounds);
        AddSound("SOUND_BUTTON_DROP");
        Load();
    }

    // Runs the effect in steps of 10 ms for the given time.
    static void Run(CTextDropEffect& effect, int milliseconds)
    {
        // The time is rounded up to whole updates: 15 ms would run two of them.
        for (int t = 0; t < milliseconds; t += 10)
            effect.Update(10.0f);
    }

    // Every sound played counts as a landing. The count covers the whole test, so a test with
    // several effects compares it with an earlier value.
    size_t Landings() const { return m_Sounds->m_Played.size(); }

    KernedFont m_Font;
    Engine::Testing::FakeSoundManager* m_Sounds = nullptr;
    Engine::Color const m_White{ 255, 255, 255 };
};

TEST_F(DropTexts, EveryByteIsALetterCentredOnTheStartByItsKernedWidth)
{
    CTextDropEffect effect(&m_Font);
    // "VA A": the A after the V adds 7, every other letter 10.
    effect.SetText("VA A", Engine::Vector2(100.0f, 50.0f), 300.0f, m_White, 0.0f, 500, 100);
    ASSERT_EQ(effect.m_Letters.size(), 4u);
    // Width 37: the line starts 18 to the left of the centre.
    std::vector<float> xs;
    for (auto const& letter : effect.m_Letters)
        xs.push_back(letter.m_X);
    // Half of 37 is taken as a whole number, 18, so the first letter stands at 100 - 18 = 82. The
    // steps after it are 10, 7 and 10.
    EXPECT_EQ(xs, (std::vector<float>{ 82.0f, 92.0f, 99.0f, 109.0f }));
    EXPECT_EQ(effect.m_Letters[2].m_Text, " ");
    EXPECT_EQ(effect.m_Letters[0].m_Y, 50.0f);

    CTextDropEffect empty(&m_Font);
    empty.SetText("", Engine::Vector2(100.0f, 50.0f), 300.0f, m_White, 0.0f, 500, 100);
    EXPECT_TRUE(empty.m_Letters.empty());
    // The time returned is duration + (letters - 1) x stagger, which for no letters is 400 - 50.
    EXPECT_EQ(empty.DropOut(0.0f, 400, 50), 350) << "no letters: duration - stagger";
}

TEST_F(DropTexts, LettersFallInTurnArriveOnTimeAndSoundOnceEachWhenTheyLand)
{
    CTextDropEffect effect(&m_Font);
    effect.SetText("ab", Engine::Vector2(100.0f, 0.0f), 300.0f, m_White, 0.0f, 1000, 600);
    // Letter 0 falls from 0 to 300 in one second from rest: 75 after half of it.
    Run(effect, 500);
    EXPECT_NEAR(effect.m_Letters[0].m_Y, 75.0f, 0.01f);
    EXPECT_EQ(effect.m_Letters[1].m_Y, 0.0f) << "waits 600 ms, then falls";
    // The update in which its delay runs out already moves it.
    Run(effect, 590);
    // By now 109 updates have run. The letter moved in updates 60 to 109, which makes 50 of them,
    // or half a second of falling.
    EXPECT_NEAR(effect.m_Letters[1].m_Y, 75.0f, 0.01f);

    // Letter i lands at i x 200 + 1000 ms, each within one update.
    for (size_t i = 0; i < 3; ++i) {
        // For letter 2 this is 2 x 200 + 1000 = 1400 ms.
        int const landing = static_cast<int>(i) * 200 + 1000;
        CTextDropEffect timed(&m_Font);
        timed.SetText("abc", Engine::Vector2(100.0f, 0.0f), 300.0f, m_White, 0.0f, 1000, 200);
        size_t const before = Landings();
        Run(timed, landing - 20);
        // The height is checked 20 ms early, not 10: a delayed letter already moves in the update
        // that ends its delay, so it reaches its target one update before its landing sounds.
        EXPECT_LT(timed.m_Letters[i].m_Y, 300.0f) << "letter " << i;
        Run(timed, 10);
        // The letters before this one have landed by now, which accounts for i sounds.
        EXPECT_EQ(Landings() - before, i) << "letter " << i << " has not landed";
        Run(timed, 10);
        EXPECT_NEAR(timed.m_Letters[i].m_Y, 300.0f, 0.1f) << "letter " << i;
        EXPECT_EQ(Landings() - before, i + 1) << "letter " << i << " lands with one sound";
        // Time enough for the remaining letters to land as well, which brings the count to three
        // whichever letter was timed.
        Run(timed, 3000);
        EXPECT_EQ(Landings() - before, 3u) << "no letter sounds twice";
    }
}

TEST_F(DropTexts, ALandedLetterBobsThreePixelsAroundItsTargetEveryTwoSecondsAndNeverMovesSideways)
{
    CTextDropEffect effect(&m_Font);
    // Whatever the start speed, the letter arrives on time.
    effect.SetText("x", Engine::Vector2(40.0f, 100.0f), 200.9f, m_White, 600.0f, 500, 0);
    float const x = effect.m_Letters[0].m_X;
    Run(effect, 500);
    EXPECT_NEAR(effect.m_Letters[0].m_Y, 200.0f, 0.1f) << "the target is truncated";
    std::vector<float> cycle;
    for (int t = 0; t < 4000; t += 10) {
        effect.Update(10.0f);
        float const y = effect.m_Letters[0].m_Y;
        ASSERT_LE(std::fabs(y - 200.0f), 3.0f) << "at " << t;
        // Sample k is taken (k + 1) x 10 ms after landing. A period of two seconds is 200 samples,
        // and a quarter of it, 500 ms, is sample 49.
        cycle.push_back(y);
        ASSERT_EQ(effect.m_Letters[0].m_X, x);
    }
    for (size_t i = 0; i < 200; ++i)
        EXPECT_FLOAT_EQ(cycle[i], cycle[i + 200]) << i;
    // A quarter period after landing the letter is 3 pixels down.
    EXPECT_NEAR(cycle[49], 203.0f, 0.01f);
}

TEST_F(DropTexts, DropOutWhileFallingInDropsThePendingLandingAndEndsBelowTheScreen)
{
    CTextDropEffect effect(&m_Font);
    effect.SetText("ab", Engine::Vector2(100.0f, 0.0f), 300.0f, m_White, 0.0f, 1000, 500);
    // Letter 1 started at 500 ms and is due at 1500 ms, so it is still in the air here.
    Run(effect, 1200);
    ASSERT_EQ(Landings(), 1u) << "letter 0 has landed, letter 1 is falling";
    // Letter 1's clear comes at 1400 ms, before its landing at 1500 ms.
    EXPECT_EQ(effect.DropOut(100.0f, 800, 200), 1000);
    // This is the time DropOut returned, 800 + 200: letter 1 begins to fall out 200 ms after
    // letter 0 and both are down at its end.
    Run(effect, 1000);
    for (auto const& letter : effect.m_Letters) {
        // A letter's y is its baseline, so it has to go its full height of 20 below the screen's
        // 768 before nothing of it shows.
        EXPECT_FLOAT_EQ(letter.m_Y, 768.0f + 20.0f);
        EXPECT_EQ(letter.m_Actions.size(), 1u) << "only the fall out is left";
    }
    Run(effect, 3000);
    EXPECT_EQ(Landings(), 1u) << "letter 1 never landed";
    EXPECT_FLOAT_EQ(effect.m_Letters[1].m_Y, 788.0f);
}

TEST_F(DropTexts, ASecondTextComesAfterTheFirstWithItsOwnDelaysFromZero)
{
    CTextDropEffect effect(&m_Font);
    effect.SetText("ab", Engine::Vector2(0.0f, 0.0f), 100.0f, m_White, 0.0f, 100, 1000);
    // A second SetText adds its letters behind the first text's. Had the delays gone on counting,
    // c would wait 2 x 1000 ms.
    effect.SetText("c", Engine::Vector2(500.0f, 0.0f), 100.0f, m_White, 0.0f, 100, 1000);
    ASSERT_EQ(effect.m_Letters.size(), 3u);
    EXPECT_EQ(effect.m_Letters[2].m_Text, "c");
    Run(effect, 100);
    EXPECT_NEAR(effect.m_Letters[2].m_Y, 100.0f, 0.1f) << "letter c falls at once";
    EXPECT_FLOAT_EQ(effect.m_Letters[1].m_Y, 0.0f);
}

TEST_F(DropTexts, EachLetterIsDrawnAtItsTruncatedPlaceInItsColour)
{
    CTextDropEffect effect(&m_Font);
    // The text is 20 wide, so the letters stand at 0.5 and 10.5, which are drawn at 0 and 10; the
    // baseline 7.9 is drawn at 7.
    effect.SetText("ab", Engine::Vector2(10.5f, 7.9f), 100.0f, Engine::Color(9, 0, 0), 0.0f, 100, 0);
    // The picture can be tiny, because the font writes its calls down and puts nothing on it.
    Engine::MemoryImage canvas;
    canvas.Create(4, 4);
    Engine::Graphics g(&canvas);
    effect.Draw(g);
    effect.SetColor(Engine::Color(5, 0, 0));
    effect.Draw(g);
    using Drawn = KernedFont::Drawn;
    EXPECT_EQ(m_Font.m_Drawn,
        (std::vector<Drawn>{ { "a", 0, 7, 9 }, { "b", 10, 7, 9 }, { "a", 0, 7, 5 }, { "b", 10, 7, 5 } }));
}

TEST_F(DropTexts, WithoutAFontTheTextHasNoLettersAndTheButtonNoArea)
{
    CTextDropEffect effect(nullptr);
    effect.SetText("lost", Engine::Vector2(10.0f, 10.0f), 100.0f, m_White, 0.0f, 100, 10);
    EXPECT_TRUE(effect.m_Letters.empty());

    kelvo::CDropTextWidget widget(
        7, nullptr, nullptr, "lost", Engine::Vector2(10.0f, 10.0f), 100, 0, 100, 10, m_White, m_White);
    EXPECT_EQ(widget.m_Width, 0);
    EXPECT_EQ(widget.m_Height, 0);
    // An update with no letters has to pass without touching a font or a listener, as both are
    // null here.
    widget.UpdateF(1.0f);
}

// Records what a button reports.
class Listener : public Engine::ButtonListener {
public:
    void ButtonPress(int id, int) override { m_Events.push_back("press " + std::to_string(id)); }
    // Hovering is written down too, so an "enter" passed on by the button would show up in the
    // final comparison.
    void ButtonMouseEnter(int id) override { m_Events.push_back("enter"); }
    std::vector<std::string> m_Events;
};

TEST_F(DropTexts, TheButtonIsTheRestingTextRecolouredUnderTheMouseAndReportsItsClick)
{
    Listener listener;
    Engine::Color const normal(1, 0, 0);
    Engine::Color const over(2, 0, 0);
    kelvo::CDropTextWidget widget(
        7, &listener, &m_Font, "abc", Engine::Vector2(500.0f, 0.0f), 400, 0, 1000, 100, normal, over);
    // 30 wide, 20 high, resting on the baseline 400.
    EXPECT_EQ(widget.m_X, 485);
    // The area lies above the baseline and around the centre: 400 - 20 = 380 down, and 500 - 30 /
    // 2 = 485 across.
    EXPECT_EQ(widget.m_Y, 380);
    EXPECT_EQ(widget.m_Width, 30);
    EXPECT_EQ(widget.m_Height, 20);
    EXPECT_TRUE(widget.m_HandCursor);
    EXPECT_TRUE(widget.m_NoDraw);

    // One update is a fraction of 1: 10 ms.
    widget.UpdateF(1.0f);
    // One update is enough to move the first letter, which has no delay.
    EXPECT_GT(widget.m_Effect.m_Letters[0].m_Y, 0.0f);
    widget.MouseEnter();
    for (auto const& letter : widget.m_Effect.m_Letters)
        EXPECT_EQ(letter.m_Color.m_Red, 2) << "falling letters too";
    widget.MouseLeave();
    for (auto const& letter : widget.m_Effect.m_Letters)
        EXPECT_EQ(letter.m_Color.m_Red, 1);

    widget.MouseDown(5, 5, 0, 1);
    EXPECT_EQ(listener.m_Events, std::vector<std::string>{ "press 7" }) << "hovering tells the listener nothing";
}

}
