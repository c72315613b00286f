/// \file The filed form of a catalogue tree inside a material style: written in the
/// version-12 form, read from versions 6 to 12.
#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"

#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "kvdb/KvDbDwgFiler.h"

namespace {

// Collects the first failing filer status and skips the calls after it.
struct FilerSteps {
    KvDbDwgFiler* filer;
    Korv::ErrorStatus status = Korv::eOk;
    template <class Call>
    void operator()(Call&& call) {
        if (status == Korv::eOk) status = call();
    }
};

} // namespace

Korv::ErrorStatus JnDbExtCatalogDataGroup::dwgOutFields(KvDbDwgFiler* filer, short version) const {
    if (filer == nullptr) return Korv::eNothingThere;
    FilerSteps step{filer};
    step([&] { return filer->writeUInt8(static_cast<Korv::UInt8>(mType & 0xFF)); });
    if (mType != kPosition) {
        step([&] { return filer->writeString(getName()); });
        step([&] { return filer->writeString(getCode()); });
        step([&] { return filer->writeUInt32(static_cast<Korv::UInt32>(mChilds.GetSize())); });
        for (const auto& child : mChilds) step([&] { return child.dwgOutFields(filer, version); });
        step([&] { return filer->writeString(getDescription()); });
        return step.status;
    }
    step([&] { return filer->writeString(getName()); });
    step([&] { return filer->writeString(getCode()); });
    step([&] { return filer->writeString(getCurrency()); });
    step([&] { return filer->writeString(getFormula()); });
    const auto& params = getFormParams().getParams();
    step([&] { return filer->writeUInt32(static_cast<Korv::UInt32>(params.GetSize())); });
    for (const auto& p : params) {
        step([&] { return filer->writeString(p.mName); });
        step([&] { return filer->writeString(p.mDescription); });
        step([&] { return filer->writeBool(p.mbUndefined); });
        if (!p.mbUndefined) step([&] { return filer->writeDouble(p.mValue); });
    }
    step([&] { return filer->writeDouble(getPrice()); });
    step([&] { return filer->writeString(getQuantityUnit()); });
    step([&] { return filer->writeString(getDescription()); });
    step([&] { return filer->writeUInt8(static_cast<Korv::UInt8>(getState() & 0xFF)); });
    step([&] { return filer->writeString(getInternalCode()); });
    step([&] { return filer->writeInt32(getDINCode()); });
    step([&] { return filer->writeString(getExtraCode()); });
    step([&] { return filer->writeString(getUICode()); });
    return step.status;
}

Korv::ErrorStatus JnDbExtCatalogDataGroup::dwgInFields(KvDbDwgFiler* filer, short version) {
    if (filer == nullptr) return Korv::eNothingThere;
    const Korv::ErrorStatus es = readEntry(filer, version, 0);
    if (es != Korv::eOk) {
        // A tree read only in part is no tree: the entry is left empty for its style's type.
        const int catalog = getCatalogType();
        reset();
        setCatalogType(catalog);
    }
    return es;
}

Korv::ErrorStatus JnDbExtCatalogDataGroup::readEntry(KvDbDwgFiler* filer, short version, int depth) {
    if (depth > kMaxFiledDepth) return Korv::eInvalidFormat;
    FilerSteps step{filer};
    std::wstring text;
    auto readText = [&](auto&& set) {
        step([&] { return filer->readString(text); });
        if (step.status == Korv::eOk) set(text.c_str());
    };
    Korv::UInt8 type = 0;
    step([&] { return filer->readUInt8(&type); });
    if (step.status != Korv::eOk) return step.status;
    mType = type;
    if (type != kPosition) {
        readText([&](const wchar_t* t) { setName(t); });
        readText([&](const wchar_t* t) { setCode(t); });
        Korv::UInt32 count = 0;
        step([&] { return filer->readUInt32(&count); });
        if (step.status != Korv::eOk) return step.status;
        // Every child takes at least one value: a count beyond the data left is corrupt.
        if (count > filer->bytesLeft()) return Korv::eInvalidFormat;
        for (Korv::UInt32 i = 0; i < count; ++i) {
            JnDbExtCatalogDataGroup child;
            child.setCatalogType(getCatalogType());
            step([&] { return child.readEntry(filer, version, depth + 1); });
            if (step.status != Korv::eOk) return step.status;
            mChilds.Add(std::move(child));
        }
        if (version >= 9) readText([&](const wchar_t* t) { setDescription(t); });
        return step.status;
    }
    readText([&](const wchar_t* t) { setName(t); });
    readText([&](const wchar_t* t) { setCode(t); });
    readText([&](const wchar_t* t) { setCurrency(t); });
    readText([&](const wchar_t* t) { setFormula(t); });
    if (step.status != Korv::eOk) return step.status;
    if (version < 8) {
        JnDbExtMaterialStyleManager::instance().getUnknownParams(this, false);
    } else {
        Korv::UInt32 count = 0;
        step([&] { return filer->readUInt32(&count); });
        if (step.status == Korv::eOk && count > filer->bytesLeft()) return Korv::eInvalidFormat;
        JnDbDataParameters params;
        for (Korv::UInt32 i = 0; i < count && step.status == Korv::eOk; ++i) {
            JnDbDataParameters::JnDbParamData p;
            readText([&](const wchar_t* t) { p.mName = t; });
            readText([&](const wchar_t* t) { p.mDescription = t; });
            step([&] { return filer->readBool(&p.mbUndefined); });
            if (!p.mbUndefined) step([&] { return filer->readDouble(&p.mValue); });
            else p.mValue = 0.0;
            if (step.status == Korv::eOk) params.add(p);
        }
        if (step.status != Korv::eOk) return step.status;
        setFormParams(params);
    }
    double price = 0.0;
    step([&] { return filer->readDouble(&price); });
    if (step.status == Korv::eOk) setPrice(price);
    readText([&](const wchar_t* t) { setQuantityUnit(t); });
    readText([&](const wchar_t* t) { setDescription(t); });
    Korv::UInt8 state = 0;
    step([&] { return filer->readUInt8(&state); });
    if (step.status == Korv::eOk) setState(state);
    readText([&](const wchar_t* t) { setInternalCode(t); });
    if (version >= 7) {
        Korv::Int32 din = 0;
        step([&] { return filer->readInt32(&din); });
        if (step.status == Korv::eOk) setDINCode(din);
    }
    if (version >= 10) readText([&](const wchar_t* t) { setExtraCode(t); });
    if (step.status != Korv::eOk) return step.status;
    if (version < 12) switchCodes(false);
    else readText([&](const wchar_t* t) { setUICode(t); });
    return step.status;
}
