#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/controls/ButtonWidget.h"
#include "engine/support/Color.h"
#include "engine/support/Vector2.h"
#include "game/core/sprites/LayerRenderable.h"

namespace Engine {
class Font;
class Graphics;
}

namespace kelvo {

class CTextAction;

// A line of text whose letters fall into place one after another, land with a
// short sound, bob where they landed, and can later fall away below the
// screen, again one after another. Every letter is moved by its own list of
// small timed actions. Drawn from the layer list on layer 10000.
class CTextDropEffect : public CLayerRenderable {
public:
    // One letter: a copy shares the other's actions.
    struct CLetter {
        // Updates every action with dt, those appended during the walk too,
        // then drops the finished ones.
        void Update(float dt);

        std::string m_Text;
        float m_X = 0.0f;
        // The baseline the letter is drawn at.
        float m_Y = 0.0f;
        Engine::Color m_Color;
        Engine::Font* m_Font = nullptr;
        std::vector<std::shared_ptr<CTextAction>> m_Actions;
    };

    // The font is borrowed. Without one the effect takes no letters.
    explicit CTextDropEffect(Engine::Font* font);

    // Appends one letter per byte of the text, spaces included, the line
    // centred on start.x by its measured width. Letter i waits i x stagger ms
    // at start.y, falls to targetY in duration ms starting at startSpeed
    // (pixels per second), then bobs there.
    void SetText(std::string const& text, Engine::Vector2 const& start, float targetY, Engine::Color const& color,
        float startSpeed, int32_t duration, int32_t stagger);
    // Lets every letter fall below the screen, letter i after i x stagger ms;
    // returns the time after which the last one is there.
    int32_t DropOut(float startSpeed, int32_t duration, int32_t stagger);
    void Update(float dt);
    void SetColor(Engine::Color const& color);
    void Draw(Engine::Graphics& g) override;

    Engine::Font* m_Font = nullptr;
    std::vector<CLetter> m_Letters;

private:
    static void AddLetterActions(CLetter& letter, float targetY, float startSpeed, int32_t duration, int32_t delay);
};

using CTextLetter = CTextDropEffect::CLetter;

// A timed step of a letter's motion; finished actions leave the letter's list
// after the update pass in which they finished.
class CTextAction {
public:
    virtual ~CTextAction() = default;
    virtual void Update(float dt, CTextLetter& letter) { }

    bool IsFinished() const { return m_Finished; }
    void SetFinished(bool finished) { m_Finished = finished; }

    bool m_Finished = false;
};

// Moves the letter to the target y in the duration, starting at the given
// speed, with the constant acceleration that makes it arrive just in time.
// Once there it holds the letter at the target until it is cleared.
class CTextAccelerateAction : public CTextAction {
public:
    CTextAccelerateAction(float targetY, float startSpeed, int32_t duration);
    void Update(float dt, CTextLetter& letter) override;

    float m_TargetY = 0.0f;
    float m_Remaining = 0.0f;
    // Pixels per second squared.
    float m_Acceleration = 0.0f;
    // Pixels per second.
    float m_StartSpeed = 0.0f;
    float m_Duration = 0.0f;
    float m_StartY = 0.0f;
    bool m_Started = false;
};

// Waits, then appends its next action to the letter and finishes.
class CTextDelayedAction : public CTextAction {
public:
    CTextDelayedAction(int32_t delay, std::shared_ptr<CTextAction> next);
    void Update(float dt, CTextLetter& letter) override;

    float m_Delay = 0.0f;
    float m_Remaining = 0.0f;
    std::shared_ptr<CTextAction> m_Next;

protected:
    // Counts the time down; true in the update in which the delay runs out.
    bool Elapse(float dt);
};

// Waits, then finishes every action of the letter (pending ones included) and
// appends its next action, which is the only one left after the pass.
class CTextDelayedClearAction : public CTextDelayedAction {
public:
    using CTextDelayedAction::CTextDelayedAction;
    void Update(float dt, CTextLetter& letter) override;
};

// Plays the landing sound once, then bobs the letter around the base y:
// amplitude pixels, one period every m_Period ms.
class CTextHoverAction : public CTextAction {
public:
    explicit CTextHoverAction(float baseY);
    void Update(float dt, CTextLetter& letter) override;

    float m_BaseY = 0.0f;
    float m_Period = 2000.0f;
    float m_Elapsed = 0.0f;
    int32_t m_Amplitude = 3;
    bool m_SoundPlayed = false;
};

// A push button that shows its label only as a drop text: the letters change
// colour while the mouse is over it, and the click area is the text at its
// resting place, from its baseline up by one font height.
class CDropTextWidget : public Engine::ButtonWidget {
public:
    CDropTextWidget(int32_t id, Engine::ButtonListener* listener, Engine::Font* font, std::string const& text,
        Engine::Vector2 const& start, int32_t targetY, int32_t startSpeed, int32_t duration, int32_t stagger,
        Engine::Color const& color, Engine::Color const& overColor);

    // Advances the letters by fraction x 10 ms.
    void UpdateF(float fraction) override;
    void MouseEnter() override;
    void MouseLeave() override;

    CTextDropEffect m_Effect;
    Engine::Color m_Color;
    Engine::Color m_OverColor;
};

}
