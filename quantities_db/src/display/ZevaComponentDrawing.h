#pragma once
/// \file How the area representations draw with one display component: the
/// plotting test of its layer and the hatch of an outline with a hatch
/// component (room, sub-area and floor-area hatches alike).
class KvDbEntity;
class QelDispComp;
class QelDispCompHatch;
class QelGeProfile;
class QelStreamKorv;

namespace zq {
/// False only while the stream plots and the component's layer (without one,
/// the drawn object's layer) is not plotted.
bool isComponentPlottable(const QelStreamKorv* stream, const QelDispComp* component, const KvDbEntity* entity);
/// The outline hatched with the component, under its layer, colour and
/// component object; on a locked layer the traits are set and restored but
/// nothing is hatched.
void streamComponentHatch(QelStreamKorv* stream, const QelGeProfile& outline, const QelDispCompHatch& hatch);
/// Whether the stream is of exactly the named class (not of one derived from it).
bool isExactly(const QelStreamKorv* stream, const wchar_t* className);
} // namespace zq
