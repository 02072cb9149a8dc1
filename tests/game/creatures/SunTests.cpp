#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game/core/data/XmlDataReader.h"
#include "game/creatures/Sun.h"
#include "tests/game/core/TestResources.h"

using kelvo::CLightSource;
using kelvo::CSun;

namespace {

// A sun over settings of the test's own, restored afterwards.
class Sun : public TestResources {
protected:
    Sun() { CSun::s_Settings = CSun::Settings(); }
    ~Sun() override { CSun::s_Settings = CSun::Settings(); }

    // Reads the row (the attributes of one "sun" element) as the property file would.
    static void ReadRow(std::string const& attributes)
    {
        kelvo::CXmlDataReader reader;
        CSun::DeclareProperties(reader);
        reader.LoadText("<data><sun " + attributes + "/></data>", "config.xml");
        CSun::LoadProperties(reader, nullptr);
    }
};

}

TEST_F(Sun, TheScalePulsesAsATriangleAndWrapsPastItsPeriod)
{
    ReadRow("scaling=\"1 2\" scaling_time=\"1000\"");
    struct Case {
        float m_Phase;
        float m_Scale;
    };
    Case const cases[] = { { 0, 1.0f }, { 250, 1.5f }, { 500, 2.0f }, { 750, 1.5f }, { 1000, 1.0f } };
    for (Case const& c : cases) {
        CSun sun(Engine::Vector2(0, 0));
        sun.Update(c.m_Phase);
        EXPECT_FLOAT_EQ(sun.m_Image.m_Scale, c.m_Scale) << c.m_Phase;
    }
    // Half a millisecond past the period starts over from the whole milliseconds.
    CSun sun(Engine::Vector2(0, 0));
    sun.m_ScaleTime = 1000.0f;
    sun.Update(0.5f);
    EXPECT_EQ(sun.m_ScaleTime, 0.0f);
    EXPECT_FLOAT_EQ(sun.m_Image.m_Scale, 1.0f);
    // A range may run downward, and an odd period turns at its whole half.
    float const phases[] = { 0, 100, 200, 300, 400 };
    float const downward[] = { 3, 2, 1, 2, 3 };
    for (size_t i = 0; i < std::size(phases); ++i)
        EXPECT_FLOAT_EQ(CSun::Pulse(phases[i], 400, Engine::Vector2(3, 1)), downward[i]) << phases[i];
    EXPECT_FLOAT_EQ(CSun::Pulse(1.0f, 3, Engine::Vector2(0, 3)), 3.0f - 3.0f * (1.0f - 1.5f) / 1.5f);
}

TEST_F(Sun, TheOpacityIsClampedAndAPeriodOfNoLengthHoldsTheLowValue)
{
    ReadRow("alpha=\"200 300\" alpha_time=\"1000\" back_alpha=\"-80 40\" back_alpha_time=\"0\" scaling=\"3 4\" "
            "scaling_time=\"-5\"");
    CSun sun(Engine::Vector2(0, 0));
    sun.Update(0);
    EXPECT_EQ(sun.m_Image.m_Alpha, 200);
    EXPECT_EQ(sun.m_BackImage.m_Alpha, 0);
    sun.Update(400);
    EXPECT_EQ(sun.m_Image.m_Alpha, 255);
    sun.Update(200);
    EXPECT_EQ(sun.m_Image.m_Alpha, 255);
    // The periods of 0 and less never wrap and the pulse stays low.
    for (int step = 0; step < 5; ++step)
        sun.Update(3000);
    EXPECT_FLOAT_EQ(sun.m_Image.m_Scale, 3.0f);
    EXPECT_EQ(sun.m_BackImage.m_Alpha, 0);
    EXPECT_FLOAT_EQ(sun.m_BackAlphaTime, 15600.0f);
}

TEST_F(Sun, ItTurnsByDegreesOfItsOwnPiAndLightsByItsIntensity)
{
    ReadRow("intensity=\"0.6\" acc=\"90\" back_acc=\"-45\"");
    CSun sun(Engine::Vector2(30, 40));
    EXPECT_EQ(sun.GetColor(), Engine::Color(255, 255, 255, 153));
    sun.Update(1000);
    EXPECT_NEAR(sun.m_Angle, 1.5707500f, 1e-6f);
    EXPECT_NEAR(sun.m_BackAngle, -0.7853750f, 1e-6f);
    // The angles are not wrapped.
    for (int second = 0; second < 4; ++second)
        sun.Update(1000);
    EXPECT_NEAR(sun.m_Angle, 5 * 1.5707500f, 1e-5f);

    // A strength beyond full is full light; without a row nothing changes.
    ReadRow("intensity=\"4\"");
    EXPECT_EQ(CSun(Engine::Vector2(0, 0)).GetColor().m_Alpha, 255);
    kelvo::CXmlDataReader empty;
    CSun::DeclareProperties(empty);
    empty.LoadText("<data/>", "config.xml");
    CSun::LoadProperties(empty, nullptr);
    EXPECT_EQ(CSun::s_Settings.m_Intensity, 4.0f);
}

TEST_F(Sun, LightsLeaveTheRegistryWhenTheyGo)
{
    std::vector<CLightSource*> const before = CLightSource::m_Registry;
    {
        CLightSource unregistered(Engine::Vector2(1, 2), Engine::Color(1, 2, 3, 4));
    }
    EXPECT_EQ(CLightSource::m_Registry, before);
    {
        CSun sun(Engine::Vector2(0, 0));
        CLightSource::m_Registry.push_back(&sun);
        CLightSource::m_Registry.push_back(&sun);
        EXPECT_EQ(CLightSource::m_Registry.size(), before.size() + 2);
    }
    EXPECT_EQ(CLightSource::m_Registry, before);
}
