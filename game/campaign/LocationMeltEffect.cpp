/*
 * Draws the ways a scenery picture can disappear. MakeLocationMeltEffect picks the class by kind
 * and falls back to a fade when the picture has no pixels to work on. Each effect then lives by
 * Update, which advances m_Time and decides m_Finished, and DrawEffect. The line and flash kinds
 * rewrite the pixels of a private copy, m_Work; the glow kinds stretch a blurred m_Work that is
 * made once; the particle kinds run a Lua script. In the glow kinds drawing also ends the pulse by
 * clearing m_Active, which the next Update reads.
 */
#include "game/campaign/LocationMeltEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/core/data/Constants.h"
#include "particles/ParticleHost.h"
#include "particles/library/Particle.h"
#include "particles/library/ParticleLua.h"

namespace kelvo {

namespace {

    constexpr int32_t kGlowRadius = 10;
    constexpr int32_t kGlowSide = 2 * kGlowRadius + 1;
    constexpr int32_t kGlowArea = kGlowSide * kGlowSide;
    char const kGlowGroup[] = "glow_melt_effect";
    char const kGlowWithParticlesGroup[] = "flash_with_particles_melt_effect";

    int32_t ReadInt(char const* group, char const* name)
    {
        int32_t value = 0;
        CConstants::Instance().GetInt(group, name, value);
        return value;
    }

    // A memory image of the picture's pixels, drawn as the display copies do.
    std::shared_ptr<Engine::MemoryImage> CopyPixels(Engine::Image& picture)
    {
        auto copy = std::make_shared<Engine::MemoryImage>();
        copy->Create(picture.GetWidth(), picture.GetHeight());
        Engine::Graphics g(copy.get());
        g.DrawImage(&picture, 0, 0);
        return copy;
    }

    // The glow alpha of a 21 x 21 alpha sum.
    uint32_t GlowPixel(uint64_t sum)
    {
        // The mean is cut to a whole number before the factor is applied: a mean of 101 gives 151,
        // and from 170 up the result is 255 through the cap.
        int32_t const alpha = std::min(static_cast<int32_t>(static_cast<double>(sum / kGlowArea) * 1.5), 255);
        return (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
    }

    // The fading sprite of the fade and particle kinds.
    void DrawFading(Engine::Graphics& g, CImage& sprite, int32_t time, int32_t meltTime, Engine::Vector2 const& pos)
    {
        if (meltTime <= 0)
            return;
        // At 250 of 1000 ms the alpha is 191. The clamp is needed because the last step can carry
        // time past meltTime and make left negative. The caller pushes and pops the drawing state
        // changed here.
        float const left = 1.0f - static_cast<float>(time) / static_cast<float>(meltTime);
        int32_t const alpha = std::clamp(static_cast<int32_t>(left * 255.0f), 0, 255);
        g.SetTintImages(true);
        g.SetColor(Engine::Color(255, 255, 255, alpha));
        sprite.Draw(g, static_cast<int32_t>(pos.m_X), static_cast<int32_t>(pos.m_Y));
    }

}

CLocationMeltEffect::CLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer)
    : CLayerRenderable(true, layer)
    , m_ImageId(imageId)
    , m_Pos(pos)
{
}

CLocationMeltEffect::~CLocationMeltEffect() = default;

Engine::MemoryImage* FindPixelImage(std::string const& imageId)
{
    auto* picture = dynamic_cast<Engine::MemoryImage*>(FindImageResource(imageId));
    if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0 || !picture->GetBits())
        return nullptr;
    return picture;
}

