#pragma once

#include "platform/ResultCodes.h"

#include <string>

namespace Engine {

// The symbolic name of a display, 3D or sound result code ("DDERR_SURFACELOST"),
// or for a code without a name (success included) its lower-case hexadecimal
// digits without prefix ("0", "88760001").
std::string GetDirectXErrorName(ResultCode code);

}
