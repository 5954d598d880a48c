/*
 * Normalises each angle of a vector on its own through FloatExtensions::MakeMinAngle, so 270
 * becomes -90 and -270 becomes 90.
 */
#include "framework/base/GeometryExtensions.h"

#include "framework/base/NumberExtensions.h"

namespace Tolvan {

namespace Vector3Extensions {

Engine::Vector3 MakeMinAngle(Engine::Vector3 source) {
    return {FloatExtensions::MakeMinAngle(source.x), FloatExtensions::MakeMinAngle(source.y),
            FloatExtensions::MakeMinAngle(source.z)};
}

} // namespace Vector3Extensions

} // namespace Tolvan
