/*
 * Runs ResourceManager against small manifests, some kept as fixtures and some written to a
 * scratch folder, and checks parsing errors, loading, lookup, deletion and failure. The fixture
 * class owns the scratch folder and a host with a fake sound manager, and the managers of a test
 * share that host and therefore its images. A test parses a manifest first, then loads a group by
 * name, at once or one resource per call, and only then looks resources up by identifier.
 * WriteGeneralGroup supplies the group that the two broad loading tests use.
 */
#include "engine/resources/ResourceManager.h"

#include "engine/fonts/ImageFont.h"
#include "engine/fonts/SysFont.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "engine/resources/ResourceManagerException.h"
#include "tests/support/FakeResourceHost.h"
#include "tests/support/FakeSound.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <thread>

using namespace Engine;

namespace {

std::string ResourceFixture(std::string const& name)
{
    return std::string(FLOEWARD_TEST_DATA) + "/resources/" + name;
}

// These are full identifiers, with the prefix from SetDefaults already joined on. IMAGE_PROGRAM is
// left out because the manager hands out no image for it, and its entry would look like a failed
// load.
char const* const kGeneralImages[] = { "IMAGE_red", "IMAGE_RED_AGAIN", "IMAGE_STRIP", "IMAGE_MASKED" };
char const* const kGeneralFonts[] = { "FONT_MAIN", "FONT_COPY", "FONT_SYSTEM" };
char const* const kGeneralSounds[] = { "SOUND_CLICK", "SOUND_PLAIN" };

// What a loaded group hands out, in comparable form.
std::map<std::string, std::string> Summary(ResourceManager& manager)
{
    std::map<std::string, std::string> summary;
    for (char const* id : kGeneralImages) {
        MemoryImage* image = manager.GetImage(id).GetImage();
        // Indexing creates the entry before the null check, so an image that is not loaded leaves
        // an empty text instead of no entry at all.
        std::string& entry = summary[id];
        if (!image)
            continue;
        // The pixel is read through GetBits because m_Bits is null in an image that has dropped
        // its 32-bit pixels, as IMAGE_MASKED does.
        entry = std::to_string(image->GetWidth()) + "x" + std::to_string(image->GetHeight()) + " cols "
            + std::to_string(image->m_NumCols) + " pixel " + std::to_string(image->GetBits()[0]);
    }
    for (char const* id : kGeneralFonts) {
        Font* font = manager.GetFont(id);
        summary[id] = font ? std::to_string(font->StringWidth("aa")) + " " + std::to_string(font->GetHeight()) : "";
    }
    // A sound that is not loaded shows up as "-1", where images and fonts leave an empty text.
    for (char const* id : kGeneralSounds)
        summary[id] = std::to_string(manager.GetSound(id));
    return summary;
}

}

class ResourceManagerTests : public testing::Test {
protected:
    ResourceManagerTests() { m_Host.m_SoundManager = std::make_unique<Testing::FakeSoundManager>(); }

    // The cast holds because the constructor stores exactly this type in the host.
    Testing::FakeSoundManager& Sounds() { return static_cast<Testing::FakeSoundManager&>(*m_Host.m_SoundManager); }

    // Writes a picture of one colour into the scratch folder; returns the folder.
    std::string WritePicture(std::string const& name, int width, int height, uint32_t pixel)
    {
        ImageLib::Image picture(width, height);
        std::fill(picture.GetBits(), picture.GetBits() + width * height, pixel);
        // EXPECT_TRUE is needed here, since the ASSERT macros can only be used in functions that
        // return void.
        EXPECT_TRUE(ImageLib::WritePNG(m_Scratch.Path(name).c_str(), &picture));
        return m_Scratch.Root().string();
    }

