#pragma once
// What the modeler tests share: a fixture that leaves the modeler's tolerances and failure
// switches as it found them, axis-aligned boxes by corner and size, the check that a body
// is closed, and faces marked by the body they come from.
#include <gtest/gtest.h>

#include <volumod/Body.h>

namespace volumodtest {

struct ModelerTest : ::testing::Test {
    void SetUp() override { Volumod::resetEpsilons(); }
    void TearDown() override {
        Volumod::resetEpsilons();
        Volumod::testing::failNextBooleans(0);
        Volumod::testing::failNextSections(0);
    }
};

inline Volumod::Body box(double x, double y, double z, double dx, double dy, double dz) {
    return Volumod::Body::box(Volumod::Point3d(x, y, z), Volumod::Vector3d(dx, dy, dz));
}

// Valid, and every half-edge has a partner that has it back.
inline void expectClosed(const Volumod::Body& b) {
    EXPECT_TRUE(b.isValid());
    for (Volumod::Face* f = b.faceList(); f; f = f->next()) {
        Volumod::Edge* e = f->edgeLoop();
        do {
            ASSERT_NE(e->partner(), nullptr);
            EXPECT_EQ(e->partner()->partner(), e);
            e = e->next();
        } while (e != f->edgeLoop());
    }
}

// Faces of `a` get colour 1 and the attribute, faces of `b` colour 2 and none.
inline void markOrigins(Volumod::Body& a, Volumod::Body& b, resbuf* attribute) {
    for (Volumod::Face* f = a.faceList(); f; f = f->next()) {
        f->setColor(1);
        f->setAttribute(attribute);
    }
    for (Volumod::Face* f = b.faceList(); f; f = f->next()) f->setColor(2);
}

// The faces of a result of bodies marked by markOrigins, counted by origin; each face
// must carry its origin's colour and attribute.
inline void countOrigins(const Volumod::Body& r, resbuf* attribute, int& fromA, int& fromB) {
    fromA = fromB = 0;
    for (Volumod::Face* f = r.faceList(); f; f = f->next()) {
        if (f->color() == 1) {
            ++fromA;
            EXPECT_EQ(f->attribute(), attribute);
        } else {
            EXPECT_EQ(f->color(), 2);
            EXPECT_EQ(f->attribute(), nullptr);
            ++fromB;
        }
    }
}

} // namespace volumodtest
