/*
 * Finds the colliders whose boxes may touch, keeping one bounding tree per combination of layer
 * and filter group so that whole trees can be skipped. Creating a proxy, or moving it out of its
 * stored box, searches the trees and adds pairs to the cache; calculateOverlappingPairs later
 * drops the pairs that have parted. Ray and box queries walk the same trees. These searches share
 * one scratch stack, so a callback must not start another search on the same broadphase.
 */
#include "engine/physics/LayeredBroadphase.h"

#include <algorithm>

namespace engine {

namespace {

// As Bullet's tree broadphase: a box grows by this much when it is fattened.
constexpr btScalar kFatMargin = 0.05f;

btDbvtVolume VolumeOf(const btVector3& aabbMin, const btVector3& aabbMax) {
    return btDbvtVolume::FromMM(aabbMin, aabbMax);
}

// The layer is read once, when the proxy is created, so changing the user index later does not
// move the proxy to another tree. Falling back to 0 keeps the later bit shifts and table lookups
// in range.
int LayerOf(void* userPtr) {
    const int layer = userPtr ? static_cast<const btCollisionObject*>(userPtr)->getUserIndex() : 0;
    return layer >= 0 && layer < 32 ? layer : 0;
}

} // namespace

// The inherited m_aabbMin and m_aabbMax hold the exact box, while the leaf's volume may be a
// fattened one. The leaf's data points back to the proxy.
struct LayeredBroadphase::Proxy : btBroadphaseProxy {
    Proxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group, int mask)
        : btBroadphaseProxy(aabbMin, aabbMax, userPtr, group, mask) {}
    Tree* tree = nullptr;
    btDbvtNode* leaf = nullptr;
    int layer = 0;
};

namespace {

// Offers the pair cache each leaf touching the searched one.
class PairOffer : public btDbvt::ICollide {
public:
    PairOffer(btOverlappingPairCache& pairs, btBroadphaseProxy& self) : _pairs(pairs), _self(self) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
        // The proxy is already in its tree when it searches, so it finds its own leaf.
        if (other != &_self) {
            // The cache applies its own group and mask filter and returns the existing entry for a
            // known pair, so repeated offers add no duplicates.
            _pairs.addOverlappingPair(&_self, other);
        }
    }

private:
    btOverlappingPairCache& _pairs;
    btBroadphaseProxy& _self;
};

class LeafPairs : public btDbvt::ICollide {
public:
    explicit LeafPairs(btOverlappingPairCache& pairs) : _pairs(pairs) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        auto* pa = static_cast<btBroadphaseProxy*>(a->data);
        auto* pb = static_cast<btBroadphaseProxy*>(b->data);
        if (pa != pb) {
            _pairs.addOverlappingPair(pa, pb);
        }
    }

private:
    btOverlappingPairCache& _pairs;
};

class Leaves : public btDbvt::ICollide {
public:
    explicit Leaves(btBroadphaseAabbCallback& callback) : _callback(callback) {}
    void Process(const btDbvtNode* leaf) override { _callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }

private:
    btBroadphaseAabbCallback& _callback;
};

} // namespace

LayeredBroadphase::LayeredBroadphase(const std::array<std::uint32_t, 32>& layers, btScalar prediction)
    : _layers(layers), _prediction(prediction), _pairs(std::make_unique<btHashedOverlappingPairCache>()) {}

LayeredBroadphase::~LayeredBroadphase() = default;

// Proxies keep pointers to their tree. Each tree is allocated separately, so those pointers
// survive growth of the vector. A tree that empties stays in the list with a null root.
LayeredBroadphase::Tree& LayeredBroadphase::TreeFor(int layer, int group) {
    for (const auto& tree : _trees) {
        if (tree->layer == layer && tree->group == group) {
            return *tree;
        }
    }
    auto tree = std::make_unique<Tree>();
    tree->layer = layer;
    tree->group = group;
    _trees.push_back(std::move(tree));
    return *_trees.back();
}

// The layer table is read only from the searching proxy's side, so it must be symmetric, or
// pairing would depend on which collider moved. A tree on layer 3 needs bit 1 << 3 = 8 in the
// proxy's entry.
bool LayeredBroadphase::MayPair(const Proxy& proxy, const Tree& tree) const {
    return tree.dbvt.m_root && (proxy.m_collisionFilterMask & tree.group) &&
           (_layers[static_cast<std::size_t>(proxy.layer)] & (1u << tree.layer));
}

