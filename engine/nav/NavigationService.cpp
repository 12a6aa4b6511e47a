#include "engine/nav/NavigationService.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/nav/CrowdAgentInternals.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

namespace {

// Larger frames are split so a clamped 1/3 s stall never tunnels agents through each other.
constexpr float kMaxCrowdStep = 0.05f;
// Objects that moved less than this since navigation wrote them were not moved by hand.
constexpr float kHandMoveTolerance = 1e-3f;
// A destination that moved at most this far is slid along the current path instead of replanned, so
// agents chasing a moving unit keep their path (a replan every frame would stall them).
constexpr float kSlideLimit = 1.5f;
// Below this horizontal speed an agent has no direction to turn toward.
constexpr float kTurnMinSpeed = 0.1f;
constexpr int kMaxPathPolys = 256;
constexpr int kMaxStraightPoints = 64;
constexpr int kAvoidanceType = 0;

struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

const float* ptr(const Vec3& v) { return &v.x; }
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float sane(float v, float fallback, float minimum) { return std::isfinite(v) ? std::max(v, minimum) : fallback; }

bool pendingState(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

/// `hold`: the agent is stopped dead this frame; `steered`: it has a move target (or one requested),
/// so the crowd steers it.
dtCrowdAgentParams agentParams(const NavMeshAgent& a, bool hold, bool steered = true) {
    dtCrowdAgentParams p{};
    p.radius = sane(a.radius, 0.5f, 0.01f);
    p.height = sane(a.height, 2.0f, 0.01f);
    p.maxAcceleration = sane(a.acceleration, 8.0f, 0.0f);
    p.maxSpeed = hold ? 0.0f : sane(a.speed, 0.0f, 0.0f);
    p.collisionQueryRange = p.radius * 8.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    // No separation: its reach is the whole query range, so neighbours would shove each other off
    // their goals; avoidance plus the crowd's collision pass already keep agents apart.
    p.separationWeight = 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Avoidance picks a velocity near the desired one, and sampling around a desired velocity of
    // zero gives zero whatever the neighbours: a held agent (stopped dead before each crowd step) and
    // one without a target (the crowd never steers it; adding and resetting leave its desired
    // velocity at zero) get the answer avoidance would give them without its velocity samples.
    if (!hold && steered) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = kAvoidanceType;
    p.queryFilterType = 0;
    return p;
}

dtCrowdAgentParams obstacleParams(const NavMeshObstacle& o) {
    dtCrowdAgentParams p{};
    p.radius = sane(o.radius, 0.5f, 0.01f);
    p.height = sane(o.height, 2.0f, 0.01f);
    p.collisionQueryRange = p.radius * 2.0f; // it never steers: only what touches it matters
    p.pathOptimizationRange = p.radius * 30.0f;
    return p;
}

/// Path length from the agent through its look-ahead corners when they reach the path's end;
/// infinity when the end lies beyond them.
float cornerDistanceToGoal(const dtCrowdAgent& ag) {
    if (ag.ncorners == 0) return 0.0f;
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return std::numeric_limits<float>::infinity();
    float d = 0.0f;
    Vec3 from = vec(ag.npos);
    for (int i = 0; i < ag.ncorners; ++i) {
        const Vec3 c = vec(&ag.cornerVerts[i * 3]);
        d += glm::distance(from, c);
        from = c;
    }
    return d;
}

} // namespace

struct NavigationService::Impl {
    World& world;
    NavigationDef def;
    std::shared_ptr<NavMeshData> mesh;
    Handle<NavMeshSurface> surface;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    int capacity = 0;
    int inCrowd = 0;
    std::uint64_t generation = 1; // bumped whenever the mesh changes: unattached units try again
    dtQueryFilter filter;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<NavMeshData>>> recentMeshes; // newest first
    std::vector<NavMeshAgent*> agents;       // registered (enabled) agents, in registration order
    std::vector<NavMeshObstacle*> obstacles; // registered (enabled) obstacles

    Impl(World& w, const NavigationDef& d) : world(w), def(d) {
        def.crowdCapacity = std::max(def.crowdCapacity, 1);
        def.maxAgentRadius = sane(def.maxAgentRadius, 2.0f, 0.1f);
        def.maxSearchNodes = std::clamp(def.maxSearchNodes, 64, 65535);
        capacity = def.crowdCapacity;
    }