    // The pictures, font, sound and manifest of a "General" group with one
    // resource of every kind and form; returns the manifest's path.
    std::string WriteGeneralGroup()
    {
        std::string folder = WritePicture("red.png", 8, 4, 0xFFFF0000);
        WritePicture("strip.png", 16, 4, 0xFF00FF00);
        // Only the low byte, 0x40, matters: it becomes the alpha of IMAGE_MASKED.
        WritePicture("mask.png", 8, 4, 0xFF000040);
        WritePicture("sheet.png", 8, 8, 0xFFFFFFFF);
        // The manifest names this file as "click", without its extension.
        m_Scratch.Write("click.ogg", "not decoded by the fake sound manager");
        // Two layers give the letter 'a' different widths, 5 in Main and 7 in Bold. Bold takes
        // part only when the font has the tag "bold", so the width tells whether the tags of
        // FONT_MAIN were applied.
        m_Scratch.Write("font.txt",
            "SetDefaultPointSize 10; CreateLayer Main; LayerSetImage Main 'sheet.png';\n"
            "LayerSetImageMap Main ('a') ((0 0 4 8)); LayerSetCharWidths Main ('a') (5);\n"
            "CreateLayer Bold; LayerRequireTags Bold ('bold'); LayerSetCharWidths Bold ('a') (7);\n");
        // Each SetDefaults replaces the prefix for the elements after it. The first image has no
        // id and takes its name from the file, giving IMAGE_red. FONT_COPY must follow FONT_MAIN,
        // because a reference can only be resolved once its target is loaded. CLICK gives a volume
        // of 0 and PLAIN gives none, to tell a zero from a missing attribute.
        return m_Scratch.Write("resources.xml",
            "<?xml version=\"1.0\"?>\n"
            "<ResourceManifest>\n"
            "  <Resources id=\"General\">\n"
            "    <SetDefaults path=\""
                + folder
                + "/\" idprefix=\"IMAGE_\"/>\n"
                  "    <Image path=\"red.png\"/>\n"
                  "    <Image id=\"RED_AGAIN\" path=\"RED.png\"/>\n"
                  "    <Image id=\"PROGRAM\" path=\"!program\"/>\n"
                  "    <Image id=\"STRIP\" path=\"strip.png\" cols=\"4\" anim=\"loop\" framedelay=\"50\"/>\n"
                  "    <Image id=\"MASKED\" path=\"red.png\" variant=\"masked\" alphaimage=\"mask.png\" nopal=\"\" "
                  "nobits=\"\"/>\n"
                  "    <SetDefaults path=\""
                + folder
                + "\" idprefix=\"FONT_\"/>\n"
                  "    <Font id=\"MAIN\" path=\"font.txt\" tags=\"bold, shadow\"/>\n"
                  "    <Font id=\"COPY\" path=\"!ref:FONT_MAIN\"/>\n"
                  "    <Font id=\"SYSTEM\" path=\"!sys:DejaVu Sans\" size=\"12\" shadow=\"1\"/>\n"
                  "    <SetDefaults path=\""
                + folder
                + "\" idprefix=\"SOUND_\"/>\n"
                  "    <Sound id=\"CLICK\" path=\"click\" volume=\"0\"/>\n"
                  "    <Sound id=\"PLAIN\" path=\"click\" pan=\"-200\"/>\n"
                  "  </Resources>\n"
                  "</ResourceManifest>\n");
    }

    Testing::ScratchFolder m_Scratch;
    Testing::FakeResourceHost m_Host;
};

// Every error text of the manifest, with its line and file.
TEST_F(ResourceManagerTests, ReportsManifestErrorsWithLineAndFile)
{
    struct Case {
        char const* file;
        char const* error;
        int line;
    };
    Case const cases[] = {
        { "manifest_wrong_root.xml", "Expecting ResourceManifest tag", 2 },
        { "manifest_invalid_section.xml", "Invalid Section 'Group'", 2 },
        { "manifest_invalid_element.xml", "Invalid Section 'Picture'", 3 },
        { "manifest_text_outside_section.xml", "Element Not Expected 'stray words'", 3 },
        { "manifest_text_inside_section.xml", "Element Not Expected 'stray words'", 4 },
        { "manifest_no_group_id.xml", "No id specified.", 2 },
        { "manifest_element_with_content.xml", "Unexpected element found.", 3 },
        { "manifest_no_path.xml", "No path specified.", 3 },
        { "manifest_duplicate_id.xml", "Resource already defined.", 5 },
        { "manifest_bad_anim.xml", "Invalid animation type.", 3 },
        { "manifest_sysfont_without_size.xml", "SysFont needs point size", 3 },
        { "manifest_zero_rows.xml", "Invalid rows or cols.", 3 },
        { "manifest_negative_cols.xml", "Invalid rows or cols.", 3 },
        { "manifest_xml_error.xml", "End 'Resources' Doesn't Match Start 'Image'", 12 },
        { "manifest_empty.xml", "Expecting ResourceManifest tag", 1 },
    };
    for (Case const& c : cases) {
        // A new manager for each case keeps the error of one manifest from reaching the next.
        ResourceManager manager(&m_Host);
        std::string path = ResourceFixture(c.file);
        EXPECT_FALSE(manager.ParseResourcesFile(path)) << c.file;
        EXPECT_TRUE(manager.HadError());
        EXPECT_EQ(manager.GetErrorText(),
            std::string(c.error) + " on Line " + std::to_string(c.line) + " in File '" + path + "'");
    }

    ResourceManager manager(&m_Host);
    // A file that can't be found has its own text, without the line and file ending.
    EXPECT_FALSE(manager.ParseResourcesFile("no/such/resources.xml"));
    EXPECT_EQ(manager.GetErrorText(), "Resource file not found: no/such/resources.xml");
}

