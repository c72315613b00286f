#pragma once
/// \file Zones: a named group of spaces and of other zones.
///
/// Host rules (register): the two options are "include spaces" and "include
/// zones"; a space or zone is held once; the layer key is "ZONE".
#include <string>

#include "kvbase/KvArray.h"
#include "qelbase/QelDbGeo.h"

class KV_EXPORT QelDbZone : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbZone);
    QelDbZone();
    ~QelDbZone() override;
    /// Layer key "ZONE".
    bool layerKey(std::wstring& key) const override;

    const std::wstring& name() const {
        assertReadEnabled();
        return mName;
    }
    [[nodiscard]] Korv::ErrorStatus setName(const wchar_t* name);
    double rotation() const;
    [[nodiscard]] Korv::ErrorStatus setRotation(double angle);
    bool includeSpaces() const {
        assertReadEnabled();
        return mIncludeSpaces;
    }
    [[nodiscard]] Korv::ErrorStatus setIncludeSpaces(bool on);
    bool includeZones() const {
        assertReadEnabled();
        return mIncludeZones;
    }
    [[nodiscard]] Korv::ErrorStatus setIncludeZones(bool on);

    /// Adds spaces (zones); ids held already are skipped. 3 for a null id.
    [[nodiscard]] Korv::ErrorStatus addSpaces(const KvArray<KvDbObjectId>& spaces);
    [[nodiscard]] Korv::ErrorStatus addZones(const KvArray<KvDbObjectId>& zones);
    bool containsSpace(KvDbObjectId id) const;
    bool containsZone(KvDbObjectId id) const;
    int numSpaces() const {
        assertReadEnabled();
        return mSpaces.length();
    }
    int numZones() const {
        assertReadEnabled();
        return mZones.length();
    }
    const KvArray<KvDbObjectId>& spaces() const {
        assertReadEnabled();
        return mSpaces;
    }
    const KvArray<KvDbObjectId>& zones() const {
        assertReadEnabled();
        return mZones;
    }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mName;
    bool mIncludeSpaces = false, mIncludeZones = false;
    KvArray<KvDbObjectId> mSpaces, mZones;
};
