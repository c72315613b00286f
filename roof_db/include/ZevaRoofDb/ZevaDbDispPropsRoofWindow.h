#pragma once
/// \file The display properties of roof windows: those of the plan and model representations, and
/// those of the section representation with a hatch of their own. A roof window is drawn through
/// temporary host windows; the representations copy these properties onto them (applyTo).
#include <memory>

#include "ZevaRoofDb/ZevaRoofRx.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"

class ZEVA_ROOFDB_API ZevaDbDispPropsRoofWindow : public QelDbDispPropsWindow {
public:
    ZR_DECLARE_MEMBERS(ZevaDbDispPropsRoofWindow);
    static constexpr short kVersion = 1;
    /// The component colours of roof windows: frame, sash, glass.
    static constexpr int kFrameColor = 14, kSashColor = 24, kGlassColor = 131;
    /// With the frame, sash and glass components in their colours.
    ZevaDbDispPropsRoofWindow();
    ~ZevaDbDispPropsRoofWindow() override;
    /// The host copy, then 3 when the source is no roof-window display properties.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    /// Copies these properties onto a host window's (open for write): the frame, sash and glass
    /// components; with `frameOnly` sash and glass switched off and no blocks, else fresh copies of
    /// the custom display blocks and muntin blocks and the frame switched off.
    [[nodiscard]] Korv::ErrorStatus applyTo(QelDbDispPropsWindow* window, bool frameOnly) const;
    /// The same as applyTo without `frameOnly`, switching no component off: what a plain window
    /// made from a roof window takes over. 3 for null.
    [[nodiscard]] Korv::ErrorStatus copyTo(QelDbDispPropsWindow* window) const;
    /// applyTo for any window display properties as the source (the section's too).
    [[nodiscard]] static Korv::ErrorStatus applyTo(const QelDbDispPropsWindow* source, QelDbDispPropsWindow* window,
                                                   bool frameOnly);
    void displayName(QelRmCString& name) const override;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }
    /// The frame, sash and glass components (null when a copy removed one).
    QelDispComp* frameComponent() const { return findComponent(L"Frame"); }
    QelDispComp* sashComponent() const { return findComponent(L"Sash"); }
    QelDispComp* glassComponent() const { return findComponent(L"Glass"); }
    /// Gives the frame, sash and glass components of window display properties the roof-window
    /// colours (each made when missing).
    static void setComponentColors(QelDbDispProps* props);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    // The copy both operations share: frame, sash and glass, then (without `frameOnly`) the blocks.
    [[nodiscard]] static Korv::ErrorStatus copyOnto(const QelDbDispPropsWindow& source, QelDbDispPropsWindow* window,
                                                    bool frameOnly);
};

class ZEVA_ROOFDB_API ZevaDbDispPropsRoofWindowSection : public QelDbDispPropsWindow {
public:
    ZR_DECLARE_MEMBERS(ZevaDbDispPropsRoofWindowSection);
    static constexpr short kVersion = 1;
    ZevaDbDispPropsRoofWindowSection();
    ~ZevaDbDispPropsRoofWindowSection() override;
    /// The host copy, then the hatch from another section's properties; 3 for any other source.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    void displayName(QelRmCString& name) const override;
    /// The section hatch: off, "ANSI31" (a predefined pattern), angle 0, scale "HatchScale" of the
    /// roof module's settings "RoofWindow\\DispProps" (30 mm by default, stored in inches in an
    /// imperial drawing); with the components in their roof-window colours.
    [[nodiscard]] Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db) override;
    QelDispCompHatch* hatch() const { return mHatch.get(); }
    /// The base's components with the hatch as the fourth.
    void getDisplayComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    std::unique_ptr<QelDispCompHatch> mHatch;
};
