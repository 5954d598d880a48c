#pragma once
// Shows the application's version in the label on the same object, before its first frame.

#include "framework/behaviour/CachedBehaviour.h"

#include <string>

namespace Tolvan {

class UITextVersion : public CachedBehaviour {
public:
    // Scene setting; {0} is the version text.
    std::string textFormat = "Version {0}";

protected:
    void Start() override;
};

} // namespace Tolvan
