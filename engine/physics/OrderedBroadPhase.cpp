/*
 * Gives Chipmunk a plain list of shapes as its spatial index, through the table of functions by
 * which a space calls an index. useOrderedBroadPhase() replaces both indexes of the space, and the
 * dynamic list points to the static one so that findPairs() can search it too. Shapes are visited
 * in the order of insertion, and so pairs come out in that order.
 */
#include "engine/physics/OrderedBroadPhase.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace engine {
namespace {

struct ShapeList : cpSpatialIndex {
    std::vector<cpShape*> shapes;
};

std::vector<cpShape*>& shapesOf(cpSpatialIndex* index) {
    return static_cast<ShapeList*>(index)->shapes;
}

// Ends the vector but leaves the memory alone, which cpSpatialIndexFree() releases afterwards.
void destroy(cpSpatialIndex* index) {
    static_cast<ShapeList*>(index)->~ShapeList();
}

int count(cpSpatialIndex* index) {
    return static_cast<int>(shapesOf(index).size());
}

void each(cpSpatialIndex* index, cpSpatialIndexIteratorFunc visit, void* data) {
    for (cpShape* shape : shapesOf(index)) {
        visit(shape, data);
    }
}

cpBool contains(cpSpatialIndex* index, void* shape, cpHashValue) {
    return std::ranges::count(shapesOf(index), shape) > 0;
}

void insert(cpSpatialIndex* index, void* shape, cpHashValue) {
    shapesOf(index).push_back(static_cast<cpShape*>(shape));
}

void remove(cpSpatialIndex* index, void* shape, cpHashValue) {
    // Closes the gap without reordering the rest. Filling it with the last shape would change the
    // order of later contacts.
    std::erase(shapesOf(index), shape);
}

// The bounds are read from the shapes themselves, so nothing here goes stale.
void reindex(cpSpatialIndex*) {}
void reindexObject(cpSpatialIndex*, void*, cpHashValue) {}

void query(cpSpatialIndex* index, void* subject, cpBB bounds, cpSpatialIndexQueryFunc visit, void* data) {
    for (cpShape* shape : shapesOf(index)) {
        if (cpBBIntersects(bounds, shape->bb)) visit(subject, shape, 0, data);
    }
}

// Static shapes come first for each shape, then those added after it, so a pair is reported once:
// A, B and C give AB, AC and BC.
void findPairs(cpSpatialIndex* index, cpSpatialIndexQueryFunc visit, void* data) {
    const std::vector<cpShape*>& shapes = shapesOf(index);
    for (auto first = shapes.begin(); first != shapes.end(); ++first) {
        const cpBB bounds = (*first)->bb;
        query(index->staticIndex, *first, bounds, visit, data);
        for (auto second = first + 1; second != shapes.end(); ++second) {
            if (cpBBIntersects(bounds, (*second)->bb)) visit(*first, *second, 0, data);
        }
    }
}

void segmentQuery(cpSpatialIndex* index, void* subject, cpVect from, cpVect to, cpFloat,
                  cpSpatialIndexSegmentQueryFunc visit, void* data) {
    for (cpShape* shape : shapesOf(index)) {
        if (cpBBIntersectsSegment(shape->bb, from, to)) visit(subject, shape, data);
    }
}

cpSpatialIndexClass shapeListClass{destroy, count,         each,      contains, insert,      remove,
                                   reindex, reindexObject, findPairs, query,    segmentQuery};

// Chipmunk releases an index with free().
cpSpatialIndex* newShapeList(cpSpatialIndex* staticIndex) {
    auto* list = new (std::malloc(sizeof(ShapeList))) ShapeList{};
    list->klass = &shapeListClass;
    list->staticIndex = staticIndex;
    return list;
}

}  // namespace

// The space must be empty, as shapes in the old indexes are not carried over. The static list is
// made first because the dynamic one stores its address.
void useOrderedBroadPhase(cpSpace* space) {
    cpSpatialIndexFree(space->dynamicShapes);
    cpSpatialIndexFree(space->staticShapes);
    space->staticShapes = newShapeList(nullptr);
    space->dynamicShapes = newShapeList(space->staticShapes);
}

}  // namespace engine
