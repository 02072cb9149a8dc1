#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/app/AppBase.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/data/Constants.h"
#include "tests/engine/graphics/ImageTestFiles.h"
#include "tests/support/ScratchFolder.h"

// Pictures and constants for the code that finds its images by resource id: a
// fresh folder with PNG files drawn by the test, a manifest of them in the group
// "Test", and a constants file, loaded into an application's resource manager
// and into the constants registry. The working folder is the new folder
// while the fixture lives.
class TestResources : public Engine::Testing::ScratchFolderTest {
protected:
    using Pixel = std::function<uint32_t(int x, int y)>;

    // Draws the picture and enters it into the manifest under the id; attributes
    // (such as cols="8") go into its manifest entry.
    void AddImage(std::string const& id, int width, int height, Pixel const& pixel, std::string const& attributes = "")
    {
        std::string const file = id + ".png";
        ASSERT_TRUE(ImageLib::WritePNG(m_Scratch.Path(file).c_str(), ImageTest::MakeImage(width, height, pixel).get()));
        m_Manifest += "<Image id=\"" + id + "\" path=\"" + file + "\" " + attributes + "/>\n";
    }

    // Enters a picture of the game's data folder (a path below data/) under the id.
    void AddDataImage(std::string const& id, std::string const& path, std::string const& attributes = "")
    {
        std::string const file = std::string(FLOEWARD_TEST_DATA) + "/../../data/" + path;
        std::shared_ptr<ImageLib::Image> picture = ImageLib::ReadPNGImage(file.c_str());
        ASSERT_TRUE(picture) << file;
        AddImage(
            id, picture->GetWidth(), picture->GetHeight(),
            [picture](int x, int y) { return picture->GetBits()[y * picture->GetWidth() + x]; }, attributes);
    }

    // Writes an empty sound file and enters it under the id; a sound manager
    // that loads by file name (the fake one) takes it.
    void AddSound(std::string const& id)
    {
        m_Scratch.Write(id + ".ogg", "");
        m_Manifest += "<Sound id=\"" + id + "\" path=\"" + id + "\"/>\n";
    }

    // Enters a font of the system (FreeType) under the id.
    void AddSystemFont(std::string const& id, std::string const& family, int size)
    {
        m_Manifest += "<Font id=\"" + id + "\" path=\"!sys:" + family + "\" size=\"" + std::to_string(size) + "\"/>\n";
    }

    void AddConstant(std::string const& group, std::string const& name, std::string const& value)
    {
        m_Constants += "<constant group=\"" + group + "\" name=\"" + name + "\" value=\"" + value + "\"/>\n";
    }

    // Loads what was added.
    void Load()
    {
        m_Scratch.Write("resources.xml",
            "<ResourceManifest>\n<Resources id=\"Test\">\n" + m_Manifest + "</Resources>\n</ResourceManifest>\n");
        m_Scratch.Write("constants.xml", "<data>\n" + m_Constants + "</data>\n");
        Engine::ResourceManager& resources = *m_App.m_ResourceManager;
        ASSERT_TRUE(resources.ParseResourcesFile("resources.xml")) << resources.GetErrorText();
        ASSERT_TRUE(resources.LoadResources("Test")) << resources.GetErrorText();
        ASSERT_TRUE(kelvo::CConstants::Instance().Load("constants.xml"));
    }

    Engine::Testing::WorkingFolder m_WorkingFolder{ m_Root };
    Engine::AppBase m_App;

private:
    std::string m_Manifest;
    std::string m_Constants;
};