std::shared_ptr<CLocationMeltEffect> MakeLocationMeltEffect(int32_t kind, std::string const& imageId,
    Engine::Vector2 const& pos, int32_t layer, std::string const& particleScript)
{
    if (kind < CLocationMeltEffect::LINE || kind > CLocationMeltEffect::FADE)
        return nullptr;
    // The comparison relies on the order of the enum: kinds 0 to 3 work on pixels, while 4 and 5
    // draw through CImage and can do without them. After the range check, the default case below
    // can only mean FADE.
    if (kind <= CLocationMeltEffect::GLOW_WITH_PARTICLES && !FindPixelImage(imageId))
        kind = CLocationMeltEffect::FADE;
    switch (kind) {
    case CLocationMeltEffect::LINE: return std::make_shared<CLineLocationMeltEffect>(imageId, pos, layer);
    case CLocationMeltEffect::GLOW: return std::make_shared<CGlowLocationMeltEffect>(imageId, pos, layer);
    case CLocationMeltEffect::FLASH: return std::make_shared<CFlashLocationMeltEffect>(imageId, pos, layer);
    case CLocationMeltEffect::GLOW_WITH_PARTICLES:
        return std::make_shared<CFlashWithParticlesLocationMeltEffect>(imageId, pos, layer, particleScript);
    case CLocationMeltEffect::PARTICLES:
        return std::make_shared<CParticleLocationMeltEffect>(imageId, pos, layer, particleScript);
    default: return std::make_shared<CFadeLocationMeltEffect>(imageId, pos, layer);
    }
}

void BlurGlow(uint32_t const* from, int32_t width, int32_t height, uint32_t* to)
{
    // Below 21 pixels either way no full square fits, so the target is left untouched.
    if (width < kGlowSide || height < kGlowSide)
        return;
    // sums[(y + 1) * (width + 1) + x + 1] is the alpha sum of the rectangle
    // from (0, 0) to (x, y).
    int32_t const stride = width + 1;
    // The extra row and column of zeros stand for empty rectangles, so squares touching the top or
    // left edge need no special case.
    std::vector<uint64_t> sums(static_cast<size_t>(stride) * static_cast<size_t>(height + 1), 0);
    for (int32_t y = 0; y < height; ++y) {
        uint64_t row = 0;
        for (int32_t x = 0; x < width; ++x) {
            row += from[y * width + x] >> 24;
            sums[(y + 1) * stride + x + 1] = sums[y * stride + x + 1] + row;
        }
    }
    for (int32_t y = kGlowRadius; y < height - kGlowRadius; ++y) {
        uint64_t const* top = &sums[(y - kGlowRadius) * stride];
        uint64_t const* bottom = &sums[(y + kGlowRadius + 1) * stride];
        for (int32_t x = kGlowRadius; x < width - kGlowRadius; ++x) {
            int32_t const left = x - kGlowRadius;
            int32_t const right = x + kGlowRadius + 1;
            // Four reads give the sum of a whole square. The unsigned subtraction may wrap on the
            // way, but the last addition wraps it back: with all alphas 1, at x = 1000 and y = 11,
            // it is 462 - 1011 + 990 = 441.
            to[y * width + x] = GlowPixel(bottom[right] - bottom[left] - top[right] + top[left]);
        }
    }
}

// The two buffers must not overlap here, because later squares still read pixels that earlier
// steps would have overwritten. Under 21 pixels either way no pixel is written, which matches the
// early return of BlurGlow.
void BlurGlowDirect(uint32_t const* from, int32_t width, int32_t height, uint32_t* to)
{
    for (int32_t y = kGlowRadius; y < height - kGlowRadius; ++y) {
        for (int32_t x = kGlowRadius; x < width - kGlowRadius; ++x) {
            uint64_t sum = 0;
            for (int32_t dy = -kGlowRadius; dy <= kGlowRadius; ++dy)
                for (int32_t dx = -kGlowRadius; dx <= kGlowRadius; ++dx)
                    sum += from[(y + dy) * width + x + dx] >> 24;
            to[y * width + x] = GlowPixel(sum);
        }
    }
}

std::shared_ptr<Engine::MemoryImage> MakeGlowImage(Engine::Image& picture)
{
    int32_t const width = 2 * picture.GetWidth();
    int32_t const height = 2 * picture.GetHeight();
    auto glow = std::make_shared<Engine::MemoryImage>();
    glow->Create(width, height);
    {
        Engine::Graphics g(glow.get());
        // A quarter of the doubled size is half the picture, so a 100 pixel picture sits at 50 in
        // a 200 pixel image.
        g.DrawImage(&picture, width / 4, height / 4);
    }
    uint32_t* bits = glow->GetBits();
    std::vector<uint32_t> const copy(bits, bits + static_cast<size_t>(width) * static_cast<size_t>(height));
    BlurGlow(copy.data(), width, height, bits);
    glow->MarkBitsChanged();
    return glow;
}