    ~Impl() {
        // Components unregister in their disable steps, which run before services go; anything left
        // would point at freed crowd slots, so forget it explicitly.
        for (NavMeshAgent* a : agents) a->state_ = NavMeshAgent::State();
        for (NavMeshObstacle* o : obstacles) o->state_ = NavMeshObstacle::State();
    }

    // --- mesh queries -------------------------------------------------------------------------

    bool nearest(const Vec3& p, const Vec3& halfExtents, dtPolyRef& ref, Vec3& out) const {
        if (!query || !finite(p)) return false;
        ref = 0;
        float snapped[3];
        if (dtStatusFailed(query->findNearestPoly(ptr(p), ptr(halfExtents), &filter, &ref, snapped)) || !ref)
            return false;
        // Detour picks among polygons whose bounds touch the box, so the point itself may lie outside it.
        const Vec3 gap = glm::abs(vec(snapped) - p);
        if (gap.x > halfExtents.x || gap.y > halfExtents.y || gap.z > halfExtents.z) return false;
        out = vec(snapped);
        return true;
    }

    /// Nearest point of the whole mesh: a local search first, then a box that holds the mesh.
    bool nearestAnywhere(const Vec3& p, dtPolyRef& ref, Vec3& out) const {
        if (nearest(p, def.placementHalfExtents * 2.0f, ref, out)) return true;
        if (!mesh) return false;
        const Vec3 centre = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
        const Vec3 half = (mesh->boundsMax() - mesh->boundsMin()) * 0.5f + Vec3(1.0f);
        return nearest(p, glm::abs(p - centre) + half, ref, out);
    }

    // --- crowd membership -----------------------------------------------------------------------

    std::unique_ptr<dtCrowd, CrowdDeleter> makeCrowd(int slots) {
        std::unique_ptr<dtCrowd, CrowdDeleter> c(dtAllocCrowd());
        if (!c || !mesh || !c->init(slots, def.maxAgentRadius, mesh->detourMesh())) {
            world.log().error("navigation: could not create a crowd of " + std::to_string(slots) + " agents");
            return nullptr;
        }
        dtObstacleAvoidanceParams avoid = *c->getObstacleAvoidanceParams(kAvoidanceType);
        avoid.adaptiveDivs = 7;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 5;
        c->setObstacleAvoidanceParams(kAvoidanceType, &avoid);
        return c;
    }

    /// Adds a member, doubling the crowd first when it is full. -1 when Detour refuses it.
    int addToCrowd(const Vec3& at, const dtCrowdAgentParams& params) {
        if (!crowd) return -1;
        if (inCrowd >= capacity) regrowCrowd(capacity * 2);
        const int idx = crowd ? crowd->addAgent(ptr(at), &params) : -1;
        if (idx >= 0) ++inCrowd;
        return idx;
    }

    void removeFromCrowd(int& idx) {
        if (idx < 0) return;
        if (crowd) crowd->removeAgent(idx);
        --inCrowd;
        idx = -1;
    }

    /// Moves every member into a larger crowd, keeping positions and destinations.
    void regrowCrowd(int slots) {
        auto bigger = makeCrowd(slots);
        if (!bigger) return;
        for (NavMeshAgent* a : agents) {
            auto& st = a->state_;
            if (st.crowdIndex < 0) continue;
            const dtCrowdAgent* old = crowd->getAgent(st.crowdIndex);
            const Vec3 at = vec(old->npos);
            st.crowdIndex = bigger->addAgent(ptr(at), &old->params);
            if (st.hasDestination && st.crowdIndex >= 0)
                bigger->requestMoveTarget(st.crowdIndex, dtPolyRef(st.destinationRef), ptr(st.destination));
        }
        for (NavMeshObstacle* o : obstacles) {
            auto& st = o->state_;
            if (st.crowdIndex < 0) continue;
            st.crowdIndex = bigger->addAgent(ptr(st.pin), &crowd->getAgent(st.crowdIndex)->params);
        }
        crowd = std::move(bigger);
        capacity = slots;
    }

