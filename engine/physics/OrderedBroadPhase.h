#pragma once

struct cpSpace;

namespace engine {

/// Makes an empty space find its contacts in the order in which the shapes were added.
///
/// The solver's result depends on the order of the contacts, and Chipmunk's own tree orders them by where the
/// shapes lie and how they came there. With this order a scene and its mirror image play out bit for bit
/// alike. Every pair is tested, which for a few dozen shapes is no slower than the tree.
void useOrderedBroadPhase(cpSpace* space);

}  // namespace engine