// Looks up the picture, the stripe and the two times, and leaves the work to the other
// constructor. The picture is not owned and is read in every running Update, so it has to stay
// loaded as long as the effect runs.
CLineLocationMeltEffect::CLineLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer)
    : CLineLocationMeltEffect(imageId, pos, layer, FindPixelImage(imageId), FindPixelImage("IMAGE_STRIPE"),
        ReadInt("line_melt_effect", "melt_time"), ReadInt("line_melt_effect", "move_time"))
{
}

CLineLocationMeltEffect::CLineLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer,
    Engine::MemoryImage* picture, Engine::MemoryImage* stripe, int32_t meltTime, int32_t moveTime)
    : CLocationMeltEffect(imageId, pos, layer)
    , m_MeltTime(meltTime)
    , m_MoveTime(moveTime)
    , m_Picture(picture)
{
    if (!m_Picture)
        return;
    m_Work = CopyPixels(*m_Picture);
    int32_t const stripeWidth = stripe ? stripe->GetWidth() : 1;
    int32_t const stripeHeight = stripe ? stripe->GetHeight() : 1;
    m_Strip = std::make_shared<Engine::MemoryImage>();
    // One stripe more than fits makes the strip wider than the picture: a 100 pixel picture and a
    // 32 pixel stripe give 128. Update relies on this to cover every column with two copies of the
    // strip. Without a stripe the strip is 1 pixel high and nothing is drawn into it.
    m_Strip->Create(stripeWidth * (m_Picture->GetWidth() / stripeWidth + 1), stripeHeight);
    if (stripe) {
        Engine::Graphics g(m_Strip.get());
        for (int32_t x = 0; x < m_Strip->GetWidth(); x += stripeWidth)
            g.DrawImage(stripe, x, 0);
    }
    // The column scan depends on the strip only: done once here, not per pixel
    // and update.
    int32_t const width = m_Strip->GetWidth();
    uint32_t const* strip = m_Strip->GetBits();
    m_FirstOpaqueRow.assign(static_cast<size_t>(width), stripeHeight);
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < stripeHeight; ++y) {
            // Only full alpha counts. A column without it keeps the strip's height, which is
            // greater than any depth in the band, so Update clears that column all the way down
            // the band.
            if ((strip[y * width + x] >> 24) == 255) {
                m_FirstOpaqueRow[x] = y;
                break;
            }
        }
    }
}

void CLineLocationMeltEffect::Update(float elapsed)
{
    // Both times divide: without them the picture is gone at once.
    m_Finished = !m_Work || m_MeltTime <= 0 || m_MoveTime <= 0 || m_Time > m_MeltTime;
    if (m_Finished)
        return;
    m_Time += static_cast<int32_t>(elapsed);
    Engine::Graphics g(m_Work.get());
    g.DrawImage(m_Picture, 0, 0);
    int32_t const stripWidth = m_Strip->GetWidth();
    int32_t const stripHeight = m_Strip->GetHeight();
    int32_t const width = m_Work->GetWidth();
    int32_t const height = m_Work->GetHeight();
    // The band enters from above and leaves below. With a strip 20 high, a picture 100 high and a
    // melt time of 1000, it starts from -20, is at 40 after 500 ms and reaches 100 at the end.
    int32_t const yOff
        = static_cast<int32_t>(static_cast<float>((stripHeight + height) * m_Time) / static_cast<float>(m_MeltTime))
        - stripHeight;
    // The strip also slides right, once around per m_MoveTime: with a width of 128 and a move time
    // of 400, 500 ms gives 128 * 100 / 400 = 32.
    int32_t const xOff
        = static_cast<int32_t>(static_cast<float>(stripWidth * (m_Time % m_MoveTime)) / static_cast<float>(m_MoveTime));
    uint32_t* bits = m_Work->GetBits();
    for (int32_t y = 0; y < std::min(std::max(yOff, 0), height); ++y)
        std::fill(bits + y * width, bits + (y + 1) * width, 0u);
    for (int32_t y = std::max(yOff, 0); y < std::min(yOff + stripHeight, height); ++y) {
        int32_t const depth = y - yOff;
        uint32_t* row = bits + y * width;
        // Picture column x lies under strip column x - xOff, taken around the strip's width.
        // Adding the width first keeps the left side of % from going negative: at xOff 32, x = 0
        // maps to column 96 of 128.
        for (int32_t x = 0; x < width; ++x)
            if (m_FirstOpaqueRow[(stripWidth + x - xOff) % stripWidth] > depth)
                row[x] = 0;
    }
    m_Work->MarkBitsChanged();
    // The first copy fills the columns left of xOff and the second those from xOff on.
    g.DrawImage(m_Strip.get(), xOff - stripWidth, yOff);
    g.DrawImage(m_Strip.get(), xOff, yOff);
    uint32_t const* picture = m_Picture->GetBits();
    // The strip was drawn across the full width, so it is cut back to the picture's outline: what
    // is fully transparent in the picture is cleared.
    for (int32_t i = 0; i < width * height; ++i)
        if ((picture[i] >> 24) == 0)
            bits[i] = 0;
    m_Work->MarkBitsChanged();
}

