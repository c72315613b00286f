// The stream tests of the architecture library.
#include "qelarch/QelStreamTests.h"

#include "qelbase/QelStreamKorv.h"

namespace qelarch {

bool isCollectingStreamTest(const QelStreamKorv* stream) { return stream != nullptr && stream->isCollectingStream(); }

bool isSpecialStreamTest(const QelStreamKorv* stream) {
    if (stream == nullptr) return false;
    return stream->streamMode() == QelStreamKorv::kModeSelect || stream->isStreamClass(L"QelStreamOSnap") ||
           stream->isStreamClass(L"QelStreamOSnapCache") || stream->isStreamClass(L"QelStreamIntersect");
}

} // namespace qelarch
