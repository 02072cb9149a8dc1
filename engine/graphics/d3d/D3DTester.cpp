/*
 * Settles whether OpenGL drawing can be used, either from stored results or by drawing small
 * scenes and reading them back. TestD3D leads: PrepareTest looks at the stored results and, if
 * they do not settle the matter, builds window, context, device, target and texture; RunBlendTests
 * then draws and compares. Steps that fail throw TestException, which the enclosing test function
 * turns into m_FailureReason and a false return, and that ends the run. Doubts go to m_Warning and
 * let the run go on. Results are written before Cleanup, which releases the GL objects and forgets
 * the store.
 */
#include "engine/graphics/d3d/D3DTester.h"

#include "engine/graphics/display/DisplayHost.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/DirectXErrorNames.h"
#include "engine/support/StringHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/Window.h"
#include "platform/gl/DisplayIdentity.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLDevice.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Engine {

namespace {
    // The version of the stored results' layout.
    constexpr uint32_t kResultsVersion = 2;
    // The target is larger than the texture, so one 64-pixel quad drawn at the origin lies wholly
    // inside it, as do the 10 x 10 and 62 x 62 areas that are checked.
    constexpr int kTargetSide = 100;
    constexpr int kTextureSide = 64;
    // Farther than this (on average 16 per channel) is a wrong colour.
    constexpr int kColorTolerance = 768;

    // Two 64-bit FNV-1a hashes of the display's identity, as its 16-byte
    // identifier.
    std::vector<uint8_t> IdentityHash(std::string const& text)
    {
        std::vector<uint8_t> guid(16, 0);
        // The second seed is the first with its 32-bit halves swapped. Both passes hash the same
        // text, so the different seeds are what makes the two halves of the identifier differ.
        uint64_t seeds[2] = { 0xcbf29ce484222325ull, 0x84222325cbf29ce4ull };
        for (int half = 0; half < 2; ++half) {
            uint64_t hash = seeds[half];
            for (char c : text) {
                // Without the cast, a char above 0x7F would be sign-extended where char is signed,
                // flipping the upper hash bits and giving another identifier for the same text.
                hash ^= static_cast<uint8_t>(c);
                hash *= 0x100000001b3ull;
            }
            // Low byte first, whatever the machine's byte order: half 0 fills bytes 0 to 7, half 1
            // bytes 8 to 15.
            for (int i = 0; i < 8; ++i)
                guid[static_cast<size_t>(half * 8 + i)] = static_cast<uint8_t>(hash >> (8 * i));
        }
        return guid;
    }

    // The year of the file's last write; 0 when it cannot be told.
    int FileYear(std::string const& path)
    {
        plat::DirectoryEntry info;
        if (!plat::GetFileInfo(path, info))
            return 0;
        std::time_t seconds = static_cast<std::time_t>(info.m_ModifiedSeconds);
        std::tm const* date = std::gmtime(&seconds);
        // tm_year counts from 1900, so 102 becomes 2002. A null date gives 0, which fails the year
        // test in IsSupportedCard.
        return date ? date->tm_year + 1900 : 0;
    }
}