void CLineLocationMeltEffect::DrawEffect(Engine::Graphics& g)
{
    if (m_Work)
        g.DrawImage(m_Work.get(), static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
}

CGlowingMeltEffect::CGlowingMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer)
    : CLocationMeltEffect(imageId, pos, layer)
    , m_Picture(imageId, 0, 0)
{
    // Without pixels m_Work stays null, and HasPulse then makes Update switch the pulse off.
    if (Engine::MemoryImage* picture = FindPixelImage(imageId))
        m_Work = MakeGlowImage(*picture);
}

void CGlowingMeltEffect::DrawPulse(Engine::Graphics& g, std::string const& group, bool withBegin)
{
    g.PushState();
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, 255));
    int32_t range = 0;
    int32_t speed = 0;
    int32_t begin = 0;
    CConstants& constants = CConstants::Instance();
    constants.GetInt(group, "melt_range", range);
    constants.GetInt(group, "melt_speed", speed);
    if (withBegin)
        constants.GetInt(group, "melt_begin", begin);
    if (range <= 0 || !m_Work)
        m_Active = false;
    if (!m_Active) {
        g.SetColor(Engine::Color(255, 255, 255, 0));
        // The state stays pushed on this path too, so the callers can pop once in every case.
        return;
    }
    // The pulse is 1 at the start of a period, 0 in the middle and back near 1 at its end.
    float const pulse
        = (std::cos(6.283f * static_cast<float>(m_Time % range) / static_cast<float>(range)) + 1.0f) * 0.5f;
    if (!withBegin || m_Time >= begin) {
        // The integer division counts whole periods since begin, so the dips deepen period by
        // period while the alpha returns to full at each peak. With begin 0, range 1000 and speed
        // 100, the alpha is 55 at 2500 ms; the next dip falls below 0 and ends the pulse.
        float const fade = static_cast<float>((m_Time - begin) / range) * static_cast<float>(speed);
        int32_t alpha = static_cast<int32_t>(255.0f - fade * (1.0f - pulse));
        if (alpha < 0) {
            m_Active = false;
            alpha = 0;
        }
        g.SetColor(Engine::Color(255, 255, 255, alpha));
    }
    float const scale = 1.0f + 0.1f * pulse;
    int32_t const width = m_Work->GetWidth();
    int32_t const height = m_Work->GetHeight();
    int32_t const drawWidth = static_cast<int32_t>(static_cast<float>(width) * scale);
    int32_t const drawHeight = static_cast<int32_t>(static_cast<float>(height) * scale);
    // The glow grows around the picture's centre, which lies width / 4 from m_Pos. For a 100 pixel
    // picture at 300, the 200 pixel glow drawn 220 wide starts at 50 + 300 - 110 = 240, and its
    // centre stays at 350.
    int32_t const x
        = static_cast<int32_t>(static_cast<float>(width / 4) + m_Pos.m_X - static_cast<float>(drawWidth / 2));
    int32_t const y = static_cast<int32_t>(static_cast<float>(height / 4 - drawHeight / 2) + m_Pos.m_Y);
    g.DrawImageStretched(m_Work.get(), x, y, drawWidth, drawHeight);
    m_Picture.Draw(g, static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
}