TEST_F(ResourceManagerTests, KeepsDefinitionsMadeBeforeAnError)
{
    ResourceManager manager(&m_Host);
    EXPECT_FALSE(manager.ParseResourcesFile(ResourceFixture("manifest_duplicate_id.xml")));
    // The image and the sound of the same identifier stand; the second image was discarded.
    EXPECT_EQ(manager.GetNumImages("Init"), 1);
    EXPECT_EQ(manager.GetNumSounds("Init"), 1);

    // A refused cel grid keeps its definition with one row and one column.
    ResourceManager grid(&m_Host);
    EXPECT_FALSE(grid.ParseResourcesFile(ResourceFixture("manifest_zero_rows.xml")));
    EXPECT_EQ(grid.GetNumImages("Init"), 1);
}

TEST_F(ResourceManagerTests, LoadsAGroupAtOnceAndStepByStepAlike)
{
    std::string manifest = WriteGeneralGroup();
    std::map<std::string, std::string> atOnce;
    {
        ResourceManager manager(&m_Host);
        ASSERT_TRUE(manager.ParseResourcesFile(manifest)) << manager.GetErrorText();
        EXPECT_EQ(manager.GetNumResources("General"), 9); // the program's own image is not counted
        // The empty name counts across groups: 5 images, 3 fonts and 2 sounds make 10. "General"
        // gives 9, as IMAGE_PROGRAM is left out.
        EXPECT_EQ(manager.GetNumResources(""), 10);
        ASSERT_TRUE(manager.LoadResources("General")) << manager.GetErrorText();
        atOnce = Summary(manager);
    }
    // The first manager is gone by now, but the host is shared with the second one. Its images are
    // cleared so that the step-by-step load does not start from what the first load left.
    m_Host.CleanSharedImages();

    ResourceManager manager(&m_Host);
    ASSERT_TRUE(manager.ParseResourcesFile(manifest));
    manager.StartLoadResources("General");
    int steps = 0;
    while (manager.LoadNextResource())
        ++steps;
    // LoadNextResource returns false both when the group is finished and when a resource fails, so
    // only the error state tells the two apart.
    EXPECT_FALSE(manager.HadError()) << manager.GetErrorText();
    EXPECT_EQ(steps, manager.GetNumResources("General"));
    EXPECT_EQ(Summary(manager), atOnce);
    // The comparison above would also hold if both ways failed alike; this loop rules that out.
    for (auto const& [id, entry] : atOnce)
        EXPECT_FALSE(entry.empty() || entry == "-1") << id << " was not loaded";
}

