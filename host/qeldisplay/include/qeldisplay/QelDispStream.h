#pragma once
/// \file Drawing with display components.
#include "qeldisplay/QelDispComp.h"

class QelGeProfile;
class QelStreamKorv;

namespace qeldisplay {
/// Hatches the profile with the component's pattern ("SOLID" for pattern type
/// 3, else its pattern name), scale and angle, at the elevation.
KV_EXPORT void streamHatch(QelStreamKorv* stream, const QelGeProfile& profile, const QelDispCompHatch& hatch,
                           double elevation = 0.0);
} // namespace qeldisplay