CGlowLocationMeltEffect::CGlowLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer)
    : CGlowingMeltEffect(imageId, pos, layer)
{
}

bool CGlowingMeltEffect::HasPulse(std::string const& group) const
{
    int32_t range = 0;
    CConstants::Instance().GetInt(group, "melt_range", range);
    return m_Work && range > 0;
}

void CGlowLocationMeltEffect::Update(float elapsed)
{
    // The range is the pulse's period: without one there is no pulse to fade.
    if (!HasPulse(kGlowGroup))
        m_Active = false;
    // The last DrawPulse may have ended the pulse by clearing m_Active; no time limit is tested
    // here.
    m_Finished = !m_Active;
    if (!m_Finished)
        m_Time += static_cast<int32_t>(elapsed);
}

void CGlowLocationMeltEffect::DrawEffect(Engine::Graphics& g)
{
    DrawPulse(g, kGlowGroup, true);
    g.PopState();
}

CMeltParticles::CMeltParticles(std::string const& imageId, std::string const& script)
    : m_Script(script, "")
    , m_Root(new gk::graphics::CParticle(gk::graphics::CParticle::life_eternal, ""))
    , m_Sprite(imageId, 0, 0)
{
    // Both registrations come before Run, so the script can use the particle and image classes
    // while it loads.
    lua_State* state = m_Script.GetState();
    gk::graphics::RegisterLua(state);
    CImage::RegisterLua(state);
    m_Script.Run();
}

// The particles go before the script state that may still refer to them.
CMeltParticles::~CMeltParticles()
{
    m_Root.reset();
}

void CMeltParticles::Update(float elapsed, Engine::Vector2 const& pos, bool callScript)
{
    m_Root->Update(m_Root, elapsed);
    // With callScript false the root and its particles are still updated but the script is not
    // asked again, which lets the owners run the effect out.
    if (callScript)
        m_Script.CallFunction("update", { m_Root.get(), elapsed, pos, &m_Sprite });
}

void CMeltParticles::Draw()
{
    m_Root->Draw();
    gk::graphics::CParticleHost::Instance().Render();
}

bool CMeltParticles::HasParticles() const
{
    return m_Root->EnumChilds() > 0;
}

CFlashWithParticlesLocationMeltEffect::CFlashWithParticlesLocationMeltEffect(
    std::string const& imageId, Engine::Vector2 const& pos, int32_t layer, std::string const& script)
    : CGlowingMeltEffect(imageId, pos, layer)
    , m_Particles(imageId, script)
{
}

void CFlashWithParticlesLocationMeltEffect::Update(float elapsed)
{
    if (!HasPulse(kGlowWithParticlesGroup))
        m_Active = false;
    // Particles may outlive the pulse: while some remain, the effect goes on with its clock
    // running, but the script is no longer called.
    m_Finished = !m_Active && !m_Particles.HasParticles();
    if (m_Finished)
        return;
    m_Time += static_cast<int32_t>(elapsed);
    m_Particles.Update(elapsed, m_Pos, m_Active);
}

void CFlashWithParticlesLocationMeltEffect::DrawEffect(Engine::Graphics& g)
{
    DrawPulse(g, kGlowWithParticlesGroup, false);
    m_Particles.Draw();
    g.PopState();
}

CParticleLocationMeltEffect::CParticleLocationMeltEffect(
    std::string const& imageId, Engine::Vector2 const& pos, int32_t layer, std::string const& script)
    : CLocationMeltEffect(imageId, pos, layer)
    , m_MeltTime(ReadInt("particle_melt_effect", "melt_time"))
    , m_Particles(imageId, script)
{
}

void CParticleLocationMeltEffect::Update(float elapsed)
{
    // Without a melt time the sprite is gone at once; the particles still run out.
    bool const melted = m_MeltTime <= 0 || m_Time > m_MeltTime;
    m_Finished = melted && !m_Particles.HasParticles();
    if (m_Finished)
        return;
    m_Time += static_cast<int32_t>(elapsed);
    // The test uses the clock after the step: with a melt time of 500 and a step from 496 to 512,
    // the script is already skipped although melted was false above.
    m_Particles.Update(elapsed, m_Pos, m_MeltTime > 0 && m_Time <= m_MeltTime);
}

