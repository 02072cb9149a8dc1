#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "engine/controls/Dialog.h"
#include "engine/widgets/Widget.h"
#include "game/campaign/BonusLevelVisuals.h"
#include "game/core/script/KelvoLua.h"
#include "game/core/sprites/Image.h"
#include "game/creatures/SnowWidget.h"
#include "game/screens/Text.h"

namespace gk::graphics {
class CParticle;
}

namespace kelvo {

class CGameState;
class CMyDialogButton;
class CPlay;

// The full-screen room of the current profile's trophies and medals, laid out
// by the campaign's trophy, medal and room-image records over decorations,
// the bonus-level rays and waves and a snowfall of sparks. Held trophies show
// in colour, the others gray with their threshold and the profile's progress
// under the mouse; the campaign's last trophy stays hidden until it is held.
// Medals show how many levels earned them. Trophies gained since the room was
// last shown are first presented over a dark veil (TrophyPresentation.cpp) and
// pulse with a focus and a glow afterwards. Opening the room marks the new
// trophies as seen; saving the profile is left to its owners.
//
// Times counted in steps are fractional-update steps of 10 ms.
class CTrophyRoom : public Engine::Dialog {
public:
    static constexpr int kDialogId = 7635;
    static constexpr int kBackButtonId = 1;
    // A profile's trophies are the bits of one 32-bit word.
    static constexpr size_t kMaxTrophies = 32;

    class CShadow;

    // One trophy of the room.
    class CTrophy {
    public:
        CTrophy(CTrophyRoom* room, int32_t index, Engine::Image* image, Engine::Image* grayImage,
            Engine::Vector2 const& pos, float scale, bool held, int32_t roomAlpha, std::string const& description,
            std::string const& stateText, bool isNew);
        virtual ~CTrophy() = default;

        // dt in steps.
        void Update(float dt);
        void DrawFocus(Engine::Graphics& g);
        void Draw(Engine::Graphics& g);
        void DrawGlow(Engine::Graphics& g);
        // Whether the point lies on the picture of a trophy that may be hovered.
        bool IsOver(int32_t x, int32_t y) const;
        // The text shown while the mouse is over the trophy.
        std::string MakeDescription() const;
        void SetHover(bool over);
        bool IsLast() const { return IsLastTrophy(m_Index); }

        // The trophy's picture, desaturated for a trophy neither held nor new.
        std::shared_ptr<Engine::Image> m_Picture;
        int32_t m_Held = 0;
        CImage m_PictureImage;
        CImage m_OverlayImage;
        CImage m_FocusImage;
        CImage m_GlowImage;
        int32_t m_Index = 0;
        Engine::Vector2 m_Pos;
        float m_Scale = 1.0f;
        std::string m_Description;
        std::string m_StateText;
        bool m_Hovered = false;
        bool m_HoveredNotHeld = false;
        CTrophyRoom* m_Room = nullptr;
        bool m_New = false;
        int32_t m_Alpha = 0;
        int32_t m_TargetAlpha = 0;
        float m_FadeTime = 0.0f;
        float m_FadeElapsed = 0.0f;
        // Milliseconds; drives the focus and glow pulses.
        float m_AnimationTime = 0.0f;
    };

    // One medal of the room with the number of levels that earned it.
    class CMedal {
    public:
        CMedal(CTrophyRoom* room, int32_t index, std::string const& imageId, Engine::Vector2 const& pos, float scale,
            int32_t count, int32_t roomAlpha, std::string const& text);
        virtual ~CMedal() = default;

        // dt in steps.
        void Update(float dt);
        // The turning focus behind a hovered medal.
        void DrawFirstPass(Engine::Graphics& g);
        // The medal and its count.
        void DrawSecondPass(Engine::Graphics& g);
        bool IsOver(int32_t x, int32_t y) const;
        void SetHover(bool over);

        CImage m_Image;
        CImage m_FocusImage;
        int32_t m_Count = 0;
        int32_t m_Index = 0;
        Engine::Vector2 m_Pos;
        float m_Scale = 1.0f;
        float m_FocusScale = 1.0f;
        std::string m_Text;
        bool m_Hovered = false;
        CTrophyRoom* m_Room = nullptr;
        int32_t m_Alpha = 0;
        float m_FadeTime = 0.0f;
        float m_FadeElapsed = 0.0f;
        float m_Time = 0.0f;
    };

    // A new trophy's flight over the veil, trailed by scripted particles: from
    // a point above and right of the screen's centre to the centre, a wait
    // there, and on to its place in the room (TrophyPresentation.cpp).
    class CApearTrophy {
    public:
        CApearTrophy(int32_t index, CTrophyRoom* room, float delay, std::string const& imageId,
            Engine::Vector2 const& target, Engine::Vector2 const& start, float scale, float appearScale,
            CKelvoLua* script);
        virtual ~CApearTrophy();

