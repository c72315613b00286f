/// \file The display properties of roof windows: component colours, the copy onto a host window's
/// properties, the section hatch with its settings, and their filing.
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindow.h"

#include "ZevaRoofDb/ZevaDbAppDormex.h"
#include "core/ZevaRoofShellFiling.h"
#include "qelbase/QelRegistrySection.h"

ZR_DEFINE_DB(ZevaDbDispPropsRoofWindow, L"QelDbDispPropsWindow")
ZR_DEFINE_DB(ZevaDbDispPropsRoofWindowSection, L"QelDbDispPropsWindow")

namespace {

// The section hatch: a predefined pattern, off until the user shows it, 30 mm apart.
constexpr double kHatchScaleMm = 30.0;
// 30 mm in inches as the settings keep it (one unit in the last place below 30 / 25.4).
constexpr double kHatchScaleInch = 1.1811023622047243;
constexpr int kMillimetreUnit = 25, kInchUnit = 31;
constexpr unsigned kHatchNameText = 8086;

void colorComponent(QelDbDispProps* props, const wchar_t* name, int color) {
    QelDispComp* comp = props->findComponent(name);
    if (comp == nullptr) {
        comp = new QelDispCompEnt(name, color);
        if (props->appendComponent(comp) != Korv::eOk) {
            delete comp;
            return;
        }
    }
    (void)comp->setColorIndex(color);
}

// Copies the component of that name, when both have one.
void copyComponent(const QelDbDispProps* from, QelDbDispProps* to, const wchar_t* name) {
    const QelDispComp* source = from->findComponent(name);
    QelDispComp* target = to->findComponent(name);
    if (source != nullptr && target != nullptr) (void)target->copyFrom(source);
}

void switchOff(QelDbDispProps* props, const wchar_t* name) {
    if (QelDispComp* comp = props->findComponent(name)) (void)comp->setIsVisible(false);
}

} // namespace

// ---- plan and model --------------------------------------------------------------------------

ZevaDbDispPropsRoofWindow::ZevaDbDispPropsRoofWindow() { setComponentColors(this); }
ZevaDbDispPropsRoofWindow::~ZevaDbDispPropsRoofWindow() = default;

void ZevaDbDispPropsRoofWindow::setComponentColors(QelDbDispProps* props) {
    colorComponent(props, L"Frame", kFrameColor);
    colorComponent(props, L"Sash", kSashColor);
    colorComponent(props, L"Glass", kGlassColor);
}

Korv::ErrorStatus ZevaDbDispPropsRoofWindow::copyFrom(const KvRxObject* other) {
    (void)QelDbDispPropsWindow::copyFrom(other);
    return ZevaDbDispPropsRoofWindow::cast(other) != nullptr ? Korv::eOk : Korv::eBadInput;
}

