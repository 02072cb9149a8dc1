#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/app/AppBase.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/data/Constants.h"

// Pictures and constants for the code that finds its images by resource id: a
// fresh folder with PNG files drawn by the test, a manifest of them in the group
// "Test", and a constants file, loaded into an application's resource manager
// and into the constants registry. The working folder is the new folder
// while the fixture lives.
class TestResources : public testing::Test {
protected:
    using Pixel = std::function<uint32_t(int x, int y)>;

    ~TestResources() override
    {
        std::error_code ignored;
        std::filesystem::current_path(m_PreviousFolder, ignored);
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // Draws the picture and enters it into the manifest under the id; attributes
    // (such as cols="8") go into its manifest entry.
    void AddImage(std::string const& id, int width, int height, Pixel const& pixel, std::string const& attributes = "")
    {
        ImageLib::Image image(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                image.GetBits()[y * width + x] = pixel(x, y);
        }
        std::string const file = id + ".png";
        ASSERT_TRUE(ImageLib::WritePNG((m_Folder / file).c_str(), &image));
        m_Manifest += "<Image id=\"" + id + "\" path=\"" + file + "\" " + attributes + "/>\n";
    }

    void AddConstant(std::string const& group, std::string const& name, std::string const& value)
    {
        m_Constants += "<constant group=\"" + group + "\" name=\"" + name + "\" value=\"" + value + "\"/>\n";
    }

    // Loads what was added.
    void Load()
    {
        Write("resources.xml",
            "<ResourceManifest>\n<Resources id=\"Test\">\n" + m_Manifest + "</Resources>\n</ResourceManifest>\n");
        Write("constants.xml", "<data>\n" + m_Constants + "</data>\n");
        Engine::ResourceManager& resources = *m_App.m_ResourceManager;
        ASSERT_TRUE(resources.ParseResourcesFile("resources.xml")) << resources.GetErrorText();
        ASSERT_TRUE(resources.LoadResources("Test")) << resources.GetErrorText();
        ASSERT_TRUE(kelvo::CConstants::Instance().Load("constants.xml"));
    }

    std::filesystem::path const m_PreviousFolder = std::filesystem::current_path();
    std::filesystem::path const m_Folder = MakeFolder();
    Engine::AppBase m_App;

private:
    static std::filesystem::path MakeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "coregame-resources-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        std::filesystem::current_path(pattern);
        return pattern;
    }

    void Write(std::string const& name, std::string const& text)
    {
        FILE* file = std::fopen((m_Folder / name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }

    std::string m_Manifest;
    std::string m_Constants;
};
