/*
 * Draws the element types of the data folder and checks the pixels: once against the shape cells
 * of each type and turn, and once against a stored picture. The fixture enters the data folder,
 * writes a reduced resource manifest, loads pictures, constants and type records in that order,
 * and undoes the folder change afterwards. The type records and the current folder belong to the
 * whole process, so these tests cannot share a process with code that runs at the same time and
 * uses either.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/imagefile/ImageCompare.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/data/XmlDataReader.h"
#include "game/play/effects/BonusEffect.h"
#include "game/play/effects/GlowEffects.h"
#include "game/play/effects/RainbowEffect.h"
#include "game/play/element/Element.h"

namespace fs = std::filesystem;
using kelvo::CElement;

namespace {

fs::path RepositoryFolder()
{
    // parent_path only cuts the text of the path, so the macro must name a folder two levels below
    // the repository, without a slash at its end.
    return fs::path(FLOEWARD_TEST_DATA).parent_path().parent_path();
}

// The element types of data/ with their pictures, loaded the way the game
// loads them, in the data folder.
class BundledElements : public testing::Test {
protected:
    BundledElements()
    {
        // The relative paths below are resolved from here. m_PreviousFolder already holds the old
        // folder, because members are initialised before the constructor body runs.
        fs::current_path(RepositoryFolder() / "data");
        // The manifest's pictures of the elements and their effects, in a group of
        // their own (the rest of "General" needs the sound device).
        std::ifstream manifest("properties/resources.xml");
        std::string pictures = "<ResourceManifest><Resources id=\"Elements\">\n";
        for (std::string line; std::getline(manifest, line);) {
            for (char const* prefix : { "IMAGE_ELEMENT_", "IMAGE_DEPTH_ALFA", "IMAGE_EFFECTS_" }) {
                // The filter works line by line, so a picture's whole entry has to stand on one
                // line of the manifest; an entry spread over several would be copied in part.
                if (line.find(std::string("id=\"") + prefix) != std::string::npos)
                    pictures += line + "\n";
            }
        }
        pictures += "</Resources></ResourceManifest>\n";
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the resource manager parses it.
        std::ofstream(m_Manifest) << pictures;
        Engine::ResourceManager& resources = *m_App.m_ResourceManager;
        EXPECT_TRUE(resources.ParseResourcesFile(m_Manifest.string())) << resources.GetErrorText();
        EXPECT_TRUE(resources.LoadResources("Elements")) << resources.GetErrorText();
        EXPECT_TRUE(kelvo::CConstants::Instance().Load("properties/constants.xml"));
        kelvo::g_ElementTypes.clear();
        kelvo::CXmlDataReader reader;
        kelvo::DeclareElementTypeSchema(reader);
        reader.LoadFile("properties\\data.xml");
        kelvo::ReadElementTypes(reader, nullptr);
    }

    ~BundledElements() override
    {
        // The destructor body runs before the members are destroyed, so the type records go while
        // m_App and its resource manager still exist.
        kelvo::g_ElementTypes.clear();
        fs::current_path(m_PreviousFolder);
        fs::remove(m_Manifest);
    }

    // The cell test counts on a new canvas having alpha below 128 wherever nothing is drawn.
    static std::unique_ptr<Engine::MemoryImage> Canvas(int width, int height)
    {
        auto canvas = std::make_unique<Engine::MemoryImage>();
        canvas->Create(width, height);
        return canvas;
    }

    fs::path const m_PreviousFolder = fs::current_path();
    // The test's name in the file name keeps tests that run in separate processes from overwriting
    // each other's manifest.
    fs::path const m_Manifest = fs::temp_directory_path()
        / (std::string("element-pictures-") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml");
    Engine::AppBase m_App;
};

// A triangle's centroid lies two thirds of the height from its apex. Cell (0, 0) points up and
// gives (20, 23.3); cell (1, 0) points down and gives (40, 11.7).
Engine::Vector2 Centroid(int x, int y)
{
    bool const up = (x + y) % 2 == 0;
    return Engine::Vector2(20.0f * x + 20.0f, 35.0f * y + (up ? 35.0f * 2 / 3 : 35.0f / 3));
}

}

TEST_F(BundledElements, EveryTurnedPictureCoversExactlyItsShapesCells)
{
    ASSERT_EQ(kelvo::g_ElementTypes.size(), static_cast<size_t>(kelvo::kRequiredElementTypes));
    for (int type = 0; type < kelvo::kRequiredElementTypes; ++type) {
        for (int step = 0; step < 6; ++step) {
            CElement element(type, 0, 0);
            element.SetAngle(step);
            element.SetPos(200.0f, 200.0f);
            auto canvas = Canvas(400, 400);
            {
                Engine::Graphics g(canvas.get());
                element.Draw(g);
            }
            // The centre is read after SetAngle, as each step can have its own. It is the point of
            // the shape frame that lands on the element's position, (200, 200).
            Engine::Vector2 const center = element.GetCenter();
            kelvo::ElementShape const& shape = element.GetShape(-1);
            // The loops go past the 5 x 5 patch on every side, so a picture that spills over its
            // shape is caught as well.
            for (int y = -1; y <= 5; ++y) {
                for (int x = -2; x <= 6; ++x) {
                    Engine::Vector2 const c = Centroid(x, y);
                    int const px = static_cast<int>(200.0f - center.m_X + c.m_X);
                    int const py = static_cast<int>(200.0f - center.m_Y + c.m_Y);
                    bool const opaque = (canvas->GetBits()[py * 400 + px] >> 24) >= 128;
                    // The range checks come first and keep the index inside the shape, which is
                    // stored column by column: cell (2, 1) is entry 11.
                    bool const inShape = x >= 0 && x <= 4 && y >= 0 && y <= 4 && shape[5 * x + y] != 0;
                    EXPECT_EQ(opaque, inShape) << "type " << type << " step " << step << " cell " << x << "," << y;
                }
            }
        }
    }
}

// Every type in every step, a piece with bonus stars, a rainbow piece and a
// glowing piece, as the software display draws them.
TEST_F(BundledElements, PictureMatchesItsGolden)
{
    // The stars are random, so the seed and the settings must be in place before the bonus piece
    // is created. Equal minimum and maximum values take the chance out of scale and flash pause.
    kelvo::SeedRandom(18);
    kelvo::BonusEffectSettings& stars = kelvo::g_BonusEffectSettings;
    stars = kelvo::BonusEffectSettings();
    stars.m_MaxDelay = 1;
    stars.m_SizeK = 1.5f;
    stars.m_MinScale = 1.0f;
    stars.m_MaxScale = 1.0f;
    stars.m_MinFlashPause = 1000.0f;
    stars.m_MaxFlashPause = 1000.0f;
    stars.m_FlashTime = 400.0f;
    stars.m_MinColor = Engine::Color(200, 200, 120, 255);
    stars.m_MaxColor = Engine::Color(255, 255, 255, 255);

    int const slot = 130;
    auto canvas = Canvas(6 * slot, 22 * slot);
    Engine::Graphics g(canvas.get());
    g.SetColor(Engine::Color(30, 50, 80, 255));
    g.FillRect(0, 0, 6 * slot, 22 * slot);
    for (int type = 0; type < kelvo::kRequiredElementTypes; ++type) {
        for (int step = 0; step < 6; ++step) {
            CElement element(type, 0, 0);
            element.SetAngle(step);
            element.SetPos(step * slot + slot / 2.0f, type * slot + slot / 2.0f);
            element.Draw(g);
        }
    }
    // Row 21 holds the three special pieces, so the types may fill rows 0 to 20 at most. Its
    // centre is 21 * 130 + 65 = 2795.
    float const y = 21 * slot + slot / 2.0f;
    CElement bonus(5, 1, 0);
    bonus.SetPos(slot / 2.0f, y);
    bonus.Update(50.0f, 50.0f);
    CElement rainbow(5, 0, CElement::RAINBOW);
    rainbow.SetPos(slot * 2.5f, y);
    CElement glowing(5, 0, 0);
    glowing.SetPos(slot * 4.5f, y);
    glowing.AddEffect(std::make_shared<kelvo::element_effects::COnInsertEffect>(glowing));
    // 200 ms into its 400 ms, the insert glow stands at its peak.
    glowing.Update(200.0f, 200.0f);
    for (CElement* element : { &bonus, &rainbow, &glowing })
        element->Draw(g);

    ImageLib::Image written(canvas->GetWidth(), canvas->GetHeight());
    std::copy(canvas->GetBits(), canvas->GetBits() + canvas->GetWidth() * canvas->GetHeight(), written.GetBits());
    // The path is used after the fixture has changed the current folder, so the macro has to be
    // absolute.
    fs::path const golden = fs::path(FLOEWARD_TEST_DATA) / "elements" / "element_types.png";
    // The variable counts as soon as it is set, whatever its value. The new picture is then read
    // back and compared like any other, which also tests the PNG round trip.
    if (std::getenv("FLOEWARD_WRITE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        ASSERT_TRUE(ImageLib::WritePNG(golden.c_str(), &written));
    }
    std::unique_ptr<ImageLib::Image> const expected = ImageLib::ReadPNGImage(golden.c_str());
    ASSERT_TRUE(expected) << golden;
    ImageLib::ImageDifference const difference = ImageLib::CompareImages(written, *expected, 3);
    EXPECT_TRUE(difference.AreEqual()) << difference.m_DifferingPixels << " pixels differ, the first at ("
                                       << difference.m_FirstX << ", " << difference.m_FirstY << ")";
}
