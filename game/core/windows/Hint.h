#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"
#include "engine/widgets/Widget.h"
#include "game/core/sprites/Image.h"
#include "game/core/text/LocalizedText.h"
#include "game/core/windows/WidgetController.h"

namespace Engine {
class Checkbox;
class Font;
}

namespace kelvo {

// A balloon pointing at a place on the screen: a stretched box with an arrow
// touching the anchor from above or below, word-wrapped text inside, extra
// images and an optional "show hints" check box. It fades in, may speak a voice
// over the lowered level music, fades out and asks its owner to release it. A
// pause hint pauses the game, darkens the screen behind it and waits for a
// click. While it lives the hint is a top-level widget; its control owns it.
// A Flash hint shows a movie in its box instead of text; without a voice it
// stays once faded in until its control removes it, and a saved element
// restores it from its state text.
class CHint : public Engine::Widget, public CWidgetController {
public:
    // The screen's darkening behind a pause hint; it takes every click meant for
    // the game and closes the hint once its guard time is over.
    class CShadow : public Engine::Widget {
    public:
        explicit CShadow(CHint* hint);
        void Update() override;
        void Draw(Engine::Graphics* g) override;
        void MouseDown(int x, int y, int button, int clickCount) override;

        CHint* m_Hint = nullptr;
        int32_t m_Timer = 700;
    };

    enum VoiceState : int32_t { STATE_FADE_IN = 0, STATE_VOICE = 1, STATE_FADE_OUT = 2 };
    // The pause dialog, behind which hints are put while it is open.
    static constexpr int kPauseDialogId = 9;
    static constexpr int kScreenWidth = 1024;
    // The movie's margin inside the box, on every side.
    static constexpr int kMovieMargin = 17;

    // Makes the widget that plays a Flash hint's movie at a place in the hint's
    // own space; the game installs it. Without one a Flash hint has no movie.
    using MovieFactory = std::shared_ptr<Engine::Widget> (*)(std::string const& movie, Engine::Vector2 const& pos);
    static MovieFactory s_MovieFactory;

    // An arrow hint of the event script; it shows itself at once.
    CHint(int32_t anchorX, int32_t anchorY, int32_t width, int32_t height, std::string const& text, bool pause,
        bool checkbox, float displayTime, float voiceTime, bool closeOnMove);
    // A Flash hint of the event script; pinned when its voice time is 0.
    CHint(int32_t anchorX, int32_t anchorY, std::string const& movie, bool pause, float displayTime, float voiceTime);
    // A pinned Flash hint restored from GetStateText, silently and shown at once.
    explicit CHint(std::string const& stateText);
    ~CHint() override;

    void SetAnchor(int32_t x, int32_t y);
    void SetOffset(int32_t x, int32_t y);
    void SetSoundId(std::string const& soundId) { m_SoundId = soundId; }
    void SetAfterDead(std::string const& function) { m_AfterDead = function; }
    // An image placed in the hint's own space, drawn over the box.
    void AddImage(std::string const& imageId, int32_t x, int32_t y);
    void RequestClose() { m_Closing = true; }
    // Anchor, offset, the closing flag and the movie of a pinned Flash hint;
    // empty for every other hint.
    void GetStateText(std::string& text) const;
    // Places box, arrow and check box around the anchor.
    void Layout();

    void AddedToManager(Engine::WidgetManager* manager) override;
    void RemovedFromManager(Engine::WidgetManager* manager) override;
    void UpdateF(float fraction) override;
    void Draw(Engine::Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // The font of hint texts (none until a script names one), the text colour
    // scripts set, and the check box's label.
    static Engine::Font* s_Font;
    static Engine::Color s_Color;
    static CLocalizedText s_ShowHintsText;

    std::shared_ptr<CShadow> m_Shadow;
    CLocalizedText m_Text;
    bool m_IsPause = false;
    float m_Time = 0.0f;
    float m_DisplayTime = 0.0f;
    float m_VoiceTime = 0.0f;
    bool m_Pinned = false;
    int32_t m_VoiceState = STATE_FADE_IN;
    bool m_Closing = false;
    std::string m_SoundId;
    std::string m_AfterDead;
    float m_ClickGuard = 0.0f;
    Engine::Checkbox* m_Checkbox = nullptr;
    std::vector<CImage> m_HintImages;
    CImage m_Back{ "IMAGE_GUI_HINTS_BACK" };
    CImage m_Arrow{ "IMAGE_GUI_HINTS_ARROW" };
    bool m_CloseOnMove = false;
    Engine::Vector2 m_Anchor;
    Engine::Vector2 m_Offset;
    bool m_NeedsLayout = false;
    std::shared_ptr<Engine::Widget> m_Flash;
    std::string m_Movie;

private:
    // The creation sound and, for a pause hint, the paused game and the shadow.
    void Announce();
    // The widget's and the back image's size around a box of that size.
    void SetBoxSize(int32_t width, int32_t boxHeight);
    // The movie widget and the box around it.
    void CreateMovie();
    // Lays the hint out and makes it a top-level widget, behind the pause dialog.
    void Show();
    void SetVoiceState(int32_t state);
    int32_t Overlap() const;
    // The box's size: the back image's.
    float BoxWidth() const { return m_Back.m_Size.m_X; }
    float BoxHeight() const { return m_Back.m_Size.m_Y; }
    // Brings the level music back and fades a voice still speaking out.
    void RestoreMusic();
    void EndPause();
};

}
