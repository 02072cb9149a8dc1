#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/controls/Dialog.h"

namespace kelvo {

class CMyDialogButton;

// The game's message box, built from a "dialog" description by name: a title,
// a body and up to three buttons (left, right, centre) with their labels,
// blinking, proportions and the buttons that Enter and Escape press. The
// result is the pressed button's id (0 left, 1 right, 2 centre). A name
// without description gives a "Dialog error!" box whose one button answers 3.
// Before it is shown it can become a story page: voices played one after the
// other over the lowered level music, and a body revealed word by word.
class CStandardDialog : public Engine::Dialog {
public:
    static constexpr int kDialogId = 100;
    enum ButtonId : int32_t { BUTTON_LEFT = 0, BUTTON_RIGHT = 1, BUTTON_CENTER = 2, BUTTON_ERROR_OK = 3 };
    // The story voices play as this music track.
    static constexpr int kVoiceTrack = 6;

    // With closeOnButton a button press also kills the dialog.
    CStandardDialog(std::string const& name, bool closeOnButton);
    ~CStandardDialog() override;

    std::string& GetMessageText() { return m_DialogLines; }
    // Sets the body and fits the dialog's height to it.
    void SetMessageText(std::string const& text);
    // Voice names separated by single blanks, each a file of the story voice
    // folder.
    void ReadStorySoundEffect(std::string const& voiceNames);
    // The speed of each sentence of the body, separated by blanks.
    void ReadStoryTextEffect(std::string const& speeds);

    void Update() override;
    void Draw(Engine::Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    void LostFocus() override;
    // Enter and Escape press their buttons; other keys do nothing.
    void KeyDown(int keyCode) override;
    void ButtonRelease(int id) override;

    std::unique_ptr<CMyDialogButton> m_LeftButton;
    std::unique_ptr<CMyDialogButton> m_RightButton;
    std::unique_ptr<CMyDialogButton> m_CenterButton;
    CMyDialogButton* m_EnterButton = nullptr;
    CMyDialogButton* m_EscapeButton = nullptr;
    bool m_CloseOnButton = false;
    std::vector<std::string> m_Voices;
    int32_t m_VoiceIndex = 0;
    std::vector<int32_t> m_TextSpeeds;
    std::vector<int32_t> m_WordAlpha;
    std::vector<std::string> m_Words;
    std::vector<int32_t> m_WordStart;
    float m_VoiceStartTick = 0.0f;

private:
    void SetupStandard(int width, int height);
    std::unique_ptr<CMyDialogButton> MakeButton(int id, std::string const& label);
    void FitToContent();
    void ChooseDefaultButtons();
    void SetButtonBalance(float factor);
    // Places the buttons from the bottom of the content up: centre, then left
    // and right side by side.
    void LayoutButtons();
    // Starts the voice at the index on the voice track.
    void StartVoice(size_t index);
    void UpdateStoryVoice();
    void DrawStoryText(Engine::Graphics* g);
};

}
