// The composite-roof manager's services for the dormer anchors: the component bodies of a
// composite roof, its upper faces and the vertices of a face from its lowest edge.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "MasterRoofTestUtil.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "kvdb/KvDbEntity.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {

using CompRoofManagerTest = MasterRoofTest;

JnDbCompRoofManager& manager() { return JnDbCompRoofManager::instance(); }

// A prism of the cross-section (x, z points at y = 0) extruded 5 along y.
Volumod::Body prism(const std::vector<Volumod::Point3d>& section) {
    return Volumod::Body::extrusion(section.data(), nullptr, static_cast<int>(section.size()),
                                    Volumod::Vector3d(0, 5, 0));
}

std::vector<Volumod::Face*> upwardFaces(const Volumod::Body& body) {
    std::vector<Volumod::Face*> up;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
        if (f->plane().normal().z > 1e-5) up.push_back(f);
    return up;
}

} // namespace

TEST_F(CompRoofManagerTest, TheComponentsAreTheElementsBodyInTheWorld) {
    const KvDbObjectId id = addCompositeRoof(KvGePoint3d(10, 20, 3));
    QelDbMassElem* element = openFor<QelDbMassElem>(id);
    const double epsBefore = Volumod::gEpsAbs;
    QzArray<Volumod::Body*> bodies;
    KvArray<int> indices;
    ASSERT_TRUE(manager().components(element, bodies, indices));
    element->close();
    EXPECT_EQ(Volumod::gEpsAbs, epsBefore) << "the modeler's epsilon is restored";
    ASSERT_EQ(bodies.GetSize(), 1);
    ASSERT_EQ(indices.length(), 1);
    EXPECT_EQ(indices[0], 0);
    const Volumod::Interval3d box = bodies[0]->interval();
    EXPECT_TRUE(KvGePoint3d(box.lower()).isEqualTo(KvGePoint3d(10, 20, 4), KvGeTol(1e-9, 1e-9)));
    EXPECT_TRUE(KvGePoint3d(box.upper()).isEqualTo(KvGePoint3d(16, 30, 7), KvGeTol(1e-9, 1e-9)));
    QzDbBodyUtils::killBodyArray(bodies);
    EXPECT_FALSE(manager().components(nullptr, bodies, indices));
    EXPECT_EQ(bodies.GetSize(), 0);
}

TEST_F(CompRoofManagerTest, TheExteriorFacesAreTheUpperFacesThatHangTogether) {
    const Volumod::Body box = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(2, 3, 1));
    const Volumod::Body wedge = prism({{0, 0, 0}, {4, 0, 0}, {1, 0, 2}});
    const Volumod::Body even = prism({{0, 0, 0}, {4, 0, 0}, {2, 0, 2}});
    const Volumod::Body gable = prism({{0, 0, 0}, {6, 0, 0}, {6, 0, 1}, {3, 0, 4}, {0, 0, 1}});
    Volumod::Body apart = gable;
    apart += Volumod::Body::box(Volumod::Point3d(20, 0, 0), Volumod::Vector3d(1, 1, 1));
    struct Case {
        const char* name;
        const Volumod::Body* body;
        std::function<std::vector<Volumod::Face*>(const Volumod::Body&)> expected;
    };
    const auto only = [](int i) {
        return [i](const Volumod::Body& b) { return std::vector<Volumod::Face*>{upwardFaces(b)[i]}; };
    };
    const auto gableFaces = [](const Volumod::Body& b) {
        std::vector<Volumod::Face*> up = upwardFaces(b);
        // The box's top touches neither roof face.
        up.erase(std::remove_if(up.begin(), up.end(), [](Volumod::Face* f) { return f->interval().lower().x > 10; }),
                 up.end());
        return up;
    };
    const Case cases[] = {{"box: its top", &box, only(0)},
                          {"wedge: the larger upper face, the long slope facing +x", &wedge,
                           [](const Volumod::Body& b) {
                               std::vector<Volumod::Face*> up = upwardFaces(b);
                               return std::vector<Volumod::Face*>{up[0]->plane().normal().x > 0 ? up[0] : up[1]};
                           }},
                          {"wedge of equal faces: the second", &even, only(1)},
                          {"gable: both roof faces", &gable, upwardFaces},
                          {"a face apart from the others is left out", &apart, gableFaces}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvArray<void*> faces;
        ASSERT_EQ(manager().getExteriorFaces(*c.body, faces), Korv::eOk);
        const std::vector<Volumod::Face*> expected = c.expected(*c.body);
        ASSERT_EQ(faces.length(), static_cast<int>(expected.size()));
        for (int i = 0; i < faces.length(); ++i) EXPECT_EQ(faces[i], expected[i]);
    }
    KvArray<void*> faces;
    faces.append(nullptr);
    EXPECT_EQ(static_cast<int>(manager().getExteriorFaces(Volumod::Body(), faces)), 3);
    EXPECT_EQ(faces.length(), 0);
}