void LayeredBroadphase::FindPairs(Proxy& proxy) {
    PairOffer offer(*_pairs, proxy);
    for (const auto& tree : _trees) {
        if (MayPair(proxy, *tree)) {
            tree->dbvt.collideTVNoStackAlloc(tree->dbvt.m_root, proxy.leaf->volume, _stack, offer);
        }
    }
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* /*dispatcher*/) {
    auto* proxy = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    // The pair cache orders and hashes pairs by this id, so it must differ between live proxies.
    proxy->m_uniqueId = _nextId++;
    proxy->layer = LayerOf(userPtr);
    proxy->tree = &TreeFor(proxy->layer, collisionFilterGroup);
    proxy->leaf = proxy->tree->dbvt.insert(VolumeOf(aabbMin, aabbMax), proxy);
    FindPairs(*proxy);
    return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<Proxy*>(absproxy);
    proxy->tree->dbvt.remove(proxy->leaf);
    // The cache holds raw proxy pointers, so the pairs must go before the proxy is deleted.
    _pairs->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    delete proxy;
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* /*dispatcher*/) {
    auto* proxy = static_cast<Proxy*>(absproxy);
    btDbvtVolume volume = VolumeOf(aabbMin, aabbMax);
    btDbvt& dbvt = proxy->tree->dbvt;
    bool search = false;
    if (Intersect(proxy->leaf->volume, volume)) {
        // Moving: fatten along the motion, so a walking collider keeps its box for several steps.
        const btVector3 delta = aabbMin - proxy->m_aabbMin;
        // Half the old box size sets the reach, and the motion gives only its sign. With a
        // prediction of 0.1, a box from 0 to 1 moving to 0.2 to 1.2 reaches 0.05 further ahead,
        // plus the margin: 0.15 to 1.3.
        btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * _prediction);
        for (int i = 0; i < 3; ++i) {
            if (delta[i] < 0) {
                velocity[i] = -velocity[i];
            }
        }
        // Returns false, leaving the tree untouched, while the stored box still contains the new
        // one; no new neighbour can have appeared then.
        search = dbvt.update(proxy->leaf, volume, velocity, kFatMargin);
    } else {
        // Teleported.
        dbvt.update(proxy->leaf, volume);
        // The leaf now has the exact box, and its neighbours may all be new. Pairs left behind are
        // dropped in calculateOverlappingPairs.
        search = true;
    }
    // Stored even when the leaf stays as it was, so the next motion is measured from the latest
    // exact box.
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    if (search) {
        FindPairs(*proxy);
    }
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    Leaves leaves(rayCallback);
    for (const auto& tree : _trees) {
        if (tree->dbvt.m_root) {
            // The extra box widens the nodes tested, which lets the same walk serve shape sweeps
            // as well as plain rays.
            tree->dbvt.rayTestInternal(tree->dbvt.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                                       rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, _stack, leaves);
        }
    }
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    Leaves leaves(callback);
    const btDbvtVolume bounds = VolumeOf(aabbMin, aabbMax);
    for (const auto& tree : _trees) {
        if (tree->dbvt.m_root) {
            // Leaves are compared by their stored boxes, so the callback may get proxies whose
            // exact box misses the bounds.
            tree->dbvt.collideTVNoStackAlloc(tree->dbvt.m_root, bounds, _stack, leaves);
        }
    }
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    struct Parted : btOverlapCallback {
        bool processOverlap(btBroadphasePair& pair) override {
            // Returning true removes the pair. The test must use the stored boxes: a pair dropped
            // because only the exact boxes had parted would not be found again while both
            // colliders moved within their stored boxes.
            return !Intersect(static_cast<Proxy*>(pair.m_pProxy0)->leaf->volume,
                              static_cast<Proxy*>(pair.m_pProxy1)->leaf->volume);
        }
    } parted;
    _pairs->processAllOverlappingPairs(&parted, dispatcher);
    for (const auto& tree : _trees) {
        // One pass per tree spreads the rebalancing over many calls.
        tree->dbvt.optimizeIncremental(1);
    }
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool any = false;
    btDbvtVolume bounds;
    for (const auto& tree : _trees) {
        if (const btDbvtNode* root = tree->dbvt.m_root) {
            // The first root is copied because bounds holds no usable box to merge with yet.
            if (any) {
                Merge(bounds, root->volume, bounds);
            } else {
                bounds = root->volume;
                any = true;
            }
        }
    }
    if (!any) {
        bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

void LayeredBroadphase::FindAllPairs() {
    LeafPairs leaves(*_pairs);
    for (std::size_t i = 0; i < _trees.size(); ++i) {
        Tree& a = *_trees[i];
        // Starting at i visits each two trees once and includes a tree against itself: three trees
        // give six visits at most. Groups are left to the cache's filter.
        for (std::size_t j = i; j < _trees.size(); ++j) {
            Tree& b = *_trees[j];
            if (a.dbvt.m_root && b.dbvt.m_root && (_layers[static_cast<std::size_t>(a.layer)] & (1u << b.layer))) {
                a.dbvt.collideTTpersistentStack(a.dbvt.m_root, b.dbvt.m_root, leaves);
            }
        }
    }
}

} // namespace engine
