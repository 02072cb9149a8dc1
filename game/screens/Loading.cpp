/*
 * Paints the start-up screen from the loading thread's progress. The constructor turns the picture
 * table into items once; afterwards UpdateF advances the sprites and the snow, and Draw takes the
 * display's lock before handing over to DrawScene, which passes the current progress on to
 * DrawItem. The fades depend on that progress alone, not on elapsed time, so a load that stalls
 * also stalls them.
 */
#include "game/screens/Loading.h"

#include <optional>

#include "engine/app/AppBase.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/support/CriticalSection.h"
#include "game/core/data/LoadingImages.h"
#include "game/core/text/StringTable.h"
#include "game/core/windows/WindowSupport.h"
#include "platform/Clock.h"

namespace kelvo {

namespace {

    // The time each draw leaves the display's lock to the loading thread.
    uint32_t const kDrawPause = 5;
    // The progress strip's top; it is centred 10 pixels left of the middle.
    int32_t const kProgressY = 701;
    int32_t const kProgressLeftShift = 10;

    // A value truncated toward zero into 0..255 (0 for not-a-number).
    int32_t ToAlpha(double value)
    {
        // The negated test also catches not-a-number, which fails every comparison and must not
        // reach the integer cast.
        if (!(value > 0.0))
            return 0;
        // The bound is tested before the cast, so a huge value is never converted; 254.9 becomes
        // 254.
        return value >= 255.0 ? 255 : static_cast<int32_t>(value);
    }

    // Without an application the progress counts as 0, which leaves the progress strip undrawn.
    float LoadingProgress()
    {
        return Engine::gAppBase ? static_cast<float>(Engine::gAppBase->GetLoadingThreadProgress()) : 0.0f;
    }

