#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/graphics/imagefile/PngCodec.h"
#include "game/core/app/Random.h"
#include "game/core/data/XmlDataReader.h"
#include "game/creatures/Animal.h"
#include "game/creatures/Aquarium.h"
#include "game/creatures/ConcreteAnimal.h"
#include "game/creatures/FishMovers.h"
#include "tests/engine/graphics/ImageTestFiles.h"
#include "tests/game/play/stream/StreamFixture.h"

// The stream fixture (its level, flat water at y 590 and sound log) with an
// aquarium, the animal pictures and the fish constants. Pictures: "SWIM" four
// 40 x 20 cels 100 ms apart (one pass 400 ms), "STILL" one 40 x 20 cel,
// "WIDE" one 140 x 20 cel, "JAW" six 60 x 20 cels 50 ms apart. Constants: a
// dart of 200 ms up, 600 ms full and 200 ms down at twice the speed, glow
// periods of 1000 and 500 ms, "animal_creeper_coef" 2, a 10-pixel mouth and a
// 600-ms pull to scale 0.2. The event script notes each "on_drop_in_water" in
// "drops". The generator is seeded with 42.
class AnimalFixture : public StreamFixture {
protected:
    AnimalFixture()
    {
        WritePicture("SWIM", 160, 20, "cols=\"4\" anim=\"loop\" framedelay=\"100\"");
        WritePicture("STILL", 40, 20, "");
        WritePicture("WIDE", 140, 20, "");
        WritePicture("JAW", 360, 20, "cols=\"6\" anim=\"loop\" framedelay=\"50\"");
        for (char const* sound : { "SOUND_INTERACTIVE_ANIMAL", "SOUND_SHARK_EAT" }) {
            m_Scratch.Write(std::string(sound) + ".ogg", "");
            m_AnimalManifest += "<Sound id=\"" + std::string(sound) + "\" path=\"" + sound + "\"/>\n";
        }
        m_Scratch.Write("animals_resources.xml",
            "<ResourceManifest>\n<Resources id=\"Animals\">\n" + m_AnimalManifest
                + "</Resources>\n</ResourceManifest>\n");
        Engine::ResourceManager& resources = *m_App.m_ResourceManager;
        EXPECT_TRUE(resources.ParseResourcesFile("animals_resources.xml")) << resources.GetErrorText();
        EXPECT_TRUE(resources.LoadResources("Animals")) << resources.GetErrorText();

        kelvo::FishConstants::RegisterReaders();
        LoadConstants(R"(
            <constant group="interactive_animal" name="score_fish_acc_time" value="200"/>
            <constant group="interactive_animal" name="score_fish_reaction_time" value="600"/>
            <constant group="interactive_animal" name="score_fish_fast_k" value="1"/>
            <constant group="interactive_goldy" name="back_image_time" value="1000"/>
            <constant group="interactive_goldy" name="back_image_min_scale" value="1"/>
            <constant group="interactive_goldy" name="back_image_max_scale" value="2"/>
            <constant group="interactive_goldy" name="front_image_time" value="500"/>
            <constant group="interactive_goldy" name="front_image_min_scale" value="1"/>
            <constant group="interactive_goldy" name="front_image_max_scale" value="3"/>
            <constant group="bonus_level" name="animal_creeper_coef" value="2"/>
            <constant group="bonus_piranhas" name="mouth_size" value="10"/>
            <constant group="bonus_piranhas" name="time" value="600"/>
            <constant group="bonus_piranhas" name="scale_to" value="0.2"/>)");
        RunScript("drops = '' function on_drop_in_water(id, pos) drops = drops .. id .. ' ' .. "
                  "math.floor(pos.x) .. ' ' .. math.floor(pos.y) .. ';' end");

        kelvo::CAnimal::ClearPrototypes();
        m_Aquarium = std::make_unique<kelvo::CAquarium>(nullptr);
        kelvo::CPlayerInfo::Instance().SetRunningLevel(&m_Level);
        kelvo::CPipeline::s_Current = m_Pipeline.get();
        kelvo::SeedRandom(42);
    }

    ~AnimalFixture() override
    {
        m_Aquarium.reset();
        kelvo::CAnimal::ClearPrototypes();
        kelvo::CPipeline::s_Current = nullptr;
        kelvo::CPlayerInfo::Instance().ClearRunningLevel();
    }

    // Loads more constants over those of the fixture.
    void LoadConstants(std::string const& rows)
    {
        m_Scratch.Write("more_constants.xml", "<data>\n" + rows + "</data>\n");
        ASSERT_TRUE(kelvo::CConstants::Instance().Load("more_constants.xml"));
    }

    // Reads the rows (the inside of a "data" element) as the animal table.
    static void LoadPrototypes(std::string const& rows)
    {
        kelvo::CXmlDataReader reader;
        kelvo::CAnimal::DeclareProperties(reader);
        reader.LoadText("<data>" + rows + "</data>", "animals.xml");
        kelvo::CAnimal::LoadPrototypes(reader, nullptr);
    }

    // One "animal" row; the other columns come in extra.
    static std::string Row(std::string const& id, std::string const& type, std::string const& extra)
    {
        return "<animal id=\"" + id + "\" type=\"" + type + "\" " + extra + "/>";
    }

    // A clone of the plain (or bonus) prototype, as the factory makes it.
    template <typename Kind>
    Kind& Create(std::string const& id, bool bonus = false)
    {
        kelvo::CAnimal* animal = bonus ? kelvo::CAnimal::CreateBonusByName(id) : kelvo::CAnimal::CreateByName(id);
        EXPECT_TRUE(animal) << id;
        Kind* kind = dynamic_cast<Kind*>(animal);
        EXPECT_TRUE(kind) << id;
        return *kind;
    }

    // The animal after its first update, which only picks its size and starts
    // the move action.
    template <typename Kind>
    Kind& Started(std::string const& id, Engine::Vector2 const& pos, bool falling)
    {
        Kind& animal = Create<Kind>(id);
        animal.m_Pos = pos;
        animal.m_IsFalling = falling;
        animal.Update(0.0f);
        return animal;
    }

    std::unique_ptr<kelvo::CAquarium> m_Aquarium;

private:
    void WritePicture(std::string const& id, int width, int height, std::string const& attributes)
    {
        std::string const file = "animal_" + id + ".png";
        ASSERT_TRUE(ImageLib::WritePNG(m_Scratch.Path(file).c_str(),
            ImageTest::MakeImage(width, height, [](int, int) { return 0xFF8090A0u; }).get()));
        m_AnimalManifest += "<Image id=\"" + id + "\" path=\"" + file + "\" " + attributes + "/>\n";
    }

    std::string m_AnimalManifest;
};
