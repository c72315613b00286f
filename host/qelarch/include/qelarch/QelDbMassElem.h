#pragma once
/// \file Mass elements and mass groups.
///
/// Geometry rules (register), in object coordinates: box [0, w] x [0, d] x [0, h];
/// cylinder with its base centred on the origin, radius r, height h, 32 sides;
/// extrusion of a profile from z = 0 to z = h; gable prism: the cross-section (0,0), (w,0),
/// (w, h - rise), (w/2, h), (0, h - rise) in the XZ plane extruded over [0, d] in y (the
/// ridge runs along y at x = w/2); free form: a body given as it is.
/// A group's body is built from its members in order: the first member's body
/// (placed by its coordinate system) whatever its operation, then each further
/// member added (operation 0), subtracted (1) or intersected (2).
#include <string>
#include <utility>
#include <vector>

#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeProfile.h"

class KV_EXPORT QelDbMassElem : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbMassElem);
    /// Layer key "MASSELEM".
    bool layerKey(std::wstring& key) const override;
    /// Shape codes.
    enum Shape { kBox = 0, kCylinder = 1, kExtrusion = 2, kGable = 3, kFreeForm = 14 };
    QelDbMassElem();
    ~QelDbMassElem() override;
    int shape() const { return mShape; }
    /// 3 for sizes that are not positive.
    [[nodiscard]] Korv::ErrorStatus setBox(double width, double depth, double height);
    [[nodiscard]] Korv::ErrorStatus setCylinder(double radius, double height);
    [[nodiscard]] Korv::ErrorStatus setExtrusion(const QelGeProfile& profile, double height);
    /// A gable prism; 3 for sizes that are not positive or a rise outside (0, height].
    [[nodiscard]] Korv::ErrorStatus setGable(double width, double depth, double height, double rise);
    /// 3 for an empty or invalid body. A free-form element's height is its
    /// body's vertical extent.
    [[nodiscard]] Korv::ErrorStatus setBody(const Volumod::Body& body);
    double width() const { return mW; }
    double depth() const { return mD; }
    double height() const { return mH; }
    /// Sets the height; a free-form body is scaled vertically about its lowest
    /// point. 3 for a height that is not positive.
    [[nodiscard]] Korv::ErrorStatus setHeight(double height);
    /// The rise of a gable prism (0 for other shapes).
    double rise() const { return mShape == kGable ? mRise : 0.0; }
    /// The radius of a cylinder (0 for other shapes).
    double radius() const { return mShape == kCylinder ? mW / 2.0 : 0.0; }
    /// The outline an extrusion stands on, in its own coordinates (empty for other shapes).
    const QelGeProfile& profile() const { return mProfile; }
    /// The element's X and Y axes in the world (its coordinate system's).
    KvGeVector3d xAxis() const;
    KvGeVector3d yAxis() const;
    /// A value the element keeps for its users (filed; the body does not depend on it).
    double displacement() const {
        assertReadEnabled();
        return mDisplacement;
    }
    [[nodiscard]] Korv::ErrorStatus setDisplacement(double value);
    [[nodiscard]] Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override;
    /// Scales the sizes, the profile and a free-form body.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    int mShape = kBox;
    double mW = 1, mD = 1, mH = 1, mDisplacement = 0, mRise = 0;
    QelGeProfile mProfile;
    Volumod::Body mBody;
};

class KV_EXPORT QelDbMassGroup : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbMassGroup);
    /// Layer key "MASSGROUP".
    bool layerKey(std::wstring& key) const override;
    QelDbMassGroup();
    ~QelDbMassGroup() override;
    /// Operations of members.
    enum Operation { kAdd = 0, kSubtract = 1, kIntersect = 2 };
    [[nodiscard]] Korv::ErrorStatus addMember(KvDbObjectId member, int operation);
    /// Takes the member out of the group (the element stays); 3 when it is none.
    [[nodiscard]] Korv::ErrorStatus removeMember(KvDbObjectId member);
    /// Changes a member's operation; 3 when it is none.
    [[nodiscard]] Korv::ErrorStatus setMemberOperation(KvDbObjectId member, int operation);
    /// Moves a member to just after another in the member order; 3 when either
    /// is none or they are the same.
    [[nodiscard]] Korv::ErrorStatus moveMemberAfter(KvDbObjectId member, KvDbObjectId reference);
    /// The update switch. The stand-in's group body always follows its
    /// members, so the switch is only kept for its callers (not filed; on
    /// after reading).
    bool isUpdateOn() const {
        assertReadEnabled();
        return mUpdate;
    }
    void setUpdate(bool on) {
        assertWriteEnabled();
        mUpdate = on;
    }
    /// The validity test: at least one member, and every member a mass element
    /// that opens.
    bool isValidGroup() const;
    /// The member identifiers in the group's order.
    KvDbObjectIdArray memberIds() const;
    /// The number of members.
    int elementCount() const {
        assertReadEnabled();
        return static_cast<int>(mMembers.size());
    }
    /// The member's operation; -1 when it is not a member.
    int memberOperation(KvDbObjectId member) const;
    /// The group's body in world coordinates (members by their own coordinate systems).
    [[nodiscard]] Korv::ErrorStatus bodyWorldFromMembers(Volumod::Body& body) const;
    [[nodiscard]] Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<std::pair<KvDbObjectId, int>> mMembers;
    bool mUpdate = true;
};

namespace qelarch {
/// The extension-dictionary key of the properties of a mass element that is part of a
/// composite roof ("ZINTARELX2000_PROPS").
KV_EXPORT const wchar_t* compositeRoofPropsKey();
} // namespace qelarch