void CParticleLocationMeltEffect::DrawEffect(Engine::Graphics& g)
{
    g.PushState();
    DrawFading(g, m_Particles.m_Sprite, m_Time, m_MeltTime, m_Pos);
    m_Particles.Draw();
    g.PopState();
}

CFadeLocationMeltEffect::CFadeLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer)
    : CLocationMeltEffect(imageId, pos, layer)
    , m_MeltTime(ReadInt("fade_melt_effect", "melt_time"))
    , m_Sprite(imageId, 0, 0)
{
}

void CFadeLocationMeltEffect::Update(float elapsed)
{
    // The time divides the opacity: without one the picture is gone at once.
    m_Finished = m_MeltTime <= 0 || m_Time > m_MeltTime;
    if (!m_Finished)
        m_Time += static_cast<int32_t>(elapsed);
}

void CFadeLocationMeltEffect::DrawEffect(Engine::Graphics& g)
{
    g.PushState();
    DrawFading(g, m_Sprite, m_Time, m_MeltTime, m_Pos);
    g.PopState();
}

CFlashLocationMeltEffect::CFlashLocationMeltEffect(
    std::string const& imageId, Engine::Vector2 const& pos, int32_t layer)
    : CLocationMeltEffect(imageId, pos, layer)
    , m_LightTime(ReadInt("flash_melt_effect", "light_time"))
    , m_RemoveTime(ReadInt("flash_melt_effect", "remove_time"))
    , m_Picture(FindPixelImage(imageId))
{
    if (m_Picture)
        m_Work = CopyPixels(*m_Picture);
}

void CFlashLocationMeltEffect::Update(float elapsed)
{
    // Both times divide: without them the picture is gone at once.
    m_Finished = !m_Work || m_LightTime <= 0 || m_RemoveTime <= 0 || m_Time > m_LightTime + m_RemoveTime;
    if (m_Finished)
        return;
    m_Time += static_cast<int32_t>(elapsed);
    uint32_t const* from = m_Picture->GetBits();
    uint32_t* to = m_Work->GetBits();
    int32_t const count = m_Work->GetWidth() * m_Work->GetHeight();
    float const time = static_cast<float>(m_Time);
    if (m_Time <= m_LightTime) {
        float const light = time / static_cast<float>(m_LightTime);
        for (int32_t i = 0; i < count; ++i) {
            uint32_t const pixel = from[i];
            uint32_t out = pixel & 0xFF000000u;
            // Each colour byte moves towards 255 by the share of m_LightTime that has passed, and
            // alpha is kept: half way, 55 becomes 200 * 0.5 + 55 = 155.
            for (int32_t shift = 0; shift <= 16; shift += 8) {
                int32_t const c = static_cast<int32_t>((pixel >> shift) & 0xFFu);
                out |= static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(255 - c) * light + c)) << shift;
            }
            to[i] = out;
        }
    } else if (m_Time <= m_LightTime + m_RemoveTime) {
        // From here the colour is white and only alpha falls. With times of 200 and 300, at 350 ms
        // left is 0.5 and an alpha of 255 becomes 127.
        float const left = 1.0f - (time - static_cast<float>(m_LightTime)) / static_cast<float>(m_RemoveTime);
        for (int32_t i = 0; i < count; ++i) {
            auto const alpha = static_cast<uint32_t>(static_cast<float>(from[i] >> 24) * left);
            to[i] = (alpha << 24) | 0x00FFFFFFu;
        }
    } else {
        // Reached when the last step passes the end. DrawEffect draws nothing at such a time, so
        // the restored picture is not seen.
        std::copy(from, from + count, to);
    }
    m_Work->MarkBitsChanged();
}

void CFlashLocationMeltEffect::DrawEffect(Engine::Graphics& g)
{
    if (!m_Work || m_Time > m_LightTime + m_RemoveTime)
        return;
    g.PushState();
    g.SetColor(Engine::Color(255, 255, 255, 255));
    g.DrawImage(m_Work.get(), static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
    g.PopState();
}

}