    void detachAll() {
        for (NavMeshAgent* a : agents) {
            a->state_.crowdIndex = -1;
            a->state_.triedAttach = false;
        }
        for (NavMeshObstacle* o : obstacles) {
            o->state_.crowdIndex = -1;
            o->state_.triedAttach = false;
        }
        inCrowd = 0;
        crowd.reset();
        query.reset();
        mesh.reset();
        surface.reset();
        ++generation;
    }

    // --- agents ---------------------------------------------------------------------------------

    void warnOffMesh(NavMeshAgent& a, const char* what) {
        auto& st = a.state_;
        if (st.warnedOffMesh) return;
        st.warnedOffMesh = true;
        world.log().warning(std::string("NavMeshAgent::") + what + " on '" + a.gameObject().hierarchyPath() +
                            "': the agent is not on a navmesh");
    }

    /// Tries to put an unattached agent into the crowd at its object; retried only after the object
    /// moved or the mesh changed, so an agent left off the mesh costs nothing per frame.
    void tryAttach(NavMeshAgent& a, const Vec3& at) {
        auto& st = a.state_;
        if (!crowd) return;
        if (st.triedAttach && st.attachGeneration == generation && glm::distance(at, st.lastAttachTry) < kHandMoveTolerance)
            return;
        st.triedAttach = true;
        st.attachGeneration = generation;
        st.lastAttachTry = at;
        dtPolyRef ref = 0;
        Vec3 snapped;
        if (!nearest(at, def.placementHalfExtents, ref, snapped)) return;
        st.crowdIndex = addToCrowd(snapped, agentParams(a, false));
        if (st.crowdIndex < 0) return;
        st.warnedOffMesh = false;
        // The object's own position counts as written, so a hand move before the next update is seen.
        st.written = true;
        st.lastWritten = at;
        if (st.hasDestination) retarget(a, st.requested);
    }

    /// Re-places an agent in the crowd at `at`, keeping its destination. False (agent off the mesh)
    /// when no mesh point is near enough.
    bool relocate(NavMeshAgent& a, const Vec3& at) {
        auto& st = a.state_;
        dtPolyRef ref = 0;
        Vec3 snapped;
        if (!nearest(at, def.placementHalfExtents, ref, snapped)) {
            removeFromCrowd(st.crowdIndex);
            st.triedAttach = true;
            st.attachGeneration = generation;
            st.lastAttachTry = at;
            return false;
        }
        const dtCrowdAgentParams params = crowd->getAgent(st.crowdIndex)->params;
        removeFromCrowd(st.crowdIndex);
        st.crowdIndex = addToCrowd(snapped, params);
        if (st.crowdIndex < 0) return false;
        st.written = true;
        st.lastWritten = at;
        if (st.hasDestination) retarget(a, st.requested);
        return true;
    }

    /// Snaps `target` onto the mesh and steers the agent there.
    bool retarget(NavMeshAgent& a, const Vec3& target) {
        auto& st = a.state_;
        // The mesh does not change between surface changes, so the same point snaps to the same
        // place: a unit that asks every frame for a target standing still searches the mesh once.
        const bool snappedAlready = st.hasDestination && st.snappedGeneration == generation &&
                                    std::memcmp(&st.requested, &target, sizeof target) == 0;
        if (!snappedAlready) {
            dtPolyRef ref = 0;
            Vec3 snapped;
            if (!nearestAnywhere(target, ref, snapped)) return false;
            st.hasDestination = true;
            st.requested = target;
            st.destination = snapped;
            st.destinationRef = ref;
            st.snappedGeneration = generation;
        }
        steer(a);
        return true;
    }

    /// Hands the agent's destination to the crowd: slides the current target along the corridor
    /// when it moved a little, else asks for a new path.
    void steer(NavMeshAgent& a) {
        auto& st = a.state_;
        dtCrowdAgent* ag = crowd->getEditableAgent(st.crowdIndex);
        const float moved = glm::distance(vec(ag->targetPos), st.destination);
        const bool sameRequest = ag->targetRef == dtPolyRef(st.destinationRef) && moved < 1e-4f;
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->targetRef != 0) {
            if (sameRequest) return;
            if (moved < kSlideLimit &&
                CrowdAgentInternals::slideTarget(*ag, st.destination, dtPolyRef(st.destinationRef), *query, filter))
                return;
        } else if (pendingState(ag->targetState) && (sameRequest || moved < kSlideLimit)) {
            return; // the search under way is close enough; the target slides once it lands
        }
        crowd->requestMoveTarget(st.crowdIndex, dtPolyRef(st.destinationRef), ptr(st.destination));
    }

