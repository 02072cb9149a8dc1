// Reads arbitrary bytes as a resource manifest: definitions are made until the
// first error; nothing is loaded.
#include "engine/resources/ResourceManager.h"
#include "tests/fuzz/ImageFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    Engine::ResourceManager manager(nullptr);
    manager.ParseResourcesFile(WriteImageFuzzInput(data, size, ".xml"));
    manager.GetNumResources("");
    manager.GetErrorText();
    return 0;
}
