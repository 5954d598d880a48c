#pragma once
// An invisible hit area: a graphic that takes pointer input and draws nothing (the toolkit's
// plain Graphic already builds no mesh). Main thread only.

#include "engine/ui/Graphic.h"

namespace Tolvan {

class UIGraphic : public Engine::UI::Graphic {};

} // namespace Tolvan
