#pragma once
/// \file The layer standard: the layer a layer key stands for (`QzDbLayerName`)
/// and the layer manager of the working drawing (`QzDbLayerManager_`): layers
/// created plainly or after the standard, looked up, listed, switched off by
/// key, renamed, erased, purged, entities moved between layers, and bulk edits
/// bracketed by unlocking the locked layers.
#include <map>
#include <memory>
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "qelbase/QelRmCString.h"

class KvDbDatabase;
class KvDbEntity;
class KvDbObject;
class QelDbLayerKeyStyle;

/// The layer of one layer key (or the key of one layer name) in the drawing's
/// layer key style. Without a key the layer name is the given one (by name) or
/// the current layer's (by key), the numbers are those of a default layer
/// (colour 7, lineweight -3, plottable) and `found()` is false.
class ZEVA_BASEDB_API QzDbLayerName {
public:
    QzDbLayerName(const wchar_t* text, bool keepHashes, bool byKey);
    virtual ~QzDbLayerName();

    std::wstring layerKey() const { return mLayerKey; }
    std::wstring layerName() const { return mLayerName; }
    std::wstring description() const { return mDescription; }
    std::wstring linetype() const { return mLinetype; }
    std::wstring plotstyle() const { return mPlotstyle; }
    int color() const { return mColor; }
    int lineweight() const { return mLineweight; }
    bool plottable() const { return mPlottable; }
    /// Whether a key was found.
    bool found() const { return mFound; }
    /// Copies the keys of the system's layer standard that `target` lacks into it.
    bool importQZKeys(QelDbLayerKeyStyle* target);

private:
    std::wstring mLayerKey, mLayerName, mDescription;
    int mColor = 7;
    std::wstring mLinetype;
    int mLineweight = -3;
    std::wstring mPlotstyle;
    bool mPlottable = true;
    bool mFound = false;
};

class ZEVA_BASEDB_API QzDbLayerManager_ {
public:
    /// Filter of moveEntitiesToLayer: true moves the entity.
    typedef bool (*EntityFilter)(KvDbEntity*);

    static QzDbLayerManager_& instance();
    virtual ~QzDbLayerManager_();

