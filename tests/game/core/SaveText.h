#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveObject.h"

// Saves through the save writer into the file and returns the file's text;
// row is what the save call returned.
inline std::string SaveToText(std::filesystem::path const& path, std::function<int32_t()> const& save, int32_t& row)
{
    EXPECT_TRUE(kelvo::save::g_Writer->Open(path.string(), 0, ""));
    row = save();
    EXPECT_TRUE(kelvo::save::g_Writer->Close());
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text with the first occurrence of from replaced; a failure when there is none.
inline std::string ReplaceOnce(std::string text, std::string const& from, std::string const& to)
{
    size_t const at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}