    bool shouldHold(const NavMeshAgent& a, const dtCrowdAgent& ag) const {
        if (a.state_.stopped || !(a.speed > 0.0f)) return true;
        if (a.stoppingDistance > 0.0f && a.state_.hasDestination && ag.targetState == DT_CROWDAGENT_TARGET_VALID)
            return cornerDistanceToGoal(ag) <= a.stoppingDistance;
        return false;
    }

    void prepareAgents() {
        for (std::size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent& a = *agents[i];
            auto& st = a.state_;
            const Vec3 at = a.transform().position();
            if (st.crowdIndex < 0) {
                tryAttach(a, at);
                if (st.crowdIndex < 0) continue;
            } else if (st.written && glm::distance(at, st.lastWritten) > kHandMoveTolerance) {
                if (!relocate(a, at)) continue;
            }
            dtCrowdAgent* ag = crowd->getEditableAgent(st.crowdIndex);
            if (st.hasDestination && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                glm::distance(vec(ag->targetPos), st.destination) > 1e-4f)
                steer(a);
            st.holding = shouldHold(a, *ag);
            const dtCrowdAgentParams params = agentParams(a, st.holding, ag->targetState != DT_CROWDAGENT_TARGET_NONE);
            crowd->updateAgentParameters(st.crowdIndex, &params);
            if (st.holding) {
                CrowdAgentInternals::stopAtOnce(*ag);
                st.holdPosition = vec(ag->npos);
            }
        }
    }

    /// Undoes what the crowd's collision pass did to members that must not move.
    void pinInPlace(int idx, const Vec3& at) {
        dtCrowdAgent* ag = crowd->getEditableAgent(idx);
        CrowdAgentInternals::pinAt(*ag, at, *query, filter);
        CrowdAgentInternals::stopAtOnce(*ag);
    }

    void holdPinned() {
        for (NavMeshAgent* a : agents)
            if (a->state_.crowdIndex >= 0 && a->state_.holding) pinInPlace(a->state_.crowdIndex, a->state_.holdPosition);
        for (NavMeshObstacle* o : obstacles)
            if (o->state_.crowdIndex >= 0) pinInPlace(o->state_.crowdIndex, o->state_.pin);
    }

    void turnToward(NavMeshAgent& a, const Vec3& velocity, float dt) {
        if (!a.updateRotation || dt <= 0.0f) return;
        if (velocity.x * velocity.x + velocity.z * velocity.z < kTurnMinSpeed * kTurnMinSpeed) return;
        Transform& t = a.transform();
        const Vec3 fwd = t.forward();
        // Yaw measured from +Z toward +X: positive turns right seen from above (left-handed, Y up).
        const float current = degrees(std::atan2(fwd.x, fwd.z));
        const float wanted = degrees(std::atan2(velocity.x, velocity.z));
        const float maxStep = sane(a.angularSpeed, 120.0f, 0.0f) * dt;
        const float step = std::clamp(deltaAngle(current, wanted), -maxStep, maxStep);
        if (step != 0.0f) t.setRotation(quatFromEuler({0.0f, step, 0.0f}) * t.rotation());
    }

    void writeBack(float dt) {
        for (NavMeshAgent* a : agents) {
            auto& st = a->state_;
            if (st.crowdIndex < 0) continue;
            const dtCrowdAgent* ag = crowd->getAgent(st.crowdIndex);
            Transform& t = a->transform();
            const Vec3 at = vec(ag->npos);
            // An agent standing still (idle, held) is not written again: the same position through
            // the same parent gives the same local position.
            if (!st.writeBackKnown || at != st.writtenFrom || t.poseVersion() != st.writtenVersion) t.setPosition(at);
            turnToward(*a, vec(ag->vel), dt);
            st.written = true;
            st.lastWritten = t.position();
            st.writeBackKnown = true;
            st.writtenFrom = at;
            st.writtenVersion = t.poseVersion();
        }
    }

