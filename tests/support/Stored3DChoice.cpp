#include "tests/support/Stored3DChoice.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/d3d/D3DTester.h"
#include "engine/graphics/display/DisplayHost.h"

namespace Engine::Testing {

namespace {

    // The test stores its results under the application's key, with the
    // video memory limits the display will compare them against.
    void RunThe3DTest(AppBase& application)
    {
        D3DTester tester(&application);
        DisplayRequest const request = application.GetDisplayRequest();
        tester.SetVidMemoryConstraints(request.m_MinVidMemory3D, request.m_RecommendedVidMemory3D);
        tester.TestD3D();
    }

}

void StoreThe3DChoice(AppBase& application)
{
    RunThe3DTest(application);
    application.RegistryWriteBoolean("Is3D", true);
}

void StoreThe3DTestResults(AppBase& application, std::string const& warning)
{
    RunThe3DTest(application);
    application.GetTestStore()->WriteString("Warning", warning);
}

}
