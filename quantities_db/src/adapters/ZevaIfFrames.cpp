// The singleton frames of the roof, slab, stair, railing and multi-view block adapters;
// their measures live in their own sources.
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "ZevaQuantitiesDb/ZevaIfStair.h"
#include "ZevaQuantitiesDb/ZevaIfRailing.h"
#include "ZevaQuantitiesDb/ZevaIfMvBlock.h"

QzAutoPtr<ZevaIfRoof> ZevaIfRoof::mInstance;
ZevaIfRoof::ZevaIfRoof() = default;
ZevaIfRoof::~ZevaIfRoof() = default;
ZevaIfRoof* ZevaIfRoof::instance() {
    if (!mInstance) mInstance.reset(new ZevaIfRoof());
    return mInstance.get();
}

QzAutoPtr<ZevaIfSlab> ZevaIfSlab::mInstance;
ZevaIfSlab::ZevaIfSlab() = default;
ZevaIfSlab::~ZevaIfSlab() = default;
ZevaIfSlab* ZevaIfSlab::instance() {
    if (!mInstance) mInstance.reset(new ZevaIfSlab());
    return mInstance.get();
}

QzAutoPtr<ZevaIfStair> ZevaIfStair::mInstance;
ZevaIfStair::ZevaIfStair() = default;
ZevaIfStair::~ZevaIfStair() = default;
ZevaIfStair* ZevaIfStair::instance() {
    if (!mInstance) mInstance.reset(new ZevaIfStair());
    return mInstance.get();
}

QzAutoPtr<ZevaIfRailing> ZevaIfRailing::mInstance;
ZevaIfRailing::ZevaIfRailing() = default;
ZevaIfRailing::~ZevaIfRailing() = default;
ZevaIfRailing* ZevaIfRailing::instance() {
    if (!mInstance) mInstance.reset(new ZevaIfRailing());
    return mInstance.get();
}

QzAutoPtr<ZevaIfMvBlock> ZevaIfMvBlock::mInstance;
ZevaIfMvBlock::ZevaIfMvBlock() = default;
ZevaIfMvBlock::~ZevaIfMvBlock() = default;
ZevaIfMvBlock* ZevaIfMvBlock::instance() {
    if (!mInstance) mInstance.reset(new ZevaIfMvBlock());
    return mInstance.get();
}
