#pragma once
/// \file The doubled-object check: objects of allowed kinds that lie twice on one layer (for
/// building objects: one solid holds the other) are found among the selection or the whole
/// model space, and of every doubled pair one moves to a doubles layer.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaUtilDb/ZevaUtilRx.h"
#include "kvbase/KvArray.h"
#include "mfcx/CString.h"

class CProgressCtrl;
class KvRxClass;

class ZEVA_UTILDB_API QzDbDoubledObjManager {
public:
    virtual ~QzDbDoubledObjManager();
    virtual void addAllowedClass(KvRxClass* cls);
    virtual void clearAllowedClassesArray();
    virtual void setProgressControl(CProgressCtrl* control);
    /// The interface answers 0 and leaves `count` as it is.
    [[nodiscard]] virtual Korv::ErrorStatus startChecking(const CString& layerName,
                                                          const KvArray<KvDbObjectId>& selection, int& count);

    static QzDbDoubledObjManager& instance();
    static void killInstance();

protected:
    QzDbDoubledObjManager() = default;

private:
    static QzAutoPtr<QzDbDoubledObjManager> mInstance;
};

class ZEVA_UTILDB_API QzDbDoubledObjManagerImp : public QzDbDoubledObjManager {
public:
    QzDbDoubledObjManagerImp();
    ~QzDbDoubledObjManagerImp() override;
    void addAllowedClass(KvRxClass* cls) override;
    void clearAllowedClassesArray() override;
    void setProgressControl(CProgressCtrl* control) override;
    /// Counts the doubles (each object once) and moves the one of each pair with the greater id
    /// to the layer `layerName` (or "<layerName>_<n>" when that name is taken; made on the first
    /// double). 200 for an empty name; 0 with nothing allowed.
    [[nodiscard]] Korv::ErrorStatus startChecking(const CString& layerName, const KvArray<KvDbObjectId>& selection,
                                                  int& count) override;
    /// Whether the two objects are doubled as objects of `cls`.
    bool areDoubled(const KvRxClass* cls, const KvDbObjectId& a, const KvDbObjectId& b);

private:
    QzArray<KvRxClass*> mClasses;
    CProgressCtrl* mProgress = nullptr;
};
