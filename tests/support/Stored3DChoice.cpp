#include "tests/support/Stored3DChoice.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/d3d/D3DTester.h"

namespace Engine::Testing {

void StoreThe3DChoice(AppBase& application)
{
    // The test stores its results under the application's key, with the video
    // memory limits the display will compare them against.
    D3DTester tester(&application);
    DisplayRequest const request = application.GetDisplayRequest();
    tester.SetVidMemoryConstraints(request.m_MinVidMemory3D, request.m_RecommendedVidMemory3D);
    tester.TestD3D();
    application.RegistryWriteBoolean("Is3D", true);
}

}