void D3DTestImage::Create(int width, int height)
{
    // Emptied before the size check, so a refused size leaves zero dimensions and the loops over
    // the image do nothing.
    m_Pixels.clear();
    m_Width = m_Height = 0;
    if (width < 1 || height < 1)
        return;
    m_Width = width;
    m_Height = height;
    m_Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

// Clipped to the image: x = -2 with width 64 fills columns 0 to 61. A rectangle wholly outside
// changes nothing.
void D3DTestImage::FillRect(int x, int y, int width, int height, uint32_t color)
{
    for (int row = std::max(y, 0); row < std::min(y + height, m_Height); ++row)
        for (int column = std::max(x, 0); column < std::min(x + width, m_Width); ++column)
            At(column, row) = color;
}

void D3DTestImage::FillStripes()
{
    for (int row = 0; row < m_Height; ++row)
        for (int column = 0; column < m_Width; ++column)
            At(column, row) = (column & 1) ? 0xFFFFFFFFu : 0xFF000000u;
}

int D3DTestImage::ColorDistance(uint32_t a, uint32_t b)
{
    int distance = 0;
    // Shifts 0, 8 and 16 take blue, green and red; the top byte is ignored. A difference of 16 in
    // all three gives 3 * 256 = 768, which still passes kColorTolerance, while 28 in a single
    // channel gives 784 and fails.
    for (int shift = 0; shift < 24; shift += 8) {
        int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        distance += difference * difference;
    }
    return distance;
}

// The two outcomes are independent: errors allows for the tolerance, while uniformity is exact and
// measured against pixel (0, 0). An area can therefore have no errors and still be non-uniform,
// which RunColorTest treats as a doubt. On an empty image errors is 0 and the result true.
bool D3DTestImage::CheckUniformColor(uint32_t expected, int& errors, int width, int height) const
{
    errors = 0;
    bool uniform = true;
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            uint32_t pixel = At(column, row);
            if (ColorDistance(pixel, expected) > kColorTolerance)
                ++errors;
            if (pixel != At(0, 0))
                uniform = false;
        }
    }
    return uniform;
}

// The area is cut at the right and bottom edges but not at the left and top, so x and y must not
// be negative.
int D3DTestImage::CountStripeErrors(int width, int height, int x, int y) const
{
    int errors = 0;
    for (int row = y; row < std::min(y + height, m_Height); ++row) {
        for (int column = x; column < std::min(x + width, m_Width); ++column) {
            // Parity counts from the area's left edge, not the image's: the first column of the
            // area is expected black wherever it starts.
            uint32_t stripe = ((column - x) & 1) ? 0xFFFFFFu : 0;
            if (ColorDistance(At(column, row), stripe) > kColorTolerance)
                ++errors;
        }
    }
    return errors;
}

D3DTester::D3DTester(DisplayHost* host)
    : m_Host(host)
{
}

D3DTester::~D3DTester()
{
    Cleanup();
}

// Call before TestD3D. Both values are stored with the results, and a change in either makes
// ReadPreviousResults refuse them, so the test runs again.
void D3DTester::SetVidMemoryConstraints(int minMegabytes, int recommendedMegabytes)
{
    m_MinVidMemory = minMegabytes;
    m_RecVidMemory = recommendedMegabytes;
}

// The fixed false lets a caller record the reason and abandon its step in one return statement.
bool D3DTester::SetFailureReason(std::string const& text)
{
    m_FailureReason = text;
    return false;
}

// Returns true because a warning does not stop the test. There is room for one text, so a later
// warning replaces an earlier one, such as that of the card check.
bool D3DTester::SetWarning(std::string const& text)
{
    m_Warning = text;
    return true;
}

// Call it inside a try block that catches TestException; the drawing helpers rely on the test that
// calls them for this.
void D3DTester::CheckDXError(int32_t result, char const* operation)
{
    if (Failed(static_cast<ResultCode>(result)))
        throw TestException(
            std::string("DXError - ") + operation + ": " + GetDirectXErrorName(static_cast<ResultCode>(result)));
}

void D3DTester::Cleanup()
{
    // The texture must go while the device exists and its context is current. After that the order
    // is device, context, window, since the device was built on the context and the context may
    // belong to the window. Repeated calls do no harm, as the members are left empty.
    if (m_Device && m_Texture && m_Device->MakeCurrent())
        m_Device->DeleteTexture(m_Texture);
    m_Texture = 0;
    m_Device.reset();
    m_Context.reset();
    m_Window.reset();
    m_Store = nullptr;
}