    // The part of a size given as -1 stands for the picture's own size.
    bool HasOwnSize(Engine::Vector2 const& size)
    {
        // One part of -1 is enough: the other part is then ignored and the picture is drawn
        // unscaled.
        return size.m_X == -1.0f || size.m_Y == -1.0f;
    }

}

int32_t LoadingFadeAlpha(float startFadeIn, float startFadeOut, float progress)
{
    // A fade-in point above 0 wins: the fade-out point is then not looked at, so one row cannot do
    // both.
    if (startFadeIn > 0.0f) {
        if (progress < startFadeIn)
            return 0;
        float const span = 1.0f - startFadeIn;
        // With the point 0.5, progress 0.75 gives 0.25 * 255 / 0.5 = 127.5, cut to 127. The test
        // for an empty span keeps a division by zero out.
        return span == 0.0f ? 0 : ToAlpha((progress - startFadeIn) * 255.0f / span);
    }
    if (progress < startFadeOut)
        return 255;
    float const span = 1.0f - startFadeOut;
    // A row with both points at 0 fades during the whole load: progress 0.25 gives 0.75 * 255 =
    // 191.25, cut to 191. Progress above 1 turns the value negative, which ToAlpha makes 0.
    return span == 0.0f ? 0 : ToAlpha((1.0f - progress) * 255.0f / span);
}

CLoading::CLoading()
{
    m_ProgressImage = FindImageResource("IMAGE_GUI_LOADING_PROGRESS");
    m_MeltImage = FindImageResource("IMAGE_GUI_LOADING_MELT");
    m_Items.reserve(g_LoadingImages.size());
    for (LoadingImageInfo const& info : g_LoadingImages) {
        CItem item;
        item.m_Image.SetImageId(info.m_Image);
        item.m_Image.SetPos(static_cast<int32_t>(info.m_Pos.m_X), static_cast<int32_t>(info.m_Pos.m_Y));
        item.m_StartFadeOut = info.m_StartFadeOut;
        item.m_StartFadeIn = info.m_StartFadeIn;
        item.m_Size = info.m_Size;
        if (!info.m_Text.empty())
            item.m_Text = CStringTable::Instance().ExpandReferences(info.m_Text);
        item.m_Font = FindFontResource(info.m_Font);
        item.m_Color = info.m_Color;
        m_Items.push_back(item);
    }
    m_Branch.ShowButtons("loading_logos");
}

CLoading::~CLoading()
{
    m_Branch.HideButtons();
}

void CLoading::UpdateF(float fraction)
{
    MarkDirtyFull();
    float const elapsed = static_cast<float>(fraction * 10.0);
    for (CItem& item : m_Items)
        item.m_Image.Update(elapsed);
    m_Snow.UpdateF(fraction);
}

void CLoading::Draw(Engine::Graphics* g)
{
    plat::Sleep(kDrawPause);
    // The loading thread creates images under the same lock.
    Engine::DDInterface* display = Engine::gAppBase ? Engine::gAppBase->m_DDInterface.get() : nullptr;
    // The optional takes the lock only when there is a display, yet holds it to the end of the
    // function and so over all of DrawScene.
    std::optional<Engine::ScopedLock> lock;
    if (display)
        lock.emplace(display->m_Lock);
    DrawScene(*g);
}

void CLoading::DrawScene(Engine::Graphics& g)
{
    if (!m_Items.empty()) {
        // The first row is drawn plainly: its fade points, size and text have no effect.
        m_Items.front().m_Image.DrawAtPos(g);
        // Read once, so that the melt picture and all items of this frame fade by the same value;
        // the strip below reads its own.
        float const progress = LoadingProgress();
        if (m_MeltImage) {
            g.PushState();
            g.SetTintImages(true);
            g.SetColor(Engine::Color(255, 255, 255, ToAlpha(progress * 255.0f)));
            g.DrawImage(m_MeltImage, 0, 0);
            g.PopState();
        }
        for (size_t index = 1; index < m_Items.size(); ++index)
            DrawItem(g, m_Items[index], progress);
    }
    if (m_ProgressImage) {
        int32_t const width = m_ProgressImage->GetWidth();
        // The strip is uncovered from the left, not scaled: a picture 400 wide at progress 0.25
        // shows its first 100 columns.
        int32_t const shown = static_cast<int32_t>(static_cast<float>(width) * LoadingProgress());
        if (shown > 0) {
            // The left edge comes from the full width, so it stays put while the strip grows: on a
            // screen 1024 wide a 400-wide picture starts at 512 - 200 - 10 = 302.
            g.DrawImageRegion(m_ProgressImage, m_Width / 2 - width / 2 - kProgressLeftShift, kProgressY,
                Engine::Rect(0, 0, shown, m_ProgressImage->GetHeight()));
        }
    }
    m_Snow.Draw(&g);
}

void CLoading::DrawItem(Engine::Graphics& g, CItem& item, float progress)
{
    g.PushState();
    g.SetTintImages(true);
    int32_t const alpha = LoadingFadeAlpha(item.m_StartFadeIn, item.m_StartFadeOut, progress);
    g.SetColor(Engine::Color(255, 255, 255, alpha));
    CImage& sprite = item.m_Image;
    bool const ownSize = HasOwnSize(item.m_Size);
    // The scaled branch reads the picture's measures, so a sprite without a picture has to take
    // this one.
    if (ownSize || !sprite.m_Image) {
        sprite.DrawAtPos(g);
    } else {
        g.DrawImageBox(Engine::Rect(0, 0, sprite.m_Image->GetWidth(), sprite.m_Image->GetHeight()),
            Engine::Rect(static_cast<int32_t>(sprite.m_Pos.m_X), static_cast<int32_t>(sprite.m_Pos.m_Y),
                static_cast<int32_t>(item.m_Size.m_X), static_cast<int32_t>(item.m_Size.m_Y)),
            sprite.m_Image);
    }
    if (!item.m_Text.empty() && item.m_Font) {
        Engine::Vector2 const box = ownSize ? sprite.m_Dimensions : item.m_Size;
        int32_t const ascent = item.m_Font->GetAscent();
        // Text wider than the box gives a negative offset and sticks out equally on both sides.
        float const x = sprite.m_Pos.m_X + (box.m_X - static_cast<float>(item.m_Font->StringWidth(item.m_Text))) * 0.5f;
        // In a box 40 high, an ascent of 18 gives (40 + 18 - 3 - 1) / 2 = 27 pixels below the
        // picture's top.
        float const y = sprite.m_Pos.m_Y + (box.m_Y + static_cast<float>(ascent - ascent / 6 - 1)) * 0.5f;
        // The row's colour supplies only the hue; its own alpha is replaced by the fade, so text
        // and picture appear and vanish together.
        g.SetColor(Engine::Color(item.m_Color.m_Red, item.m_Color.m_Green, item.m_Color.m_Blue, alpha));
        g.SetFont(item.m_Font);
        g.DrawString(item.m_Text, static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
    g.PopState();
}

}
