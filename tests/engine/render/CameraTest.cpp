/*
 * Checks how a camera converts between world points, screen points and rays on a 540 by 1170
 * screen. The fixture gives each test a fresh world with one camera; tests place or configure it,
 * project points to pixels, and turn pixels back into rays or points. Screen x grows to the right,
 * y grows downwards, and z holds the distance along the view axis, which is what makes the way
 * back to a world point possible.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

struct CameraFixture : ::testing::Test {
    CameraFixture() {
        installRenderComponents(world);
        world.services().get<Screen>().resize(540, 1170);
        object = &world.createObject("Camera");
        camera = &object->addComponent<Camera>();
    }
    float distanceToRay(const Ray& ray, const Vec3& p) {
        // Removes from v its part along the ray and measures the rest, which is right only for a
        // unit direction. For a ray from the origin along +Z and p = (3, 4, 10), (3, 4, 0)
        // remains, a distance of 5. Points behind the origin are measured too, so callers check
        // the side separately.
        const Vec3 v = p - ray.origin;
        return glm::length(v - ray.direction * glm::dot(v, ray.direction));
    }
    World world;
    GameObject* object = nullptr;
    Camera* camera = nullptr;
};

} // namespace

TEST_F(CameraFixture, pointsProjectByTheLeftHandedConvention) {
    object->transform().setPosition({0, 0, 0});
    // A point on the view axis lands in the middle of the screen: 540 / 2 = 270 and 1170 / 2 =
    // 585.
    const Vec3 centre = camera->worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 270.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 585.0f, 1e-2f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f) << "z is the distance along the view axis";

    const Vec3 right = camera->worldToScreenPoint({1, 0, 10});
    const Vec3 up = camera->worldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, centre.x) << "+X is to the right";
    EXPECT_LT(up.y, centre.y) << "+Y is up, screen y grows downwards";
    EXPECT_LT(camera->worldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
}

TEST_F(CameraFixture, aPointAtTheEdgeOfTheFieldOfViewLandsOnTheScreenEdge) {
    camera->fieldOfView = 90.0f; // half-angle 45 degrees: at distance 10 the top edge is 10 up
    const Vec3 top = camera->worldToScreenPoint({0, 10, 10});
    EXPECT_NEAR(top.y, 0.0f, 0.05f);
    // The field of view is vertical, so the width follows from the aspect: at distance 10 the
    // right edge is 10 * 540 / 1170, about 4.62, to the side.
    const float halfWidth = 10.0f * 540.0f / 1170.0f;
    EXPECT_NEAR(camera->worldToScreenPoint({halfWidth, 0, 10}).x, 540.0f, 0.05f);
}

TEST_F(CameraFixture, screenRaysPassThroughTheProjectedPoints) {
    object->transform().setPosition({3, 8, -10});
    object->transform().setEulerAngles({35, 20, 0});
    const Transform& t = object->transform();
    // Points spread over the view: (right, up, forward) offsets from the camera.
    const Vec3 offsets[] = {{0, 0, 5}, {1.5f, -2, 8}, {-3, 1, 12}, {0.5f, 4, 30}};
    for (const Vec3& o : offsets) {
        // Built from the camera's own axes, so the expected depth is simply o.z, however the
        // camera is turned.
        const Vec3 p = t.position() + t.right() * o.x + t.up() * o.y + t.forward() * o.z;
        const Vec3 screen = camera->worldToScreenPoint(p);
        ASSERT_GT(screen.z, 0.0f);
        EXPECT_GE(screen.x, 0.0f);
        EXPECT_LE(screen.x, 540.0f);
        EXPECT_GE(screen.y, 0.0f);
        EXPECT_LE(screen.y, 1170.0f);
        EXPECT_NEAR(screen.z, o.z, 1e-3f);
        const Ray ray = camera->screenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The allowed miss grows with distance, since rounding errors do too: at 30 units it is
        // 0.06.
        EXPECT_LT(distanceToRay(ray, p), 2e-3f * glm::distance(ray.origin, p));
        EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f) << "the ray points into the scene";
        // Needs the z from worldToScreenPoint; x and y alone would only give a ray.
        const Vec3 back = camera->screenToWorldPoint(screen);
        EXPECT_LT(glm::distance(back, p), 2e-3f * screen.z);
    }
}

TEST_F(CameraFixture, theCentreRayOfATurnedCameraFollowsItsForward) {
    object->transform().setPosition({0, 5, 0});
    object->transform().setEulerAngles({30, 90, 0}); // looking along +X, pitched down
    const Ray ray = camera->screenPointToRay({270, 585});
    EXPECT_NEAR(glm::dot(ray.direction, object->transform().forward()), 1.0f, 1e-5f);
    // A yaw of 90 and a pitch of 30 give a forward of about (0.87, -0.5, 0), so these limits catch
    // a wrong sign or swapped axes, which the comparison with forward() alone would miss.
    EXPECT_GT(ray.direction.x, 0.8f);
    EXPECT_LT(ray.direction.y, -0.45f);
}

TEST_F(CameraFixture, aTargetTextureSetsTheAspect) {
    EXPECT_NEAR(camera->aspect(), 540.0f / 1170.0f, 1e-6f);
    camera->targetTexture = Texture::renderTarget(1024, 512);
    EXPECT_EQ(camera->pixelSize(), Vec2(1024, 512));
    EXPECT_NEAR(camera->aspect(), 2.0f, 1e-6f);
    // With a target set, points project to the texture's pixels and no longer to the screen's: the
    // middle is 1024 / 2 = 512.
    EXPECT_NEAR(camera->worldToScreenPoint({0, 0, 5}).x, 512.0f, 1e-2f);
}
