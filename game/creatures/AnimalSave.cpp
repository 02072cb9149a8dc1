#include "game/creatures/Animal.h"
#include "game/creatures/ConcreteAnimal.h"

// The saved rows of the animals and their components.
//
// FIXME: the rows come with the animal save format; until then an animal and
// its components save nothing and load nothing.

namespace kelvo {

int32_t CAnimal::SaveAnimalRow(save::CSaveObject&, save::CSaveObject&, save::CSaveObject&, save::CSaveObject&, bool&)
{
    return 0;
}

void CAnimal::LoadAnimalRow(
    int32_t, save::CSaveObject&, save::CSaveObject&, save::CSaveObject&, save::CSaveObject&, bool&)
{
}

#define KELVO_UNSAVED_COMPONENT(Component)                                                                             \
    int32_t Component::Save()                                                                                          \
    {                                                                                                                  \
        return 0;                                                                                                      \
    }                                                                                                                  \
    void Component::Load(int32_t)                                                                                      \
    {                                                                                                                  \
    }                                                                                                                  \
    void Component::DeclareWriterSchema(CXmlDataWriter&)                                                               \
    {                                                                                                                  \
    }                                                                                                                  \
    void Component::DeclareReaderSchema(CXmlDataReader&)                                                               \
    {                                                                                                                  \
    }

KELVO_UNSAVED_COMPONENT(CCreeperController)
KELVO_UNSAVED_COMPONENT(CFishController)
KELVO_UNSAVED_COMPONENT(CRotater)
KELVO_UNSAVED_COMPONENT(CThinker)
KELVO_UNSAVED_COMPONENT(CFishFall)
KELVO_UNSAVED_COMPONENT(CCreeperMover)
KELVO_UNSAVED_COMPONENT(CBonusCreeperMover)
KELVO_UNSAVED_COMPONENT(CBonusOctopusMover)
KELVO_UNSAVED_COMPONENT(COctopusMover)
KELVO_UNSAVED_COMPONENT(CBonusFishMover)
KELVO_UNSAVED_COMPONENT(CFishMover)
KELVO_UNSAVED_COMPONENT(CSharkMover)

}