TEST_F(CompRoofManagerTest, FaceVerticesStartAtTheLowestEdgeAgainstTheLoop) {
    struct Case {
        std::vector<Volumod::Point3d> loop;
        std::vector<KvGePoint3d> expected;
    };
    const Case cases[] = {
        // The lowest edge joins the last and the first point of the reversed loop.
        {{{0, 0, 0}, {0, 5, 3}, {4, 5, 3}, {4, 0, 0}}, {{0, 0, 0}, {4, 0, 0}, {4, 5, 3}, {0, 5, 3}}},
        // The lowest edge inside the reversed loop: its first point starts.
        {{{0, 5, 3}, {0, 0, 0}, {4, 0, 0}, {4, 5, 3}}, {{4, 0, 0}, {0, 0, 0}, {0, 5, 3}, {4, 5, 3}}},
    };
    for (const Case& c : cases) {
        Volumod::Body body;
        auto* face = new Volumod::Face(c.loop.data(), static_cast<int>(c.loop.size()), 0, false, &body);
        KvArray<KvGePoint3d> points;
        points.append(KvGePoint3d(9, 9, 9));
        manager().getFaceVertices(face, points);
        ASSERT_EQ(points.length(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < points.length(); ++i)
            EXPECT_TRUE(points[i].isEqualTo(c.expected[i])) << i << ": " << points[i].x << " " << points[i].y;
    }
}

TEST_F(CompRoofManagerTest, RoofBodiesOutlinesRidgesAndShedDirections) {
    const KvDbObjectId shed = addRoof(false, KvGePoint3d(0, 0, 1));
    const KvDbObjectId hip = addRoof(true, KvGePoint3d(20, 0, 0));
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    // The direction a shed roof rises in; none for another roof; unchanged for another object.
    KvGeVector3d dir(9, 9, 9);
    EXPECT_TRUE(manager().getShedYDir(shed, dir));
    EXPECT_TRUE(dir.isEqualTo(KvGeVector3d(0, 1, 0)));
    EXPECT_FALSE(manager().getShedYDir(hip, dir));
    EXPECT_TRUE(dir.isEqualTo(KvGeVector3d(0, 0, 0)));
    dir = KvGeVector3d(9, 9, 9);
    EXPECT_FALSE(manager().getShedYDir(line, dir));
    EXPECT_TRUE(dir.isEqualTo(KvGeVector3d(9, 9, 9)));
    // Bodies in the world; another object leaves the body as it was.
    Volumod::Body body;
    ASSERT_TRUE(manager().getRoofBody(hip, body));
    EXPECT_GT(body.interval().lower().x, 19.0);
    const double volume = body.volume();
    EXPECT_FALSE(manager().getRoofBody(line, body));
    EXPECT_EQ(body.volume(), volume);
    // The ridge: the highest point of the pieces; 3 for no roof.
    QelDbRoof* roof = openFor<QelDbRoof>(shed);
    double ridge = 0.0;
    ASSERT_EQ(manager().getRoofRidge(roof, ridge), Korv::eOk);
    Volumod::Body shedBody;
    ASSERT_TRUE(manager().getQelRoofBody(roof, shedBody));
    roof->close();
    EXPECT_NEAR(ridge, shedBody.interval().upper().z, 1e-6);
    EXPECT_GT(ridge, 1.0 + 6.0 * std::tan(kSlope) - 1e-6);
    EXPECT_EQ(static_cast<int>(manager().getRoofRidge(nullptr, ridge)), 3);
    // The outline in the world: one ring of the plan.
    QelGeProfile profile;
    ASSERT_TRUE(manager().getRoofProfile(hip, profile));
    ASSERT_EQ(profile.numRings(), 1);
    EXPECT_NEAR(profile.area(), 60.0, 1e-9);
    EXPECT_TRUE(profile.centroid().isEqualTo(KvGePoint2d(25, 3)));
    EXPECT_FALSE(manager().getRoofProfile(line, profile));
    EXPECT_EQ(profile.numRings(), 1) << "unchanged";
}

TEST_F(CompRoofManagerTest, TheRefurbishmentDoubleAnswersTheDrawingMode) {
    testkit::RefurbishDouble refurbish;
    EXPECT_EQ(refurbish.getDrawingMode(db.get()), 0);
    refurbish.drawingModes[db.get()] = 3;
    EXPECT_EQ(refurbish.getDrawingMode(db.get()), 3);
    EXPECT_EQ(refurbish.getDrawingMode(nullptr), 0);
}