TEST_F(ResourceManagerTests, LoadsEveryKindWithItsOptions)
{
    ResourceManager manager(&m_Host);
    ASSERT_TRUE(manager.ParseResourcesFile(WriteGeneralGroup()));
    ASSERT_TRUE(manager.LoadResources("General")) << manager.GetErrorText();

    // The same file under another letter case is one shared image.
    MemoryImage* red = manager.GetImage("IMAGE_red").GetImage();
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(manager.GetImage("IMAGE_RED_AGAIN").GetImage(), red);
    EXPECT_EQ(manager.GetImage("IMAGE_PROGRAM").GetImage(), nullptr);

    MemoryImage* strip = manager.GetImage("IMAGE_STRIP").GetImage();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->m_NumCols, 4);
    ASSERT_NE(strip->m_Animation, nullptr);
    EXPECT_EQ(strip->m_Animation->m_Type, CelAnimation::TYPE_LOOP);
    EXPECT_EQ(strip->m_Animation->m_FrameDelay, 50);

    // The mask's low byte became the alpha; loaded on the main thread with
    // "nobits", the image dropped its 32-bit pixels for its drawing copy.
    MemoryImage* masked = manager.GetImage("IMAGE_MASKED").GetImage();
    ASSERT_NE(masked, nullptr);
    // It comes from the same red.png, but its variant name makes it an image of its own, so the
    // mask does not change the pixels that IMAGE_red and IMAGE_RED_AGAIN share.
    EXPECT_NE(masked, red);
    // The field is checked before the first call of GetBits, which has to supply 32-bit pixels
    // even though none are held here.
    EXPECT_EQ(masked->m_Bits, nullptr);
    EXPECT_NE(masked->m_NativeAlpha, nullptr);
    EXPECT_EQ(masked->GetBits()[0] >> 24, 0x40u);

    auto* main = dynamic_cast<ImageFont*>(manager.GetFont("FONT_MAIN"));
    ASSERT_NE(main, nullptr);
    // The tag list "bold, shadow" is split at the comma, loses its blank and is turned to upper
    // case.
    EXPECT_EQ(main->m_TagVector, (std::vector<std::string>{ "BOLD", "SHADOW" }));
    // The 7 comes from the Bold layer; without the tag it would be the 5 of Main.
    EXPECT_EQ(main->CharWidth('a'), 7);
    Font* copy = manager.GetFont("FONT_COPY");
    ASSERT_NE(copy, nullptr);
    // A reference makes a separate font object that carries over the settings of its target, here
    // the tag that gives width 7.
    EXPECT_NE(copy, main);
    EXPECT_EQ(copy->CharWidth('a'), 7);
    auto* system = dynamic_cast<SysFont*>(manager.GetFont("FONT_SYSTEM"));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetPixelHeight(), 16); // 12 points at 96 dots per inch
    EXPECT_TRUE(system->m_DrawShadow);

    int click = manager.GetSound("SOUND_CLICK");
    int plain = manager.GetSound("SOUND_PLAIN");
    ASSERT_GE(click, 0);
    ASSERT_GE(plain, 0);
    EXPECT_EQ(Sounds().m_BaseVolumes.count(click), 1u); // a volume of 0 is applied
    EXPECT_EQ(Sounds().m_BaseVolumes.at(click), 0.0);
    // Without a volume attribute no base volume is set at all, rather than a default one.
    EXPECT_EQ(Sounds().m_BaseVolumes.count(plain), 0u);
    EXPECT_EQ(Sounds().m_BasePans.at(plain), -200);
    EXPECT_EQ(manager.GetSound("IMAGE_red"), -1); // identifier spaces are separate

    // Deleting the group keeps the definitions; loading again loads them again.
    manager.DeleteResources("General");
    EXPECT_EQ(manager.GetImage("IMAGE_STRIP").GetImage(), nullptr);
    EXPECT_EQ(manager.GetFont("FONT_MAIN"), nullptr);
    EXPECT_EQ(manager.GetSound("SOUND_CLICK"), -1);
    // The sounds must be released in the sound manager too, not just forgotten by the resource
    // manager.
    EXPECT_TRUE(Sounds().m_Loaded.empty());
    EXPECT_TRUE(manager.LoadResources("General"));
    EXPECT_NE(manager.GetImage("IMAGE_STRIP").GetImage(), nullptr);
}

