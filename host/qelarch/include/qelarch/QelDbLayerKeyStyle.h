#pragma once
/// \file Layer key styles: the layer standard that maps layer keys ("WALL",
/// "GROSSROOM" ...) to a layer name and the layer's properties. Styles are filed
/// by name in "QEL_LAYERKEY_STYLES"; the drawing setup names the drawing's style.
#include <memory>
#include <string>
#include <vector>

#include "kvdb/KvCmColor.h"
#include "qelbase/QelDbGeo.h"

class QelDbLayerKeyStyle;

/// One key of a layer key style. Its setters change the key only when the new
/// value differs (name, layer name, linetype and plot style compared without
/// regard to case); a key that belongs to a style needs the style open for
/// write (45 otherwise, the key unchanged).
class KV_EXPORT QelLayerKey {
public:
    QelLayerKey() = default;
    QelLayerKey(const QelLayerKey& other);
    QelLayerKey& operator=(const QelLayerKey& other);

    const std::wstring& name() const { return mName; }
    [[nodiscard]] Korv::ErrorStatus setName(const wchar_t* name);
    const std::wstring& description() const { return mDescription; }
    [[nodiscard]] Korv::ErrorStatus setDescription(const wchar_t* text);
    const std::wstring& layerName() const { return mLayer; }
    [[nodiscard]] Korv::ErrorStatus setLayerName(const wchar_t* name);
    /// The layer's colour (index 7 for a new key).
    const KvCmColor& color() const { return mColor; }
    [[nodiscard]] Korv::ErrorStatus setColor(const KvCmColor& color);
    const std::wstring& linetype() const { return mLinetype; }
    [[nodiscard]] Korv::ErrorStatus setLinetype(const wchar_t* name);
    /// Lineweight in hundredths of a millimetre; -3 the default.
    int lineweight() const { return mLineweight; }
    [[nodiscard]] Korv::ErrorStatus setLineweight(int weight);
    const std::wstring& plotStyle() const { return mPlotStyle; }
    [[nodiscard]] Korv::ErrorStatus setPlotStyle(const wchar_t* name);
    bool plottable() const { return mPlottable; }
    [[nodiscard]] Korv::ErrorStatus setPlottable(bool plottable);

    void dwgOut(KvDbDwgFiler* filer) const;
    void dwgIn(KvDbDwgFiler* filer);

private:
    friend class QelDbLayerKeyStyle;
    [[nodiscard]] Korv::ErrorStatus canChange();
    QelDbLayerKeyStyle* mOwner = nullptr;
    std::wstring mName, mDescription, mLayer, mLinetype = L"Continuous", mPlotStyle;
    KvCmColor mColor = [] {
        KvCmColor c;
        kv::setConstantColorIndex<7>(c);
        return c;
    }();
    int mLineweight = -3;
    bool mPlottable = true;
};

class KV_EXPORT QelDbLayerKeyStyle : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(QelDbLayerKeyStyle);
    QelDbLayerKeyStyle();
    ~QelDbLayerKeyStyle() override;
    /// The dictionary of layer key styles: "QEL_LAYERKEY_STYLES".
    static const wchar_t* dictionaryName();

    int numKeys() const { return static_cast<int>(mKeys.size()); }
    /// The key at an index (owned by the style; null outside the range).
    QelLayerKey* keyAt(int index) const;
    /// The key of a name, without regard to case; null when there is none.
    QelLayerKey* getKey(const wchar_t* name) const;
    /// Adds a copy of the key at the end. 24 empty name, 23 taken name, 45 the
    /// style is not open for write.
    [[nodiscard]] Korv::ErrorStatus addKey(const QelLayerKey& key);
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus removeKeyAt(int index);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<std::unique_ptr<QelLayerKey>> mKeys;
};

namespace qelarch {
/// The layer a key stands for in `db`: the layer named by the key of the drawing
/// setup's layer key style (made with the key's colour, linetype, lineweight and
/// plot settings when missing); layer "0" when the style or the key is missing.
/// 124 null drawing; the layer table's statuses otherwise.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus layerForKey(KvDbDatabase* db, const wchar_t* key, KvDbObjectId& layer);
/// The layer-key-style operation: makes the named style of `db` the one its
/// drawing setup names. 124 null drawing, 24 empty name, 22 the drawing has no
/// style of that name (the setup unchanged).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus setCurrentLayerKeyStyle(KvDbDatabase* db, const wchar_t* name);
/// Copies the named style of `source` into `db` (its keys and description);
/// a style of that name in `db` keeps its identity and takes them over.
/// 124 null drawing, 22 `source` has no such style.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus importLayerKeyStyle(KvDbDatabase* db, KvDbDatabase* source,
                                                              const wchar_t* name);
/// The text the host shows for a style (open for read): its name and the number of its keys.
KV_EXPORT std::wstring layerKeyStyleText(const QelDbLayerKeyStyle& style);
/// The layer key of a host layer-key number (register "layer-key numbers"): 47 "MASSELEM",
/// 60 "ROOFSLAB", 72 "BEAM", 74 "COLUMN", 76 "BRACE", 86 "WALL", 90 "WINDOW", 91 "WINASSEMBLY"; null for a number
/// without a key.
KV_EXPORT const wchar_t* layerKeyOfNumber(int number);
} // namespace qelarch
