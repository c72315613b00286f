#pragma once
/// \file The material display manager: the display properties of material
/// definitions, edited with a display-properties manager of their own (the base
/// instance), whose levels carry the material settings as their other data.
#include <memory>

#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "mfcx/CString.h"

class KvDbObject;
class QzDbDispPropsManager;

class ZEVA_BASEDB_API QzDbMaterialDisplayManager {
public:
    static QzDbMaterialDisplayManager& instance();
    /// A second display-properties manager, independent of QzDbDispPropsManager::instance.
    static QzDbDispPropsManager& baseInstance();
    virtual ~QzDbMaterialDisplayManager();

    /// Writes the base instance's system defaults into the drawing and the
    /// definition's own levels into its overrides; the status of the latter.
    /// The definition may come back as a new pointer (reopened for write).
    [[nodiscard]] virtual Korv::ErrorStatus applyToMaterialDef(KvDbObject*& materialDef) = 0;
    /// Fills the base instance's tree for material definitions, every level with material data.
    [[nodiscard]] virtual Korv::ErrorStatus readMaterialDefs() = 0;
    /// Gives the levels of the named view of the working copy material data;
    /// false for no such view, a view that is no material representation or one without levels.
    virtual bool attachMaterialData(const wchar_t* view) = 0;

protected:
    QzDbMaterialDisplayManager() = default;

private:
    static std::unique_ptr<QzDbMaterialDisplayManager> mInstance;
    static std::unique_ptr<QzDbDispPropsManager> mBaseInstance;
};