    /// 200 for an empty name; an existing layer is left as it is (success).
    [[nodiscard]] virtual Korv::ErrorStatus createLayer(const wchar_t* name, const wchar_t* description, int colorIndex,
                                                        const wchar_t* linetype, int lineweight,
                                                        const wchar_t* plotStyle, bool plottable, bool frozen, bool off,
                                                        bool frozenInNewViewports, bool locked) = 0;
    /// Makes sure the layer exists and gives it the standard's properties for the
    /// object's key (or the layer name); 3 for an empty name.
    [[nodiscard]] virtual Korv::ErrorStatus createStandardLayer(const wchar_t* layerName, KvDbObject* object) = 0;
    /// The entities of one layer, from the per-drawing cache unless `useCache`
    /// is false (then the drawing is walked with the block mode).
    [[nodiscard]] virtual Korv::ErrorStatus getEntitiesOnLayer(KvArray<KvDbObjectId>& ids, KvDbObjectId& layerId,
                                                               const wchar_t* layerName, int mode, bool useCache) = 0;
    virtual bool getLayerStates(KvArray<KvDbObjectId>& offIds, KvArray<KvDbObjectId>& lockedIds,
                                KvArray<KvDbObjectId>& frozenIds) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getLayerNamesAndIds(KvArray<KvDbObjectId>& ids, QzArray<CString>& names,
                                                                bool ownOnly) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getLayerNames(QzArray<CString>& names, bool ownOnly) = 0;
    /// 16 when there is no such layer.
    [[nodiscard]] virtual Korv::ErrorStatus getLayerId(KvDbObjectId& id, const wchar_t* name) = 0;
    /// 16 for a null or invalid id, 80 for an erased layer.
    [[nodiscard]] virtual Korv::ErrorStatus getLayerName(const KvDbObjectId& id, CString& name) = 0;
    /// 124 without a drawing, 16 when there is no such linetype.
    [[nodiscard]] virtual Korv::ErrorStatus getLinetypeId(KvDbObjectId& id, const wchar_t* name, KvDbDatabase* db) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getLinetypeName(const KvDbObjectId& id, CString& name) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getLinetypeNames(QzArray<CString>& names) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getLinetypes(KvArray<KvDbObjectId>& ids, QzArray<CString>& names) = 0;
    /// The layer key of an object: "GROSSROOM" for mass elements, "SHADOW" for
    /// block references, else the framework object's own key.
    virtual bool getLayerKeyFor(KvDbObject* object, CString& key) = 0;
    /// Switches every layer whose name contains the key's layer name; a key the
    /// standard lacks or an empty layer name changes nothing.
    [[nodiscard]] virtual Korv::ErrorStatus setLayersOffByKey(const wchar_t* layerKey, bool off) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getCurrentLayerId(KvDbObjectId& id) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getCurrentLayerName(CString& name) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus setCurrentLayer(const KvDbObjectId& id) = 0;
    /// The current layer's off, frozen and locked states through the framework's
    /// layer query (the flag is passed on); the status of that query.
    [[nodiscard]] virtual Korv::ErrorStatus queryCurrentLayer(bool* off, bool* frozen, bool* locked, bool flag) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getCurrentLayerColor(short& colorIndex, CString& colorName) = 0;
    /// The colour index and display name of the working drawing's current layer
    /// (as getCurrentLayerColor).
    [[nodiscard]] virtual Korv::ErrorStatus getLayerColorIndex(short& colorIndex, CString& colorName);
    /// The layer of that name in the working drawing; 16 (id null) when there is none.
    [[nodiscard]] virtual Korv::ErrorStatus getLayerKeyStyleId(KvDbObjectId& id, const wchar_t* name);
    /// The registered style catalogue's path (registry "General", "Catalog
    /// name"); a missing value gets the default written first (framework
    /// folder, "catalog\\", the defaults file's catalogue name).
    static std::wstring registeredCatalogName();
    [[nodiscard]] virtual Korv::ErrorStatus getCurrentLinetypeId(KvDbObjectId& id) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getCurrentLinetypeName(CString& name) = 0;
    virtual bool isCurrentLayer(const wchar_t* name) = 0;
    /// 3 for a layer the table does not hold, 46 for a record of another kind.
    [[nodiscard]] virtual Korv::ErrorStatus renameLayer(const KvDbObjectId& id, const wchar_t* newName) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus purgeLayers(const KvArray<KvDbObjectId>& ids) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus eraseLayer(const KvDbObjectId& id) = 0;
    /// true: unlocks every locked layer of the working drawing and remembers it;
    /// false: locks the remembered layers of that drawing again (2 when there are none).
    [[nodiscard]] virtual Korv::ErrorStatus unlockAllLayers(bool unlock) = 0;
    /// Switches off, locks and freezes again what getLayerStates reported; never
    /// switches on, unlocks or thaws. The arrays keep what could not be opened.
    virtual bool restoreLayerStates(KvArray<KvDbObjectId>& offIds, KvArray<KvDbObjectId>& lockedIds,
                                    KvArray<KvDbObjectId>& frozenIds) = 0;
    /// Copies the layer key styles of the style catalogue drawing into the working drawing.
    [[nodiscard]] virtual Korv::ErrorStatus importLayerKeyStyles(bool all) = 0;
    virtual std::wstring getLayerStandardsFolder() = 0;
    virtual std::wstring getLayerStandardName() = 0;
    virtual bool useSystemLayerKeyStyle() = 0;
    virtual void setUseStandardStyle(bool flag) = 0;
    virtual bool useStandardStyle() = 0;
    /// Moves the entities of one layer onto another (made after the first when
    /// missing): 3 no from-layer, 87 a locked layer, 22 nothing to move, 335 failed.
    [[nodiscard]] virtual Korv::ErrorStatus moveEntitiesToLayer(const wchar_t* fromName, KvDbObjectId fromId,
                                                                const wchar_t* toName, KvDbObjectId* toId,
                                                                bool useCache, EntityFilter filter,
                                                                KvArray<KvDbObjectId>* movedIds) = 0;

protected:
    QzDbLayerManager_() = default;

private:
    static std::unique_ptr<QzDbLayerManager_> mInstance;
};