TEST_F(ResourceManagerTests, StopsTheGroupAtTheFirstFailure)
{
    std::string folder = WritePicture("ok.png", 2, 2, 0xFFFFFFFF);
    ResourceManager manager(&m_Host);
    // FONT_COPY refers to a font that stands two entries later and is not loaded yet, so the very
    // first resource fails. IMAGE_OK is valid but comes after the failure, which is how the test
    // sees that loading follows the manifest's order and stops.
    ASSERT_TRUE(manager.ParseResourcesFile(m_Scratch.Write("resources.xml",
        "<ResourceManifest><Resources id=\"Game\">\n"
        "<Font id=\"FONT_COPY\" path=\"!ref:FONT_LATER\"/>\n"
        "<Image id=\"IMAGE_OK\" path=\""
            + folder
            + "/ok.png\"/>\n"
              "<Font id=\"FONT_LATER\" path=\"!sys:DejaVu Sans\" size=\"9\"/>\n"
              "</Resources></ResourceManifest>")));
    EXPECT_FALSE(manager.LoadResources("Game"));
    EXPECT_EQ(manager.GetErrorText(), "Ref font not found: FONT_LATER");
    // After a failure the rest of the group can't be continued step by step either.
    EXPECT_FALSE(manager.LoadNextResource());
    EXPECT_EQ(manager.GetImage("IMAGE_OK").GetImage(), nullptr);

    ResourceManager missing(&m_Host);
    // All three files are absent, yet just the image, the first entry, is reported.
    ASSERT_TRUE(missing.ParseResourcesFile(m_Scratch.Write("missing.xml",
        "<ResourceManifest><Resources id=\"Map\">\n"
        "<Image id=\"IMAGE_GONE\" path=\""
            + folder
            + "/gone.png\"/>\n"
              "<Sound id=\"SOUND_GONE\" path=\""
            + folder
            + "/gone\"/>\n"
              "<Font id=\"FONT_GONE\" path=\""
            + folder
            + "/gone.txt\"/>\n"
              "</Resources></ResourceManifest>")));
    EXPECT_FALSE(missing.LoadResources("Map"));
    EXPECT_EQ(missing.GetErrorText(), "Failed to load image: " + folder + "/gone.png");

    // An unknown group has nothing to load and counts as a success, and starting it clears the
    // error left by "Map".
    EXPECT_TRUE(missing.LoadResources("NoSuchGroup"));
    EXPECT_FALSE(missing.HadError());
    // IMAGE_GONE is defined but was never loaded, and that is treated as not found. The throwing
    // lookup also records its message as the manager's error text.
    EXPECT_THROW(missing.GetImageOrThrow("IMAGE_GONE"), ResourceManagerException);
    EXPECT_EQ(missing.GetErrorText(), "Image resource not found: IMAGE_GONE");
    try {
        missing.StartLoadResources("NoSuchGroup");
        missing.GetFontOrThrow("FONT_NONE");
        // Reached only if the lookup did not throw.
        ADD_FAILURE();
    } catch (ResourceManagerException const& exception) {
        EXPECT_STREQ(exception.what(), "Font resource not found: FONT_NONE");
    }
}

// The loading thread leaves the texture and the release of the pixels to the
// main thread.
TEST_F(ResourceManagerTests, KeepsPixelsOfImagesLoadedOffTheMainThread)
{
    std::string folder = WritePicture("purged.png", 4, 4, 0xFF336699);
    ResourceManager manager(&m_Host);
    ASSERT_TRUE(manager.ParseResourcesFile(m_Scratch.Write("resources.xml",
        "<ResourceManifest><Resources id=\"MainMenu\">\n"
        "<Image id=\"IMAGE_PURGED\" path=\""
            + folder
            + "/purged.png\" nopal=\"\" nobits=\"\"/>\n"
              "</Resources></ResourceManifest>")));
    manager.StartLoadResources("MainMenu");
    bool loaded = false;
    // Only the load step runs on the other thread. The join orders its writes before the reads
    // below, so a plain bool is enough for the result.
    std::thread loader([&] { loaded = manager.LoadNextResource(); });
    loader.join();
    ASSERT_TRUE(loaded) << manager.GetErrorText();
    MemoryImage* image = manager.GetImage("IMAGE_PURGED").GetImage();
    ASSERT_NE(image, nullptr);
    // The "nobits" request is kept as a flag while the pixels stay and no drawing copy exists yet,
    // unlike IMAGE_MASKED, which was loaded on the main thread and had dropped them already.
    EXPECT_TRUE(image->m_ReleaseBits);
    EXPECT_NE(image->m_Bits, nullptr);
    EXPECT_EQ(image->m_NativeAlpha, nullptr);
}