    // --- obstacles ------------------------------------------------------------------------------

    static Vec3 obstaclePoint(const NavMeshObstacle& o) {
        const Transform& t = o.transform();
        return t.position() + t.rotation() * o.center;
    }

    static bool standsAside(const NavMeshObstacle& o) {
        const NavMeshAgent* agent = o.gameObject().getComponent<NavMeshAgent>();
        return agent && agent->isActiveAndEnabled();
    }

    void placeObstacle(NavMeshObstacle& o, const Vec3& at) {
        auto& st = o.state_;
        if (st.crowdIndex < 0 && st.triedAttach && st.attachGeneration == generation &&
            glm::distance(at, st.lastAttachTry) < kHandMoveTolerance)
            return;
        removeFromCrowd(st.crowdIndex);
        st.triedAttach = true;
        st.attachGeneration = generation;
        st.lastAttachTry = at;
        dtPolyRef ref = 0;
        Vec3 snapped;
        if (!nearest(at, def.placementHalfExtents, ref, snapped)) return;
        st.crowdIndex = addToCrowd(snapped, obstacleParams(o));
        if (st.crowdIndex < 0) return;
        st.placedFrom = at;
        st.pin = snapped;
    }

    void prepareObstacles() {
        for (NavMeshObstacle* o : obstacles) {
            auto& st = o->state_;
            if (standsAside(*o)) {
                removeFromCrowd(st.crowdIndex);
                st.triedAttach = false;
                continue;
            }
            const Vec3 at = obstaclePoint(*o);
            if (st.crowdIndex < 0 || glm::distance(at, st.placedFrom) > kHandMoveTolerance) placeObstacle(*o, at);
            if (st.crowdIndex < 0) continue;
            const dtCrowdAgentParams params = obstacleParams(*o);
            crowd->updateAgentParameters(st.crowdIndex, &params);
        }
    }
};

// ---------------------------------------------------------------------------------------------

NavigationService::NavigationService(World& world, const NavigationDef& def)
    : impl_(std::make_unique<Impl>(world, def)) {}

NavigationService::~NavigationService() = default;

bool NavigationService::hasNavMesh() const { return impl_->mesh != nullptr; }
NavMeshSurface* NavigationService::activeSurface() const { return impl_->mesh ? impl_->surface.get() : nullptr; }
const NavMeshData* NavigationService::activeNavMesh() const { return impl_->mesh.get(); }
int NavigationService::crowdSize() const { return impl_->inCrowd; }
int NavigationService::crowdCapacity() const { return impl_->capacity; }

std::optional<Vec3> NavigationService::samplePosition(const Vec3& point, float maxDistance) const {
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    dtPolyRef ref = 0;
    Vec3 out;
    if (!impl_->nearest(point, Vec3(maxDistance), ref, out)) return std::nullopt;
    return out;
}

