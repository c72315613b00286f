#pragma once
/// \file The detail detach's process-wide record of one run: the collected 2D entities by the
/// drawing object they come from, the detail's label, target file, scale and base point, its
/// label text, the view plane and, during a run, the clipping outline.
#include <map>
#include <memory>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGePoint3d.h"
#include "mfcx/CString.h"

class KvDbEntity;
class KvDbPolyline;
class KvDbText;

/// The path a detach output hands to its callback in the application context (1024 characters).
KV_EXPORT wchar_t* qzUiDetachCallbackPath();

class KV_EXPORT QzUiDetachManager {
public:
    /// The one manager, made on first use and kept until the plug-in unloads.
    static QzUiDetachManager* instance();
    ~QzUiDetachManager();
    QzUiDetachManager(const QzUiDetachManager&) = delete;
    QzUiDetachManager& operator=(const QzUiDetachManager&) = delete;

    CString getLabel() const { return label; }
    /// An empty text leaves the label as it is.
    void setLabel(const CString& text);
    CString getFileName() const { return fileName; }
    void setFileName(const CString& name) { fileName = name; }
    void setScale(double value) { scale = value; }
    /// The base point always lies at z 0.
    void setBasePoint(const KvGePoint3d& point);
    void setConvertToVmrBlocks(bool on) { convertToVmrBlocks = on; }
    void clearLabelText();
    /// Deletes every collected entity.
    void clearEntities();
    /// The plane through the origin square to the current view direction.
    Korv::ErrorStatus computeViewPlane(KvGePlane& plane) const;
    /// The translation by (to − from) in x and y.
    void setTranslation(const KvGePoint3d& to, const KvGePoint3d& from);

    KvGeMatrix3d transform;
    /// Owned entities in no drawing, by source object (the null id: outline copy and label).
    std::multimap<KvDbObjectId, KvDbEntity*> entities;
    CString label = L"Detail";
    CString fileName;
    double scale = 1.0;
    KvGePoint3d basePoint;
    bool convertToVmrBlocks = false;
    KvDbText* labelText = nullptr;
    KvGePlane viewPlane;
    KvDbPolyline* boundary = nullptr;

private:
    QzUiDetachManager();
    friend struct std::default_delete<QzUiDetachManager>;
};
