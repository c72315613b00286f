// The reveal adapter object: singleton, owner wall and the state of its body operations.
#include "ZevaQuantitiesDb/ZevaIfReveals.h"

QzAutoPtr<ZevaIfReveals> ZevaIfReveals::mInstance;
ZevaIfReveals::ZevaIfReveals() = default;
ZevaIfReveals::~ZevaIfReveals() = default;

ZevaIfReveals* ZevaIfReveals::instance() {
    if (!mInstance) mInstance.reset(new ZevaIfReveals());
    return mInstance.get();
}
