/// \file The readers of the Heinze BauOffice program's replies.
#include "ZevaGaebExportDb/JnDbXMLParserHBO.h"

#include "ZevaGaebExportDb/JnDbUtils.h"
#include "JnDbXMLTags.h"

namespace {

// A Base64 value without its line feeds, decoded to the bytes it carries.
std::string decodedBytes(const CString& value) {
    CString joined = value;
    joined.Remove(L'\n');
    return JnDbUtils::decodeBase64Bytes(joined);
}
} // namespace

// ---- XML-RPC reply ----

int JnDbXMLParserHBO::parse(void* target) {
    mTarget = static_cast<JnDbExtCatalogDataGroup*>(target);
    mbSearching = true;
    return readDocument();
}

int JnDbXMLParserHBO::handleNode(const CString& name, const _variant_t& value) {
    if (!mbSearching) return 0;
    if (is(name, zgxml::kBase64)) {
        // The bytes go to the parser as bytes: the document's declaration names their encoding.
        JnDbXMLParserHBOGAEB positions;
        (void)positions.loadXMLBytes(decodedBytes(text(value)));
        (void)positions.parse(mTarget);
        mbSearching = false;
    } else if (is(name, zgxml::kString) && text(value) == JnDbUtils::getString(JnDbUtils::kCancel)) {
        mbCancelled = true;
        mbSearching = false;
    }
    return 0;
}

// ---- GAEB DA XML of the Heinze program ----

JnDbXMLParserHBOGAEB::JnDbXMLParserHBOGAEB() {
    mItem.setCatalogType(JnDbExtCatalogData::kHBO);
    mItem.setState(JnDbExtCatalogData::kCatalog);
    mItem.setType(JnDbExtCatalogDataGroup::kPosition);
}

int JnDbXMLParserHBOGAEB::parse(void* target) {
    auto* group = static_cast<JnDbExtCatalogDataGroup*>(target);
    if (group == nullptr) return -1;
    mGroups.RemoveAll();
    mGroups.Add(group);
    const int result = readDocument();
    if (!mItem.getName().IsEmpty()) storeItem();
    return result;
}

void JnDbXMLParserHBOGAEB::storeItem() {
    if (mItem.getCode().IsEmpty()) {
        mItem.setState(JnDbExtCatalogData::kOwn);
        mItem.generateInternalCode(true);
    }
    mGroups[mGroups.GetSize() - 1]->getChilds().Add(mItem);
}

void JnDbXMLParserHBOGAEB::beginCategory() {
    if (!mItem.getName().IsEmpty()) storeItem();
    mItem.reset();
    mItem.setType(JnDbExtCatalogDataGroup::kGroup);
    mItem.setCatalogType(JnDbExtCatalogData::kHBO);
    mItem.setState(JnDbExtCatalogData::kCatalog);
    mItem.setCurrency(mCurrency);
    pushState(zgxml::kInCategory);
    // Each category hangs under the one that encloses it in the document.
    const INT_PTR n = stateCount();
    if (n < 2 || n - 2 >= mGroups.GetSize()) return;
    JnDbExtCatalogDataGroup* parent = mGroups[n - 2];
    parent->getChilds().Add(mItem);
    JnDbExtCatalogDataGroup* added = &parent->getChilds()[parent->getChilds().GetSize() - 1];
    if (mGroups.GetSize() < n) mGroups.SetSize(n);
    mGroups[n - 1] = added;
    mGroups.SetSize(n);
    mItem.reset();
}

void JnDbXMLParserHBOGAEB::beginItem() {
    if (!mItem.getName().IsEmpty()) storeItem();
    mItem.reset();
    mItem.setCurrency(mCurrency);
    mItem.setCatalogType(JnDbExtCatalogData::kHBO);
    mItem.setState(JnDbExtCatalogData::kCatalog);
    mItem.setType(JnDbExtCatalogDataGroup::kPosition);
    pushState(zgxml::kInItem);
}

int JnDbXMLParserHBOGAEB::handleNode(const CString& name, const _variant_t& value) {
    const CString v = text(value);
    JnDbExtCatalogDataGroup* last = mGroups.GetSize() > 0 ? mGroups[mGroups.GetSize() - 1] : nullptr;
    if (isState(zgxml::kStart)) {
        if (is(name, zgxml::kPrjInfo)) pushState(zgxml::kInProject);
        else if (is(name, zgxml::kBoQCtgy)) beginCategory();
    } else if (isState(zgxml::kInProject)) {
        if (is(name, zgxml::kCur)) mCurrency = v;
    } else if (isState(zgxml::kInCategory)) {
        if (is(name, zgxml::kP, true)) {
            if (last) last->setName(v);
        } else if (is(name, zgxml::kID, true)) {
            if (last) last->setUICode(v);
        } else if (is(name, zgxml::kItem, true)) {
            beginItem();
        } else if (is(name, zgxml::kBoQCtgy)) {
            beginCategory();
        }
    } else if (isState(zgxml::kInItem)) {
        if (is(name, zgxml::kID, true)) mItem.setUICode(v);
        else if (is(name, zgxml::kQU, true)) mItem.setQuantityUnit(v);
        else if (is(name, zgxml::kUP, true)) mItem.setPrice(JnDbUtils::stringToDouble(v));
        else if (is(name, zgxml::kCompleteText, true)) pushState(zgxml::kInText);
        else if (is(name, zgxml::kKostengruppeHbo, true)) mItem.setDINCode(JnDbUtils::stringToLong(v));
        else if (is(name, zgxml::kLeistungscodeHbo, true)) {
            JnDbXMLParserHBOCode code;
            (void)code.loadXMLBytes(decodedBytes(v));
            (void)code.parse(&mItem);
            storeItem();
            mItem.reset();
        }
    } else if (isState(zgxml::kInText)) {
        if (is(name, zgxml::kSpan, true)) mItem.addDescription(v, true);
        else if (is(name, zgxml::kP, true)) mItem.setName(v);
    }
    return 0;
}

// ---- work-position code ----

int JnDbXMLParserHBOCode::parse(void* target) {
    mTarget = static_cast<JnDbExtCatalogData*>(target);
    return readDocument();
}

int JnDbXMLParserHBOCode::handleNode(const CString& name, const _variant_t& value) {
    if (mTarget == nullptr) return 0;
    const CString v = text(value);
    auto append = [&] {
        CString code = mTarget->getCode();
        JnDbUtils::addStrToStr(v, code, false);
        mTarget->setCode(code);
    };
    if (isState(zgxml::kStart)) {
        if (is(name, zgxml::kLeistungscode)) pushState(zgxml::kInCode);
    } else if (isState(zgxml::kInCode)) {
        if (is(name, zgxml::kAt) || is(name, zgxml::kAg)) {
            append();
        } else if (is(name, zgxml::kLeistungscode)) {
            append();
            CString code = mTarget->getCode();
            JnDbUtils::formatHBOCode(code);
            mTarget->setCode(code);
        }
    }
    return 0;
}
