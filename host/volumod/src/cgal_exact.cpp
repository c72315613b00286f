// The retry of a refused boolean with exact constructions. A heavy translation
// unit: touch it rarely.
#include "CgalImpl.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>

namespace Volumod::detail {

bool corefineExact(const TriMesh& a, const TriMesh& b, BoolOp op, TriMesh& out, bool guard) {
    return CgalBoolean<CGAL::Exact_predicates_exact_constructions_kernel>::run(a, b, op, out, guard);
}

} // namespace Volumod::detail