        // dt in milliseconds.
        void Update(float dt);
        // The trophy and its particles, once its delay has passed.
        void Draw(Engine::Graphics& g);
        // The pulsing focus behind and glow over a trophy that has arrived.
        void DrawBack(Engine::Graphics& g);
        void DrawFront(Engine::Graphics& g);
        bool HasArrived() const { return m_Pos.m_X == m_Target.m_X && m_Pos.m_Y == m_Target.m_Y; }

        int32_t m_Index = 0;
        CTrophyRoom* m_Room = nullptr;
        CImage m_Image;
        CImage m_FocusImage;
        CImage m_GlowImage;
        Engine::Vector2 m_Pos;
        Engine::Vector2 m_Target;
        float m_Scale = 1.0f;
        float m_Timer = 0.0f;
        float m_Delay = 0.0f;
        Engine::Vector2 m_Start;
        float m_AppearScale = 1.0f;
        bool m_SoundPlayed = false;
        CKelvoLua* m_Script = nullptr;
        boost::shared_ptr<gk::graphics::CParticle> m_Particles;

    private:
        Engine::Vector2 ImageSize() const;
    };

    using ApearTrophies = std::vector<std::shared_ptr<CApearTrophy>>;

    // owner: the game state that opened the room and waits for it (its
    // activation hook hears of the opening and the closing), or null from the
    // main menu. alpha: 0 fades the room in, 255 shows it at once.
    CTrophyRoom(CGameState* owner, int32_t alpha);
    ~CTrophyRoom() override;

    // Whether the trophy of the campaign's index is its last, shown only once held.
    static bool IsLastTrophy(int32_t index);

    void UpdateF(float dt) override;
    void Draw(Engine::Graphics* g) override;
    void KeyDown(int key) override;
    void MouseMove(int x, int y) override;
    // Clicks on the room itself do nothing.
    void MouseDown(int x, int y, int button, int clickCount) override { }
    void ButtonRelease(int id) override;

    // Ends the presentation: every new trophy becomes held and takes its
    // twin's clock, and the veil leaves the room's children.
    void FinishAppear(ApearTrophies const& trophies);

    CGameState* m_Owner = nullptr;
    std::unique_ptr<CMyDialogButton> m_BackButton;
    std::vector<CTrophy> m_Trophies;
    std::vector<CMedal> m_Medals;
    std::vector<CImage> m_FrontImages;
    std::vector<CImage> m_BackImages;
    CRayBonusLevel m_Rays;
    CBonusLevelWaves m_Waves;
    CImage m_FrameImage;
    float m_FadeTime = 0.0f;
    float m_FadeElapsed = 0.0f;
    int32_t m_Alpha = 0;
    CText m_DescriptionText;
    CText m_TitleText;
    CSnowWidget m_Snow;
    std::unique_ptr<CShadow> m_Shadow;
    CKelvoLua m_Script;

private:
    void MakeBackButton(std::string const& label);
    void DrawDescription(Engine::Graphics& g);
};

// The black veil over the room while new trophies are presented: it fades in
// over its fade time, lets the twins fly, and once all have arrived fades out
// over the same time and ends the presentation. A click after the fade-in
// ends it at once.
class CTrophyRoom::CShadow : public Engine::Widget {
public:
    // fadeTime in milliseconds.
    CShadow(CTrophyRoom* room, float fadeTime);

    // Every 10 ms.
    void Update() override;
    void Draw(Engine::Graphics* g) override;
    void MouseDownClicks(int x, int y, int clickCode) override;
    void AddApearTrophy(std::shared_ptr<CApearTrophy> trophy) { m_Trophies.push_back(std::move(trophy)); }
    bool IsFadedIn() const { return m_FadeElapsed >= m_FadeTime; }

    CTrophyRoom* m_Room = nullptr;
    ApearTrophies m_Trophies;
    float m_FadeTime = 0.0f;
    float m_FadeElapsed = 0.0f;
    float m_HoldTime = 0.0f;
    float m_HoldElapsed = 0.0f;
    // The presentation has ended; the veil stays with the room until it goes.
    bool m_Finished = false;
};

// The phase of a pulse at the time: the fraction of its period reached,
// ((int)time mod (int)period) / period. A period below 1 has no cycle to run:
// the pulse holds its end value (phase 1).
float PulsePhase(float time, float period);
// The pulsing scale of a focus ("back") or glow ("front") image at the time,
// from the keys "<keys>_image_time", "_min_scale" and "_max_scale" of the
// constants group "trophy".
float PulseScale(char const* keys, float time);
// Draws a focus ("back") or glow ("front") image centred on the trophy of
// that position and size (halves taken whole), turned and faded by its pulse
// at the time ("_min_alpha", "_max_alpha", "_min_angle", "_max_angle",
// "_additive_mode").
void DrawPulseImage(Engine::Graphics& g, CImage& image, char const* keys, float time, Engine::Vector2 const& pos,
    Engine::Vector2 const& size);

// Opens the trophy room over the running level and waits for it; nothing
// without a play screen.
void ShowTrophyRoom(CPlay* play);

}
