#pragma once

namespace Engine {
class AppBase;
}

namespace Engine::Testing {

// Keeps the main loop's owed part of an update at nothing for as long as the
// start-up loading runs; a driver calls it on every frame (its fractional
// update). A vsync-paced frame owes the loop two thirds of an update, and the
// updates so owed fall on every second or third frame by where that part
// stands; the loading takes as many frames as the machine's load allows, so the
// first screen after it would start on any of three phases. Its scenery moves
// partly by updates and partly by frames, so a picture taken after a given
// number of frames would show one of three scenes. Held at nothing, every
// loading frame has one update and the first screen starts on the same phase
// in every run.
void HoldUpdatePhaseWhileLoading(AppBase& application);

}
