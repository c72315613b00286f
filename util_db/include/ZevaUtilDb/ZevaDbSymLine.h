#pragma once
/// \file The symbol line: a lightweight polyline that shows its style's pattern along its path.
/// This stage keeps its style binding, its switches and its filing.
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "ZevaUtilDb/ZevaUtilRx.h"
#include "kvdb/KvDbEntity.h"

class ZEVA_UTILDB_API ZevaDbSymLine : public KvDbPolyline {
public:
    ZU_DECLARE_MEMBERS(ZevaDbSymLine);
    /// The record version this class files.
    static constexpr short kVersion = 3;

    ZevaDbSymLine();
    ~ZevaDbSymLine() override;

    /// Settle the style values of records older than version 3 first; no open-state check.
    bool getAdjust();
    double getFactor();
    bool getTurn();
    void setAdjust(bool on);
    void setFactor(double factor);
    void setTurn(bool on);
    KvDbObjectId getStyleId() const;
    /// Binds the style of that name of the working drawing (the standard style when missing).
    void setStyle(const QelRmCString& name);
    /// The style name; "" without a style, the standard name for an unnamed one.
    QelRmCString getStyle() const;

    short QelBirthVersion() const { return zu::kBirthVersion; }
    short QelCurrentVersion() const { return zu::kFrameworkVersion; }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    /// A null, invalid or erased style id becomes the standard style of `db`.
    void fixStyle(KvDbDatabase* db);
    void loadStyle();
    void settlePending();

    JnDbSymLineStyleData mStyleData;
    KvDbObjectId mStyleId;
    bool mTurn = false;
    double mFactor = 1;
    bool mAdjust = false;
    bool mPending = false;
};
