#pragma once

#include "game/campaign/Campaign.h"
#include "game/campaign/Location.h"
#include "game/campaign/Pearl.h"
#include "game/creatures/AnimalSave.h"
#include "game/creatures/Aquarium.h"
#include "game/creatures/Environment.h"
#include "game/play/Level.h"
#include "game/play/creator/ElementCreator.h"
#include "game/play/element/Element.h"
#include "game/play/grid/Grid.h"
#include "game/play/stream/Pipeline.h"
#include "game/play/stream/Water.h"

// Registers the saved types of a level and of everything it saves, as the
// program does at start-up; once per test program (a second registration
// would declare the attributes twice).
inline void RegisterLevelSaveTypes()
{
    kelvo::CElement::RegisterSaveType();
    kelvo::CPearl::RegisterSaveType();
    kelvo::CCampaign::CLevelInfo::ConditionT::RegisterSaveType();
    kelvo::CGrid::RegisterSaveTypes();
    kelvo::CWater::RegisterSaveType();
    kelvo::CPipeline::RegisterSaveTypes();
    kelvo::CElementCreator::RegisterSaveType();
    kelvo::CLevel::RegisterSaveType();
    kelvo::CLocation::RegisterSaveType();
    kelvo::RegisterAnimalSaveTypes();
    kelvo::CAquarium::RegisterSaveType();
    kelvo::CEnvironment::RegisterSaveType();
}
