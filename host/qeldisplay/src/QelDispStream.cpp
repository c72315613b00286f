#include "qeldisplay/QelDispStream.h"

#include "qelbase/QelStreamKorv.h"
#include "qelprofile/QelGeProfile.h"

namespace qeldisplay {

void streamHatch(QelStreamKorv* stream, const QelGeProfile& profile, const QelDispCompHatch& hatch, double elevation) {
    if (stream == nullptr) return;
    constexpr int kSolidFill = 3;
    const wchar_t* pattern = hatch.patternType() == kSolidFill ? L"SOLID" : hatch.patternName().c_str();
    stream->streamHatch(profile, pattern, hatch.patternScale(), hatch.patternAngle(), elevation);
}

} // namespace qeldisplay
