#pragma once

// Engine-internal: the physics world's broadphase. Never include this from a public header.
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// A broadphase with one bounding-volume tree per collider layer and filter group, so that a moved
// collider searches only the trees of layers and groups it may pair with. A layer whose matrix row
// refuses most others (a detection sphere that only looks for runners) never walks the many
// colliders it would refuse. The layer of a collider is its body's user index, read once when it
// is added; a collider that changes layer is added again.
//
// A moved box is fattened along its motion, as Bullet's own tree broadphase does, and searches for
// pairs only when it leaves its fattened box; pairs whose fattened boxes part are dropped each
// step. The pair cache filters every pair it is offered with its overlap filter.
class LayeredBroadphase final : public btBroadphaseInterface {
public:
    // The layer matrix must outlive the broadphase: bit b of layers[a] lets layer a pair with b.
    // prediction stretches a moving box by that many half extents along its motion.
    LayeredBroadphase(const std::array<std::uint32_t, 32>& layers, btScalar prediction);
    ~LayeredBroadphase() override;
    LayeredBroadphase(const LayeredBroadphase&) = delete;
    LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    // Drops the pairs whose fattened boxes no longer touch and rebalances the trees a little.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return _pairs.get(); }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return _pairs.get(); }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    // Offers the pair cache every pair of touching boxes the layer matrix allows, colliders at rest
    // included: after the matrix changed.
    void FindAllPairs();

    // Calls fn(tree, layer, filter group) for each tree holding colliders, in the order the trees
    // were made, so a query can pass over whole layers it does not ask for.
    template <typename Fn> void ForEachTree(Fn&& fn) const {
        for (const auto& tree : _trees) {
            if (tree->dbvt.m_root) {
                fn(tree->dbvt, tree->layer, tree->group);
            }
        }
    }

private:
    struct Proxy;
    struct Tree {
        btDbvt dbvt;
        int layer = 0;
        int group = 0;
    };

    Tree& TreeFor(int layer, int group);
    // Whether a collider of `proxy`'s layer and mask may pair with anything in `tree`.
    bool MayPair(const Proxy& proxy, const Tree& tree) const;
    void FindPairs(Proxy& proxy);

    const std::array<std::uint32_t, 32>& _layers;
    btScalar _prediction;
    std::unique_ptr<btOverlappingPairCache> _pairs;
    // Made as layers and groups turn up; never more than 32 layers times the few groups.
    std::vector<std::unique_ptr<Tree>> _trees;
    btNodeStack _stack;
    int _nextId = 1;
};

} // namespace engine