void D3DTester::TestD3D()
{
    // On a replay no test runs here and no GL object is made; the outcome goes through the host's
    // sync calls below.
    bool replaying = m_Host && m_Host->IsReplayingDemo();
    if (!replaying) {
        m_ResultsChanged = false;
        bool prepared = PrepareTest();
        if (prepared)
            RunBlendTests();
        // Reached when stored results were reused, or when the test failed before PrepareTest set
        // m_ResultsChanged: no context, or too little memory. In the first case the same values
        // are written back; in the second the new failure is stored. Without m_UseRegistry nothing
        // is written.
        if (!prepared && m_UseRegistry && !m_ResultsChanged) {
            std::string stored;
            m_NoStoredResults = !(m_Store && m_Store->ReadString("FailureReason", stored));
            m_ResultsChanged = true;
        }
        if (m_ResultsChanged)
            WriteResults();
        // Cleanup clears m_Store, so the pointer is carried across it.
        D3DTestStore* store = m_Store;
        Cleanup();
        m_Store = store;
    }
    if (m_Host) {
        // The order is the same for a real run and a replay; keep it, so that the values stay in
        // step with the demo.
        m_Host->SyncDemoString(m_FailureReason);
        m_Host->SyncDemoString(m_Warning);
        m_Host->SyncDemoBool(m_NoStoredResults);
    }
}

// False has two meanings: stored results already settled the test, or preparation failed.
// m_FailureReason tells them apart, being empty in the first case. RunBlendTests needs a true
// result, as it uses the device and texture made here.
bool D3DTester::PrepareTest()
{
    Cleanup();
    m_DriverYear = 0;
    if (m_UseRegistry && m_Host)
        m_Store = m_Host->GetTestStore();
    // The identity is read without starting a driver, so stored results
    // settle the test before any GL context maps the driver into the process.
    m_DisplayGUID = IdentityHash(plat::ReadDisplayIdentity());
    if (m_UseRegistry && ReadPreviousResults())
        return false;
    // The test starts from clear results; a stored failure is tested again.
    m_FailureReason.clear();
    m_Warning.clear();
    try {
        std::string reason;
        if (plat::HasDisplay()) {
            m_Window = std::make_unique<plat::Window>();
            m_Window->SetOpenGL(true);
            if (m_Window->Create("3D test", 0, 0, kTargetSide, kTargetSide, plat::WindowMode::Windowed, false))
                m_Context = plat::GLContext::CreateForWindow(*m_Window, reason);
        }
        // Covers both a machine without a display and a window or window context that could not be
        // made.
        if (!m_Context)
            m_Context = plat::GLContext::CreateHeadless(reason);
        if (!m_Context)
            return SetFailureReason("No OpenGL: " + reason);

        // The driver names the card, for the card lists and the warning.
        plat::GLDriverInfo info = m_Context->GetDriverInfo();
        m_DisplayDescription = info.m_Vendor + " " + info.m_Renderer;
        m_DriverName = info.m_Version;

        // A negative size means the driver does not tell it, and the check is skipped. Otherwise
        // the desktop's own pixels are added back: 256 MB with a 1920 x 1080 desktop at 32 bits
        // gives 276729856 bytes, which counts as 263 MB. The sum is 64-bit because 4096 MB alone
        // exceeds 32 bits.
        if (info.m_VideoMemoryMegabytes >= 0) {
            uint64_t bytes = static_cast<uint64_t>(m_DesktopBitsPerPixel / 8) * static_cast<uint64_t>(m_DesktopWidth)
                    * static_cast<uint64_t>(m_DesktopHeight)
                + (static_cast<uint64_t>(info.m_VideoMemoryMegabytes) << 20);
            // A negative minimum is raised to 0; cast as it stands, it would become a huge number
            // that no card meets.
            if ((bytes >> 20) < static_cast<uint64_t>(std::max(m_MinVidMemory, 0)))
                return SetFailureReason("Not enough video memory.");
        }
        // From here on the outcome is stored even if a later step throws.
        if (m_UseRegistry)
            m_ResultsChanged = true;

        // Must come before IsSupportedCard, which falls back on the driver's year when there is no
        // accepting list.
        if (!info.m_DriverFile.empty())
            m_DriverYear = FileYear(info.m_DriverFile);
        // An unlisted or refused card earns a warning; the drawing tests still decide.
        if (!IsSupportedCard(m_DisplayDescription))
            SetWarning("Unsupported video card: " + m_DisplayDescription);

        m_Device = std::make_unique<plat::GLDevice>(*m_Context);
        char const* failure = nullptr;
        if (!m_Device->Check(failure))
            throw TestException(std::string("DXError - CreateDevice: ") + failure);
        CheckDXError(m_Device->CreateRenderTarget(kTargetSide, kTargetSide), "CreateSurface (Primary)");
        m_TestImage.Create(kTargetSide, kTargetSide);
        // Our devices always offer 8 bits a channel with alpha.
        CheckDXError(m_Device->CreateTexture(kTextureSide, kTextureSide, plat::GLTextureFormat::A8R8G8B8, m_Texture),
            "CreateSurface (TextureSurface1)");
    } catch (TestException const& exception) {
        return SetFailureReason(exception.what());
    }
    return true;
}

