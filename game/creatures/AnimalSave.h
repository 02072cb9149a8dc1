#pragma once

namespace kelvo {

// Registers the saved rows of the animals and their components with the save
// framework: the components' elements first, "animal" last. Once per program,
// after the animal info record, which the profiles register.
void RegisterAnimalSaveTypes();

}
