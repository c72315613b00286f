/// \file The readers of the DBD catalogue's replies.
#include "ZevaGaebExportDb/JnDbXMLParserDBD.h"

#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "JnDbXMLTags.h"


// ---- session identifier ----

int JnDbXMLParserDBDGUID::parse(void* target) {
    mTarget = static_cast<VARIANT*>(target);
    return readDocument();
}

int JnDbXMLParserDBDGUID::handleNode(const CString& name, const _variant_t& value) {
    if (mTarget == nullptr) return 0;
    if (is(name, zgxml::kGUID)) VariantCopy(mTarget, &value);
    return 0;
}

// ---- building part ----

int JnDbXMLParserDBDBTOut::parse(void* target) {
    mTarget = static_cast<JnDbExtCatalogDataGroup*>(target);
    if (mTarget != nullptr) mTarget->reset();
    return readDocument();
}

int JnDbXMLParserDBDBTOut::handleNode(const CString& name, const _variant_t& value) {
    if (mTarget == nullptr) return 0;
    const CString v = text(value);
    auto addToCode = [&] {
        CString code = mTarget->getCode();
        JnDbUtils::addStrToStr(v, code, false);
        mTarget->setCode(code);
    };
    if (isState(zgxml::kStart)) {
        if (is(name, zgxml::kBauteil)) pushState(zgxml::kInPart);
        else if (is(name, zgxml::kStatus) && v != L"0") mStatus = 2;
    } else if (isState(zgxml::kInPart)) {
        if (is(name, zgxml::kIsComplete) && v != JnDbUtils::getString(JnDbUtils::kYes)) mStatus = 4;
        else if (is(name, zgxml::kIsValid) && v != JnDbUtils::getString(JnDbUtils::kYes)) mStatus = 5;
        else if (is(name, zgxml::kBTG)) pushState(zgxml::kInBTG);
        else if (is(name, zgxml::kAPR)) pushState(zgxml::kInAPR);
        else if (is(name, zgxml::kVar)) pushState(zgxml::kInVar);
    } else if (isState(zgxml::kInBTG)) {
        if (is(name, zgxml::kCatalogName) || is(name, zgxml::kID)) addToCode();
        else if (is(name, zgxml::kOutlTxt)) mTarget->setName(v);
    } else if (isState(zgxml::kInAPR)) {
        if (is(name, zgxml::kBSM_ID) || is(name, zgxml::kLage_ID) || is(name, zgxml::kAPR_ID)) addToCode();
        else if (is(name, zgxml::kBSM_Caption)) mTarget->addDescription(v, false);
        else if (is(name, zgxml::kAPR_Caption)) mTarget->addDescription(v, true);
    } else if (isState(zgxml::kInVar)) {
        if (is(name, zgxml::kName)) mVariable.mName = v;
        else if (is(name, zgxml::kCaption)) mVariable.mDescription = v;
        else if (is(name, zgxml::kUnit)) mTarget->getFormParams().add(mVariable);
    }
    return 0;
}

// ---- positions (GAEB DA XML) ----

JnDbXMLParserDBDGAEBOut::JnDbXMLParserDBDGAEBOut() { resetItem(); }

void JnDbXMLParserDBDGAEBOut::resetItem() {
    mItem.reset();
    mItem.setCatalogType(JnDbExtCatalogData::kDBD);
    mItem.setState(JnDbExtCatalogData::kCatalog);
    mItem.setType(JnDbExtCatalogDataGroup::kPosition);
}

int JnDbXMLParserDBDGAEBOut::parse(void* target) {
    mTarget = static_cast<JnDbExtCatalogDataGroup*>(target);
    return readDocument();
}

int JnDbXMLParserDBDGAEBOut::handleNode(const CString& name, const _variant_t& value) {
    if (mTarget == nullptr) return 0;
    const CString v = text(value);
    if (isState(zgxml::kStart)) {
        if (is(name, zgxml::kItem)) pushState(zgxml::kInItem);
    } else if (isState(zgxml::kInItem)) {
        if (is(name, zgxml::kQU)) mItem.setQuantityUnit(v);
        else if (is(name, zgxml::kCtlgAssign)) pushState(zgxml::kInAssign);
        else if (is(name, zgxml::kSTLBBauID)) pushState(zgxml::kInStlb);
        else if (is(name, zgxml::kBasisPrice)) mItem.setPrice(JnDbUtils::stringToDouble(v));
        else if (is(name, zgxml::kCurrency)) mItem.setCurrency(v);
        else if (is(name, zgxml::kQtyMathTerm)) {
            mItem.setFormula(v);
            JnDbExtMaterialStyleManager::instance().getUnknownParams(&mItem, false);
            JnDbDataParameters params = mItem.getFormParams();
            params.setParamDescriptions(mTarget->getFormParams());
            mItem.setFormParams(params);
        } else if (is(name, zgxml::kSpan)) {
            mItem.setName(v);
            mItem.setCode(CString(mItem.getUICode()));
            mItem.setExtraCode(CString(mTarget->getCode()));
            mTarget->getChilds().Add(mItem);
            resetItem();
        }
    } else if (isState(zgxml::kInAssign)) {
        if (is(name, zgxml::kCtlgID) && (v == getTag(zgxml::kDin276New) || v == getTag(zgxml::kDin276Old))) {
            mbDinCatalog = true;
        } else if (is(name, zgxml::kCtlgCode) && mbDinCatalog) {
            mItem.setDINCode(JnDbUtils::stringToLong(v));
            mbDinCatalog = false;
        }
    } else if (isState(zgxml::kInStlb)) {
        if (is(name, zgxml::kChVIdent)) mItem.setUICode(CString(mItem.getUICode() + v));
    }
    return 0;
}