// True means the stored results stand and no test is needed. A stored failure returns false but
// leaves m_NoStoredResults false, since matching results were found.
bool D3DTester::ReadPreviousResults()
{
    m_NoStoredResults = true;
    if (!m_Store)
        return false;
    uint32_t version = 0, minimum = 0, recommended = 0;
    std::vector<uint8_t> guid;
    // The key values are compared first, so the two texts are read only when version, thresholds
    // and display all match. If the warning cannot be read, m_FailureReason may already be
    // changed; PrepareTest clears both before testing.
    if (!m_Store->ReadInteger("Version", version) || version != kResultsVersion
        || !m_Store->ReadInteger("MinVidMemory", minimum) || minimum != static_cast<uint32_t>(m_MinVidMemory)
        || !m_Store->ReadInteger("RecVidMemory", recommended) || recommended != static_cast<uint32_t>(m_RecVidMemory)
        || !m_Store->ReadData("DisplayGUID", guid) || guid != m_DisplayGUID
        || !m_Store->ReadString("FailureReason", m_FailureReason) || !m_Store->ReadString("Warning", m_Warning))
        return false;
    m_NoStoredResults = false;
    return m_FailureReason.empty();
}

// Writes the same names that ReadPreviousResults checks; a value added to one belongs in the
// other, with a new kResultsVersion.
void D3DTester::WriteResults()
{
    if (!m_Store)
        return;
    m_Store->WriteInteger("Version", kResultsVersion);
    m_Store->WriteInteger("MinVidMemory", static_cast<uint32_t>(m_MinVidMemory));
    m_Store->WriteInteger("RecVidMemory", static_cast<uint32_t>(m_RecVidMemory));
    m_Store->WriteData("DisplayGUID", m_DisplayGUID);
    m_Store->WriteString("FailureReason", m_FailureReason);
    m_Store->WriteString("Warning", m_Warning);
}

bool D3DTester::IsCardInList(std::istream& list, std::string const& description)
{
    // Lines are read in pieces of at most 3999 characters; each counts alone.
    char buffer[4000];
    while (true) {
        list.getline(buffer, sizeof(buffer));
        // Nothing was extracted and the stream failed: the end of the list. A blank line does not
        // stop here, as its newline counts as one extracted character.
        if (list.gcount() == 0 && !list)
            return false;
        std::string entry = Trim(buffer);
        // Blank lines are passed over, since an empty text occurs in any description and would
        // match every card.
        if (!entry.empty() && FindNoCase(description.c_str(), entry.c_str()) >= 0)
            return true;
        // Tested after the match, so a last line without a newline still counts.
        if (list.eof() || list.bad())
            return false;
        // A piece that filled the buffer sets the fail bit: read on.
        list.clear();
    }
}

namespace {

