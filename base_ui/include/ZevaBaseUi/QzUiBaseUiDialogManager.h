#pragma once
/// \file The framework module's dialog manager: it remembers the material
/// definition chosen last (by name, in the registry).
#include <memory>

#include "ZevaBaseUi/QzUiDialogManager.h"
#include "kvdb/KvDbObjectId.h"

class CWnd;

class KV_EXPORT QzUiBaseUiDialogManager : public QzUiDialogManager {
public:
    /// Made on first use, kept until the module is unloaded.
    static QzUiBaseUiDialogManager& instance();

    /// Shows the material definition sheet on the definition (the standard one
    /// for a null id); true for OK, and then `id` is the definition chosen.
    bool editMaterialDefinition(CWnd* parent, KvDbObjectId& id);
    /// The material definition chosen last; the working drawing's standard
    /// definition when the stored name is missing or no longer in the drawing.
    bool getLastMaterialDefinition(KvDbObjectId& id);
    /// Remembers the definition's name.
    bool setLastMaterialDefinition(const KvDbObjectId& id);

private:
    static std::unique_ptr<QzUiBaseUiDialogManager> mInstance;
};