NavPath NavigationService::calculatePath(const Vec3& from, const Vec3& to) const {
    NavPath result;
    Impl& m = *impl_;
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end;
    if (!m.nearest(from, m.def.placementHalfExtents, startRef, start) || !m.nearestAnywhere(to, endRef, end))
        return result;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status = m.query->findPath(startRef, endRef, ptr(start), ptr(end), &m.filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return result;
    if (polys[count - 1] != endRef) {
        float closest[3];
        if (dtStatusSucceed(m.query->closestPointOnPoly(polys[count - 1], ptr(end), closest, nullptr))) end = vec(closest);
    }
    float points[kMaxStraightPoints * 3];
    int pointCount = 0;
    if (dtStatusFailed(m.query->findStraightPath(ptr(start), ptr(end), polys, count, points, nullptr, nullptr, &pointCount,
                                                 kMaxStraightPoints)))
        return result;
    for (int i = 0; i < pointCount; ++i) result.corners.push_back(vec(&points[i * 3]));
    result.status = (polys[count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT)) ? NavPathStatus::Complete
                                                                                               : NavPathStatus::Partial;
    return result;
}

void NavigationService::update(float deltaTime) {
    ++updateSerial_;
    Impl& m = *impl_;
    if (!m.crowd) return;
    m.prepareAgents();
    m.prepareObstacles();
    if (deltaTime > 0.0f && std::isfinite(deltaTime)) {
        const int steps = std::max(1, int(std::ceil(deltaTime / kMaxCrowdStep)));
        const float step = deltaTime / float(steps);
        for (int i = 0; i < steps; ++i) {
            m.crowd->update(step, nullptr);
            m.holdPinned();
        }
    }
    m.writeBack(deltaTime > 0.0f ? deltaTime : 0.0f);
}

// --- surfaces ----------------------------------------------------------------------------------

void NavigationService::activate(NavMeshSurface& surface, std::shared_ptr<NavMeshData> mesh) {
    Impl& m = *impl_;
    if (!mesh) return;
    if (m.mesh == mesh && m.surface == &surface) return;
    m.detachAll();
    m.mesh = std::move(mesh);
    m.surface = &surface;
    m.query.reset(dtAllocNavMeshQuery());
    if (!m.query || dtStatusFailed(m.query->init(m.mesh->detourMesh(), m.def.maxSearchNodes))) {
        m.world.log().error("navigation: could not create the navmesh query");
        m.detachAll();
        return;
    }
    m.capacity = std::max(m.def.crowdCapacity, m.capacity);
    m.crowd = m.makeCrowd(m.capacity);
    if (!m.crowd) {
        m.detachAll();
        return;
    }
    for (NavMeshAgent* a : m.agents) m.tryAttach(*a, a->transform().position());
    m.prepareObstacles();
}

void NavigationService::deactivate(NavMeshSurface& surface) {
    Impl& m = *impl_;
    if (m.mesh && m.surface == &surface) m.detachAll();
}

std::shared_ptr<NavMeshData> NavigationService::recentMesh(std::uint64_t fingerprint) const {
    for (const auto& [key, mesh] : impl_->recentMeshes)
        if (key == fingerprint) return mesh;
    return nullptr;
}

void NavigationService::rememberMesh(std::uint64_t fingerprint, std::shared_ptr<NavMeshData> mesh) {
    constexpr std::size_t kKept = 2;
    auto& recent = impl_->recentMeshes;
    std::erase_if(recent, [fingerprint](const auto& entry) { return entry.first == fingerprint; });
    recent.insert(recent.begin(), {fingerprint, std::move(mesh)});
    if (recent.size() > kKept) recent.resize(kKept);
}

// --- agents ------------------------------------------------------------------------------------

void NavigationService::registerAgent(NavMeshAgent& agent) {
    Impl& m = *impl_;
    auto& st = agent.state_;
    if (st.service == this) return;
    st.service = this;
    st.crowdIndex = -1;
    st.triedAttach = false;
    st.written = false;
    st.hasDestination = false;
    m.agents.push_back(&agent);
    m.tryAttach(agent, agent.transform().position());
}

void NavigationService::unregisterAgent(NavMeshAgent& agent) {
    Impl& m = *impl_;
    auto& st = agent.state_;
    if (st.service != this) return;
    m.removeFromCrowd(st.crowdIndex);
    std::erase(m.agents, &agent);
    const bool stopped = st.stopped;
    st = NavMeshAgent::State();
    st.stopped = stopped;
}

bool NavigationService::setAgentDestination(NavMeshAgent& agent, const Vec3& target) {
    Impl& m = *impl_;
    if (!finite(target)) {
        m.world.log().warning("NavMeshAgent::setDestination on '" + agent.gameObject().hierarchyPath() +
                              "': the target is not a finite point");
        return false;
    }
    if (!m.crowd || agent.state_.crowdIndex < 0) {
        m.warnOffMesh(agent, "setDestination");
        return false;
    }
    return m.retarget(agent, target);
}

bool NavigationService::warpAgent(NavMeshAgent& agent, const Vec3& position) {
    Impl& m = *impl_;
    auto& st = agent.state_;
    dtPolyRef ref = 0;
    Vec3 snapped;
    if (!m.crowd || !m.nearest(position, m.def.placementHalfExtents, ref, snapped)) return false;
    if (st.crowdIndex >= 0) {
        if (!m.relocate(agent, snapped)) return false;
    } else {
        st.triedAttach = false;
        m.tryAttach(agent, snapped);
        if (st.crowdIndex < 0) return false;
    }
    Transform& t = agent.transform();
    t.setPosition(vec(m.crowd->getAgent(st.crowdIndex)->npos));
    st.written = true;
    st.lastWritten = t.position();
    return true;
}

void NavigationService::resetAgentPath(NavMeshAgent& agent) {
    Impl& m = *impl_;
    auto& st = agent.state_;
    if (m.crowd && st.crowdIndex >= 0) m.crowd->resetMoveTarget(st.crowdIndex);
    st.hasDestination = false;
}

Vec3 NavigationService::agentVelocity(const NavMeshAgent& agent) const {
    const Impl& m = *impl_;
    if (!m.crowd || agent.state_.crowdIndex < 0) return Vec3(0.0f);
    return vec(m.crowd->getAgent(agent.state_.crowdIndex)->vel);
}

bool NavigationService::agentHasPath(const NavMeshAgent& agent) const {
    const Impl& m = *impl_;
    const auto& st = agent.state_;
    if (!m.crowd || st.crowdIndex < 0 || !st.hasDestination) return false;
    const unsigned char s = m.crowd->getAgent(st.crowdIndex)->targetState;
    return s != DT_CROWDAGENT_TARGET_NONE && s != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavigationService::agentPathPending(const NavMeshAgent& agent) const {
    const Impl& m = *impl_;
    const auto& st = agent.state_;
    if (!m.crowd || st.crowdIndex < 0 || !st.hasDestination) return false;
    return pendingState(m.crowd->getAgent(st.crowdIndex)->targetState);
}

float NavigationService::agentRemainingDistance(const NavMeshAgent& agent) const {
    const Impl& m = *impl_;
    const auto& st = agent.state_;
    if (!m.crowd || st.crowdIndex < 0 || !st.hasDestination) return 0.0f;
    const dtCrowdAgent* ag = m.crowd->getAgent(st.crowdIndex);
    const Vec3 here = vec(ag->npos);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(here, st.destination);
    // The path only changes in update() and with a new destination: reuse the length worked out
    // since the last update for the same position and destination.
    if (st.remainingUpdate == updateSerial_ && st.remainingFrom == here && st.remainingTo == st.destination)
        return st.remaining;
    const Vec3 end = vec(ag->corridor.getTarget());
    float points[kMaxStraightPoints * 3];
    int count = 0;
    if (dtStatusFailed(m.query->findStraightPath(ptr(here), ptr(end), ag->corridor.getPath(), ag->corridor.getPathCount(),
                                                 points, nullptr, nullptr, &count, kMaxStraightPoints)) ||
        count == 0)
        return glm::distance(here, st.destination);
    float length = 0.0f;
    Vec3 from = here;
    for (int i = 0; i < count; ++i) {
        const Vec3 p = vec(&points[i * 3]);
        length += glm::distance(from, p);
        from = p;
    }
    // A partial path ends short of the destination: count the gap too.
    st.remaining = length + glm::distance(from, st.destination);
    st.remainingUpdate = updateSerial_;
    st.remainingFrom = here;
    st.remainingTo = st.destination;
    return st.remaining;
}

// --- obstacles ---------------------------------------------------------------------------------

void NavigationService::registerObstacle(NavMeshObstacle& obstacle) {
    Impl& m = *impl_;
    auto& st = obstacle.state_;
    if (st.service == this) return;
    st.service = this;
    st.crowdIndex = -1;
    st.triedAttach = false;
    m.obstacles.push_back(&obstacle);
}

void NavigationService::unregisterObstacle(NavMeshObstacle& obstacle) {
    Impl& m = *impl_;
    auto& st = obstacle.state_;
    if (st.service != this) return;
    m.removeFromCrowd(st.crowdIndex);
    std::erase(m.obstacles, &obstacle);
    st = NavMeshObstacle::State();
}

Vec3 NavigationService::obstaclePosition(const NavMeshObstacle& obstacle) const {
    const Impl& m = *impl_;
    if (!m.crowd || obstacle.state_.crowdIndex < 0) return Impl::obstaclePoint(obstacle);
    return vec(m.crowd->getAgent(obstacle.state_.crowdIndex)->npos);
}

} // namespace engine