    // The card list's text; false when there is no list. A list that is there
    // but cannot be read is skipped, and one holding bytes that are not text is
    // used as its lines stand; either is named in the log.
    bool ReadCardList(std::string const& path, std::string& text)
    {
        std::string reason;
        if (!plat::CanReadFile(path, reason)) {
            LogPrint("The card list %s cannot be read (%s); it is skipped\n", path.c_str(), reason.c_str());
            return false;
        }
        // A file that passed the check above but does not open counts as no list, without a log
        // line.
        std::ifstream file(path, std::ios::binary);
        if (!file.is_open())
            return false;
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // Control characters other than newline, carriage return and tab mark the list as damaged.
        // The unsigned cast keeps bytes from 0x80 up, such as accented letters, from comparing as
        // negative and being counted.
        bool const binary = std::any_of(text.begin(), text.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\t'; });
        if (binary)
            LogPrint("The card list %s is damaged (it holds bytes that are not text); its lines are used as they "
                     "stand\n",
                path.c_str());
        return true;
    }

}

// The refusing list is asked first, so a card in both lists is refused. When the accepting list
// can be read its answer is final, and neither the driver's year nor the maker's name matters. The
// file names are appended directly, so a non-empty m_ListFolder must end with a separator.
bool D3DTester::IsSupportedCard(std::string const& description)
{
    std::string text;
    if (ReadCardList(m_ListFolder + "vhwb.dat", text)) {
        std::istringstream refused(text);
        if (IsCardInList(refused, description))
            return false;
    }
    if (ReadCardList(m_ListFolder + "vhw.dat", text)) {
        std::istringstream accepted(text);
        return IsCardInList(accepted, description);
    }
    // The space after "ati" matters: without it, "Corporation" in a vendor name would match.
    return m_DriverYear >= 2002 || FindNoCase(description.c_str(), "nvidia") >= 0
        || FindNoCase(description.c_str(), "radeon") >= 0 || FindNoCase(description.c_str(), "ati ") >= 0;
}

// The clear to black is part of the expected values: the additive tests sum onto it, and the
// previous test's picture must not show through.
void D3DTester::BeginTestScene(bool additive)
{
    CheckDXError(m_Device->BeginFrame(), "");
    m_Device->Clear(0xFF000000u);
    m_Device->SetBlend(additive ? plat::GLBlend::Additive : plat::GLBlend::Alpha);
}

void D3DTester::DrawTestImage(D3DTestImage const& image, int x, int y, uint32_t color)
{
    std::vector<uint32_t> texels(static_cast<size_t>(kTextureSide * kTextureSide), 0);
    // The image is cut into texture-sized pieces that share m_Texture, so each is uploaded and
    // drawn before the next one overwrites it. The 64 x 64 test images make a single piece.
    for (int pieceY = 0; pieceY < image.m_Height; pieceY += kTextureSide) {
        for (int pieceX = 0; pieceX < image.m_Width; pieceX += kTextureSide) {
            int width = std::min(kTextureSide, image.m_Width - pieceX);
            int height = std::min(kTextureSide, image.m_Height - pieceY);
            // Copied row by row because the image's rows are m_Width words apart and the texture's
            // 64.
            for (int row = 0; row < height; ++row)
                std::copy_n(&image.m_Pixels[static_cast<size_t>((pieceY + row) * image.m_Width + pieceX)], width,
                    &texels[static_cast<size_t>(row * kTextureSide)]);
            CheckDXError(m_Device->UploadTexture(m_Texture, plat::GLTextureFormat::A8R8G8B8, kTextureSide, kTextureSide,
                             texels.data(), kTextureSide * 4),
                "Lock Texture");
            m_Device->SetTexture(m_Texture, false);
            // A quad of whole pixels: the engine's corner at -0.5 lies on
            // GL's pixel edge at 0.
            auto left = static_cast<float>(x + pieceX), top = static_cast<float>(y + pieceY);
            auto side = static_cast<float>(kTextureSide);
            // Strip order: top-left, bottom-left, top-right, bottom-right, giving two triangles
            // that share a diagonal.
            plat::GLVertex const quad[4] = { { left, top, 0, 0, color }, { left, top + side, 0, 1, color },
                { left + side, top, 1, 0, color }, { left + side, top + side, 1, 1, color } };
            CheckDXError(m_Device->Draw(plat::GLPrimitive::TriangleStrip, quad, 4), "DrawPrimitive");
            m_Device->SetTexture(0, false);
        }
    }
}

void D3DTester::CopyPrimary()
{
    std::vector<uint32_t> pixels(static_cast<size_t>(m_TestImage.m_Width * m_TestImage.m_Height));
    CheckDXError(
        m_Device->ReadTarget(0, 0, m_TestImage.m_Width, m_TestImage.m_Height, pixels.data(), m_TestImage.m_Width * 4),
        "CopyPrimary Lock");
    // The top byte is dropped so that the exact comparison in CheckUniformColor sees colour alone.
    // m_TestImage must already have its size from PrepareTest, as it sets how much is read.
    for (size_t i = 0; i < pixels.size(); ++i)
        m_TestImage.m_Pixels[i] = pixels[i] & 0xFFFFFFu;
}

// Draws two plain squares over each other and checks the 10 x 10 corner of the result. Wrong
// colours are a failure and end the chain in RunBlendTests; colours within tolerance that are not
// all equal give a warning, and the chain continues.
bool D3DTester::RunColorTest(bool additive, uint32_t first, uint32_t second, uint32_t firstVertex,
    uint32_t secondVertex, uint32_t expected, char const* failure, char const* warning)
{
    try {
        BeginTestScene(additive);
        D3DTestImage image;
        image.Create(kTextureSide, kTextureSide);
        image.FillRect(0, 0, kTextureSide, kTextureSide, first);
        DrawTestImage(image, 0, 0, firstVertex);
        image.FillRect(0, 0, kTextureSide, kTextureSide, second);
        DrawTestImage(image, 0, 0, secondVertex);
        CopyPrimary();
    } catch (TestException const& exception) {
        return SetFailureReason(exception.what());
    }
    int errors = 0;
    bool uniform = m_TestImage.CheckUniformColor(expected, errors, 10, 10);
    if (errors > 0)
        return SetFailureReason(failure);
    if (!uniform)
        return SetWarning(warning);
    return true;
}

bool D3DTester::RunClipTest()
{
    try {
        BeginTestScene(false);
        D3DTestImage image;
        image.Create(kTextureSide, kTextureSide);
        image.FillStripes();
        // At -2 the image's first two rows and columns fall outside the target, and its column 2,
        // a black one, lands on column 0. What remains covers pixels 0 to 61, hence the 62 x 62
        // check. A picture one column off would swap black and white throughout.
        DrawTestImage(image, -2, -2, 0xFFFFFFFFu);
        CopyPrimary();
    } catch (TestException const& exception) {
        return SetFailureReason(exception.what());
    }
    // Misplaced stripes are a doubt, not a failure; this test returns false only when a call
    // throws.
    if (m_TestImage.CountStripeErrors(62, 62, 0, 0) > 0)
        SetWarning("Clip problem detected.");
    return true;
}

// The first failure skips the remaining tests. Expected values: red at alpha 0x80 over blue gives
// about half of both, 0x7F007F; 0x40 + 0x40 gives 0x80; 0x80 weighted by alpha 0x80 adds about
// 0x40 to 0x40, again 0x80; and opaque red with vertex alpha 0x80 must match the first test.
bool D3DTester::RunBlendTests()
{
    // The renderer's additive blend adds the source weighted by its alpha, so
    // the additive test (opaque sources) and the alpha-add test share it.
    return RunColorTest(false, 0xFF0000FFu, 0x80FF0000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x7F007Fu,
               "Alpha blend Not Supported", "Alpha blend test not uniform.")
        && RunColorTest(true, 0xFF404040u, 0xFF404040u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x808080u,
            "Additive blend not supported.", "Additive blend test not uniform.")
        && RunColorTest(true, 0xFF404040u, 0x80808080u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x808080u,
            "AlphaAdd blend not supported.", "AlphaAdd blend test not uniform.")
        && RunColorTest(false, 0xFF0000FFu, 0xFFFF0000u, 0xFFFFFFFFu, 0x80FFFFFFu, 0x7F007Fu,
            "AlphaModulated blend not supported.", "AlphaModulated blend test not uniform.")
        && RunClipTest();
}

}
