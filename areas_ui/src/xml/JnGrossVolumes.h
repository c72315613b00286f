#pragma once
// The members of a volume room worked out once for every output that shows gross
// volumes (the XML file and the gross-volume workbook): one record per member
// with its solid, section area, volume and mean height after the finishing.
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaBaseDb/QzArray.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "volumod/Body.h"

struct JnUiXMLOutput::SubVolumeInfo {
    KvDbObjectId id;
    double volume = 0.0;
    int sign = 0;
    int kind = 0; ///< 0 main volume, 1 roof or floor projection, 2 sub-volume
    Volumod::Body body;
    double height = 0.0;
    double area = 0.0;
    CString name;
};

namespace grossvolume {

/// What a fixed finishing does to the members' solids. The XML file replaces each
/// solid by the grown one, so its main volume and the sub-volume shares include the
/// finishing; the gross-volume workbook measures the finishing on a copy, so there
/// the main volume and the shares are those of the solids as drawn while the areas
/// include the finishing.
enum class FixedFinishing { growsSolids, measuredOnCopies };

/// The members of `volumeRoom` in the order of its member list; the status of
/// opening the volume room or reading its data, 3 when it is none, 0 on success.
/// The kind-0 entry is the main volume (united with the projections); a volume
/// room without one has no main entry.
int collectSubVolumes(KvDbObjectId volumeRoom, QzArray<JnUiXMLOutput::SubVolumeInfo>& infos, double& finishing,
                      bool& fixed, int& sector, CString& description, FixedFinishing solids);

/// The index of the kind-0 entry, -1 when there is none.
INT_PTR mainIndex(const QzArray<JnUiXMLOutput::SubVolumeInfo>& infos);

} // namespace grossvolume
