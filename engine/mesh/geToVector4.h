#pragma once

#include "engine/display/geDisplayTypes.h"
#include "engine/math/Vector3.h"

// x, y, z and w = 0 in one vector shared by every call: valid until the next call.
geVector4* geToVector4(const Vector3& v);