Korv::ErrorStatus ZevaDbDispPropsRoofWindow::copyOnto(const QelDbDispPropsWindow& source, QelDbDispPropsWindow* window,
                                                      bool frameOnly) {
    if (window == nullptr) return Korv::eBadInput;
    if (Korv::ErrorStatus es = window->copyFrom(&source); es != Korv::eOk) return es;
    // The copy shares nothing with the source: its blocks go and fresh copies follow.
    for (int i = window->numMuntinsBlocks() - 1; i >= 0; --i) (void)window->removeMuntinsBlockAt(i);
    for (int i = window->numCustomBlocks() - 1; i >= 0; --i) (void)window->removeCustomBlockAt(i);
    for (const wchar_t* name : {L"Frame", L"Sash", L"Glass"}) copyComponent(&source, window, name);
    if (frameOnly) {
        switchOff(window, L"Sash");
        switchOff(window, L"Glass");
        return Korv::eOk;
    }
    for (int i = 0; i < source.numCustomBlocks(); ++i) {
        QelDispComp* copy = source.customBlockAt(i)->clone();
        if (window->addCustomBlock(copy) != Korv::eOk) delete copy;
    }
    for (int i = 0; i < source.numMuntinsBlocks(); ++i) {
        auto* copy = static_cast<QelWindowMuntinsBlock*>(source.muntinsBlockAt(i)->clone());
        if (window->addMuntinsBlock(copy) != Korv::eOk) delete copy;
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsRoofWindow::applyTo(const QelDbDispPropsWindow* source, QelDbDispPropsWindow* window,
                                                     bool frameOnly) {
    if (source == nullptr) return Korv::eBadInput;
    if (Korv::ErrorStatus es = copyOnto(*source, window, frameOnly); es != Korv::eOk || frameOnly) return es;
    switchOff(window, L"Frame");
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispPropsRoofWindow::applyTo(QelDbDispPropsWindow* window, bool frameOnly) const {
    return applyTo(this, window, frameOnly);
}

Korv::ErrorStatus ZevaDbDispPropsRoofWindow::copyTo(QelDbDispPropsWindow* window) const {
    return copyOnto(*this, window, false);
}

void ZevaDbDispPropsRoofWindow::displayName(QelRmCString& name) const { name = L"Jn Roof Window Display Props"; }

ZR_DEFINE_HEAD_FILING(ZevaDbDispPropsRoofWindow, QelDbDispPropsWindow)

// ---- section ----------------------------------------------------------------------------------

ZevaDbDispPropsRoofWindowSection::ZevaDbDispPropsRoofWindowSection()
    : mHatch(std::make_unique<QelDispCompHatch>(zr::moduleText(kHatchNameText).c_str(), 256)) {}
ZevaDbDispPropsRoofWindowSection::~ZevaDbDispPropsRoofWindowSection() = default;

Korv::ErrorStatus ZevaDbDispPropsRoofWindowSection::copyFrom(const KvRxObject* other) {
    (void)QelDbDispPropsWindow::copyFrom(other);
    const auto* source = ZevaDbDispPropsRoofWindowSection::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    return mHatch->copyFrom(source->mHatch.get());
}

void ZevaDbDispPropsRoofWindowSection::displayName(QelRmCString& name) const {
    name = L"Jn Roof Window Display Props Section";
}

Korv::ErrorStatus ZevaDbDispPropsRoofWindowSection::subSetDatabaseDefaults(KvDbDatabase* db) {
    if (!isWriteEnabled()) return Korv::eOk;
    if (Korv::ErrorStatus es = QelDbDispPropsWindow::subSetDatabaseDefaults(db); es != Korv::eOk) return es;
    ZevaDbDispPropsRoofWindow::setComponentColors(this);
    QelRegistrySection settings(db, ZevaDbAppDormex::getApp(), L"RoofWindow\\DispProps");
    double fallback = kHatchScaleMm;
    (void)settings.setUnitCode(kMillimetreUnit);
    if (settings.isImperial() == 1) {
        (void)settings.setUnitCode(kInchUnit);
        fallback = kHatchScaleInch;
    }
    const double scale = settings.readReal(L"HatchScale", fallback);
    (void)mHatch->setToStandard(db);
    (void)mHatch->setPatternType(1);
    (void)mHatch->setIsVisible(false);
    (void)mHatch->setPatternName(L"ANSI31");
    (void)mHatch->setPatternScale(scale);
    (void)mHatch->setPatternAngle(0.0);
    return Korv::eOk;
}

void ZevaDbDispPropsRoofWindowSection::getDisplayComponents(std::vector<std::wstring>& names,
                                                            std::vector<QelDispComp*>& comps) const {
    QelDbDispPropsWindow::getDisplayComponents(names, comps);
    const size_t at = std::min<size_t>(3, comps.size());
    names.insert(names.begin() + static_cast<long>(at), mHatch->name());
    comps.insert(comps.begin() + static_cast<long>(at), mHatch.get());
}

Korv::ErrorStatus ZevaDbDispPropsRoofWindowSection::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDispPropsWindow::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;
    mHatch->dwgOut(filer);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbDispPropsRoofWindowSection::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbDispPropsWindow::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zr::readVersions(filer, this, framework, version, kVersion); es != Korv::eOk) return es;
    QelDispCompHatch read;
    read.dwgIn(filer);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    return mHatch->copyFrom(&read);
}

Korv::ErrorStatus ZevaDbDispPropsRoofWindowSection::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbDispPropsWindow::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbDispPropsRoofWindowSection::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbDispPropsWindow::dxfOutFields(filer); });
}
