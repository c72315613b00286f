#pragma once
/// \file The plan of a parametric member style: the node-shape profiles its body is cut into and
/// the components that run between them. The writer files a plan into a host style; the reader
/// builds the same plan from the stored values and compares it with the host's components.
#include <initializer_list>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "kvbase/ErrorStatus.h"
#include "kvge/KvGePlane.h"
#include "qelprofile/QelGeProfile.h"

class KvDbDatabase;
class KvDbObjectId;
class QelDict;
class QzDbStrStyleData;
class QzDbStrStyleManagerImp;

namespace strplan {

// Owns the profiles of a cut until they are handed to node shapes.
struct WriterProfiles {
    QzArray<QelGeProfile*> list;
    ~WriterProfiles() { clear(); }
    void clear() {
        for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
        list.RemoveAll();
    }
    QelGeProfile* at(int i) const { return i < list.GetSize() ? list[i] : nullptr; }
};

// One component of a writer's table: node-shape indexes, offsets and where they are measured.
struct WriterComponent {
    int start, end;
    double startOffset;
    int startRelativeEnd;
    double endOffset;
    int endRelativeEnd;
};

// What a parametric writer hands to the common filing step.
struct WriterPlan {
    std::vector<QelGeProfile*> shapes; // null: no node shape for that cut
    bool indexedNames = true;          // "<name>_<i>", else the name alone
    std::vector<WriterComponent> components;
    int materials = 1; // the material list is padded to this
    WriterPlan() = default;
    WriterPlan(const WriterPlan&) = delete;
    WriterPlan& operator=(const WriterPlan&) = delete;
    ~WriterPlan() {
        for (QelGeProfile* p : shapes) delete p;
    }
    /// Takes the profiles over from the cut.
    void take(WriterProfiles& profiles) {
        for (INT_PTR i = 0; i < profiles.list.GetSize(); ++i) shapes.push_back(profiles.list[i]);
        profiles.list.RemoveAll();
    }
};

/// The distinct member styles that refer to the node shape, `exclude` left out: a referrer
/// counts when it opens for read as a member style (listed in `styles` when given) or is open
/// for write already; 0 when the shape or the drawing's relation graph is not there.
int memberStyleUsers(const KvDbObjectId& shape, const QelDict* styles, const KvDbObjectId& exclude);

/// Makes the drawing (when given) the working drawing and puts the previous one back on every way
/// out, exceptions included.
class WorkingDrawingGuard {
public:
    explicit WorkingDrawingGuard(KvDbDatabase* use);
    ~WorkingDrawingGuard();
    WorkingDrawingGuard(const WorkingDrawingGuard&) = delete;
    WorkingDrawingGuard& operator=(const WorkingDrawingGuard&) = delete;

private:
    KvDbDatabase* mSaved = nullptr;
};


/// Horizontal planes through (0, 0, z).
QzArray<KvGePlane> planes(std::initializer_list<double> heights);

/// The plan of the record's member type (0 to 4; a regular record by its column selector): the
/// engine's, cut's or console profile's status on failure (2 for a regular record of another
/// type, an invalid section profile or a cut that gives none; a regular cut without a valid
/// profile gives an empty plan and 0).
[[nodiscard]] Korv::ErrorStatus buildStylePlan(QzDbStrStyleManagerImp& m, const QzDbStrStyleData& data,
                                               WriterPlan& plan);

} // namespace strplan
