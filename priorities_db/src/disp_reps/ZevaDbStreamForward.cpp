/// \file The common base of the module's wrapping streams on ordinary host streams.
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpStreamSupport.h"

JnStreamForward::~JnStreamForward() = default;

ZP_DEFINE_STREAM(ZevaDbStreamForward, L"QelStreamKorv")

ZevaDbStreamForward::ZevaDbStreamForward() = default;

ZevaDbStreamForward::ZevaDbStreamForward(QelStreamKorv* stream) {
    setWrapped(stream);
    // Only the own state: the wrapped stream has its database already.
    if (stream != nullptr) QelStreamKorv::setDatabase(stream->database());
}

ZevaDbStreamForward::~ZevaDbStreamForward() = default;
